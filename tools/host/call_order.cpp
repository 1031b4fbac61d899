#include "call_order.h"

bool ParseCallOrder(const std::string& text, CallOrder* order) {
  if (text != "ours" && text != "lmms") return false;
  *order = text == "lmms" ? CallOrder::Lmms : CallOrder::Ours;
  return true;
}

// LMMS runs its engine in periods of 256 frames and calls processReplacing.
std::int32_t DefaultBlockSize(CallOrder order) {
  return order == CallOrder::Lmms ? 256 : 512;
}

ProcessPath DefaultPath(CallOrder order) {
  return order == CallOrder::Lmms ? ProcessPath::Float : ProcessPath::Auto;
}

bool StartWithState(PluginInstance& plugin, CallOrder order, double sampleRate, std::int32_t blockSize,
                    const StateOptions& state) {
  if (order == CallOrder::Ours) {
    plugin.Start(sampleRate, blockSize);
    return ApplyState(plugin, state);
  }
  // LMMS: block size before rate, resumed before the project's program and
  // values arrive, then suspended, told the rate again and resumed before
  // the first block. It never sends effStartProcess.
  const float rate = static_cast<float>(sampleRate);
  plugin.Dispatch(effOpen);
  plugin.Dispatch(effSetBlockSize, 0, blockSize);
  plugin.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  plugin.Dispatch(effMainsChanged, 0, 1);
  if (!ApplyState(plugin, state)) return false;
  plugin.Dispatch(effMainsChanged, 0, 0);
  plugin.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  plugin.Dispatch(effMainsChanged, 0, 1);
  return true;
}

void StopInOrder(PluginInstance& plugin, CallOrder order) {
  if (order == CallOrder::Ours) {
    plugin.Stop();
  } else {
    plugin.Dispatch(effMainsChanged, 0, 0);
  }
}
