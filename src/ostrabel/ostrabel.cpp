#include "ostrabel.h"

#include "core/effect_editor.h"
#include "pedal_parameters.h"
#include "vst/plugin_factory.h"

namespace {

constexpr std::int32_t kNumPrograms = 16;
constexpr std::int32_t kVersion = 0x20300;  // 2.3.0

constexpr EffectDescription kDescription{
    .effectName = "Ostrabel",
    .makerName = "tollerwyn",
    .productName = "",
    .uniqueId = FourCharCode("ost1"),
    .makerId = FourCharCode("Toll"),
    .version = kVersion,
    .channelIO = "1-1 2-2",  // mono in and out, or stereo in and out
    .numParams = kNumPedalParameters,
    .numPrograms = kNumPrograms,
    .latency = 0,
    .doesMidi = false,
    .doesChunks = false,  // the host saves the parameter values
    .isInstrument = false,
};

void DefineParameter(IParameter* param, const PedalParameter& row) {
  if (row.kind == ParamKindEnum) {
    param->SetupEnum(row.name, std::int32_t(row.defaultValue), std::int32_t(row.maximum) + 1);
    for (std::int32_t value = 0; value < std::int32_t(std::size(row.valueTexts)); ++value)
      if (row.valueTexts[value]) param->AddDisplayText(value, row.valueTexts[value]);
  } else {
    param->SetupDouble(row.name, row.defaultValue, row.minimum, row.maximum, row.step, row.label);
  }
  param->SetShape(row.shape);
  param->SetDisplayNegated(row.displayNegated);
}

}  // namespace

Ostrabel::Ostrabel(audioMasterCallback hostCallback) : IEffectVST(hostCallback, kDescription) {
  for (std::int32_t i = 0; i < kNumPedalParameters; ++i) DefineParameter(ParamAt(i), kPedalParameters[i]);
  // Every program starts as "Init": each parameter at its declared default,
  // which is what the parameters hold now.
  AddDefaultPrograms("Init", kNumPrograms);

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
  const std::optional<double> led = chain_.HandleParamChange(kPedalParameters[paramIndex].drives, param->Value());
  if (led && Editor() && ledControl_ >= 0) Editor()->ShowControlValue(ledControl_, *led);
}

void Ostrabel::ProcessBlock(double** inputs, double** outputs, std::int32_t frameCount) {
  chain_.ProcessBlock(inputs, outputs, frameCount);
}

IEffectVST* CreateEffectInstance(audioMasterCallback hostCallback) {
  return new Ostrabel(hostCallback);
}
