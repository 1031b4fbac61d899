// The distortion pedal: identity, parameters and programs, and the glue
// between the plug-in core and the signal chain. Its parameters are declared
// in pedal_parameters.h.
#pragma once

#include "pedal_chain.h"
#include "stomp_switch.h"
#include "vst/effect_vst.h"

class Ostrabel : public IEffectVST {
 public:
  explicit Ostrabel(audioMasterCallback hostCallback);
  ~Ostrabel() override;

  void ResetProcessing() override;
  void HandleParamChange(std::int32_t paramIndex) override;
  void ProcessBlock(double** inputs, double** outputs, std::int32_t frameCount) override;

 private:
  // Builds the editor's controls on a new surface and hands it to the core.
  void BuildEditor();

  std::int32_t ledControl_ = -1;  // the editor's LED, once there is an editor
  PedalChain chain_;
  StompSwitch* stompSwitch_ = nullptr;  // owned; its foot switch belongs to the editor
};
