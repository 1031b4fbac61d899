#include "engine_locked_audio.h"

#include <chrono>

namespace {

constexpr int kBlockFrames = 256;
constexpr auto kLockTry = std::chrono::seconds(2);

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

EngineLockedAudio::EngineLockedAudio(TestHost& host, PluginInstance& plugin) : host_(host), effect_(plugin.Effect()) {
  // Hooked before the audio thread starts, so no edit callback can slip past the counters.
  host_.onEditCall = [this](VstInt32) { OnEditCall(); };
  audio_ = std::thread([this] { RunAudio(); });
}

EngineLockedAudio::~EngineLockedAudio() {
  Stop();
}

void EngineLockedAudio::Stop() {
  stopping_.store(true);
  if (audio_.joinable()) audio_.join();
  host_.onEditCall = nullptr;
}

void EngineLockedAudio::RunAudio() {
  float in[2][kBlockFrames] = {};
  float out[2][kBlockFrames] = {};
  float* inputs[] = {in[0], in[1]};
  float* outputs[] = {out[0], out[1]};
  while (!stopping_.load()) {
    // A block about every millisecond, and at once when an edit callback waits for one.
    if (!blockWanted_.exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::int64_t start = NowNs();
    {
      std::lock_guard<std::timed_mutex> engine(engine_);
      blocksStarted_.fetch_add(1);
      effect_->processReplacing(effect_, inputs, outputs, kBlockFrames);
    }
    const std::int64_t took = NowNs() - start;
    // Only the audio thread writes this, so the separate load and store cannot lose a longer
    // value.
    if (took > longestBlockNs_.load()) longestBlockNs_.store(took);
  }
}

void EngineLockedAudio::OnEditCall() {
  editCalls_.fetch_add(1);
  const std::uint64_t seen = blocksStarted_.load();
  blockWanted_.store(true);
  const auto deadline = std::chrono::steady_clock::now() + kLockTry;
  // A change in blocksStarted_ means a block began after this call and holds engine_. The wait
  // also ends on Stop or after two seconds.
  while (blocksStarted_.load() == seen && !stopping_.load() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  if (!engine_.try_lock_for(kLockTry)) {
    failedTries_.fetch_add(1);
    return;
  }
  // The lock is only a probe: getting it is all that is checked, so it is let go at once.
  engine_.unlock();
}
