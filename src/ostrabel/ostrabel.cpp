#include "ostrabel.h"

#include "core/effect_editor.h"
#include "vst/plugin_factory.h"

namespace {

constexpr std::int32_t kNumPrograms = 16;
constexpr std::int32_t kVersion = 0x20300;  // 2.3.0

// The chain numbers its parameters as the effect does.
static_assert(int(Ostrabel::kLevel) == LevelParam && int(Ostrabel::kDrive) == DriveParam &&
              int(Ostrabel::kLow) == LowParam && int(Ostrabel::kMid) == MidParam && int(Ostrabel::kHigh) == HighParam &&
              int(Ostrabel::kEffect) == EffectParam);

constexpr EffectDescription kDescription{
    .effectName = "Ostrabel",
    .makerName = "tollerwyn",
    .productName = "",
    .uniqueId = FourCharCode("ost1"),
    .makerId = FourCharCode("Toll"),
    .version = kVersion,
    .channelIO = "1-1 2-2",  // mono in and out, or stereo in and out
    .numParams = Ostrabel::kNumParams,
    .numPrograms = kNumPrograms,
    .latency = 0,
    .doesMidi = false,
    .doesChunks = false,  // the host saves the parameter values
    .isInstrument = false,
};

}  // namespace

Ostrabel::Ostrabel(audioMasterCallback hostCallback) : IEffectVST(hostCallback, kDescription) {
  const char* const knobNames[] = {"Level", "Drive", "Low", "Mid", "High"};
  for (std::int32_t i = kLevel; i <= kHigh; ++i) ParamAt(i)->SetupDouble(knobNames[i], 0.5, 0.0, 1.0, 0.001, "");
  IParameter* effect = ParamAt(kEffect);
  effect->SetupEnum("Effect", 1, 2);
  effect->AddDisplayText(0, "Off");
  effect->AddDisplayText(1, "On");

  AddProgram("Init", {0.5, 0.5, 0.5, 0.5, 0.5, 1.0});
  AddDefaultPrograms("Init", kNumPrograms - 1);

  BuildEditor();
}

Ostrabel::~Ostrabel() {
  // No timer tick may reach the switch once it is gone.
  if (Editor()) Editor()->CloseEditorWindow();
  delete stompSwitch_;
}

void Ostrabel::ResetProcessing() {
  chain_.ResetProcessing(SampleRate());
}

void Ostrabel::HandleParamChange(std::int32_t paramIndex) {
  const IParameter* param = ParamAt(paramIndex);
  if (!param) return;
  const std::optional<double> led = chain_.HandleParamChange(paramIndex, param->Value());
  if (led && Editor() && ledControl_ >= 0) Editor()->ShowControlValue(ledControl_, *led);
}

void Ostrabel::ProcessBlock(double** inputs, double** outputs, std::int32_t frameCount) {
  chain_.ProcessBlock(inputs, outputs, frameCount);
}

IEffectVST* CreateEffectInstance(audioMasterCallback hostCallback) {
  return new Ostrabel(hostCallback);
}
