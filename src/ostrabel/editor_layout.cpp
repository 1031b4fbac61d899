// The pedal's face: a 225 x 333 picture with five knobs, the foot switch and
// its LED, and the about panel over the lower part.
#include "artwork_ids.h"
#include "bitmap_control.h"
#include "editor_window_factory.h"
#include "knob_controls.h"
#include "ostrabel.h"
#include "status_led.h"
#include "stomp_switch.h"
#include "switch_controls.h"
#include "toggle_area_control.h"
#include "vst/plugin_module_handle.h"

namespace {

constexpr std::int32_t kEditorWidth = 225;
constexpr std::int32_t kEditorHeight = 333;

constexpr std::int32_t kFootSwitchArt = ArtworkResourceId(ArtworkPiece::FootSwitch, 0);
constexpr std::int32_t kKnobArt = ArtworkResourceId(ArtworkPiece::Knob, 0);
constexpr std::int32_t kBackgroundArt = ArtworkResourceId(ArtworkPiece::Backdrop, 0);
constexpr std::int32_t kAboutArt = ArtworkResourceId(ArtworkPiece::About, 0);
constexpr std::int32_t kLedArt = ArtworkResourceId(ArtworkPiece::Led, 0);

struct KnobPlace {
  std::int32_t param;
  std::int32_t x;
  std::int32_t y;
};

// In the order they are added.
constexpr KnobPlace kKnobs[] = {
    {Ostrabel::kLevel, 6, 106}, {Ostrabel::kDrive, 170, 106}, {Ostrabel::kLow, 44, 84},
    {Ostrabel::kMid, 88, 71},   {Ostrabel::kHigh, 131, 84},
};

constexpr IRectangle kEffectToggleArea{93, 228, 123, 258};
constexpr std::int32_t kFootSwitchX = 93;
constexpr std::int32_t kFootSwitchY = 228;
constexpr std::int32_t kLedX = 104;
constexpr std::int32_t kLedY = 15;
constexpr std::int32_t kAboutX = 6;
constexpr std::int32_t kAboutY = 148;
constexpr IRectangle kAboutTargetArea{17, 40, 97, 70};

}  // namespace

void Ostrabel::BuildEditor() {
  IGraphicsRaster* surface = CreateEditorWindow(this, kEditorWidth, kEditorHeight, 0);
  surface->SetModuleInstance(static_cast<ModuleHandle>(PluginModuleHandle()));
  surface->AttachBackdrop(kBackgroundArt, "img/background.png");

  const IBitmapRef led = surface->LoadArtwork(kLedArt, "img/ostrabel_led.png", 2);
  ledControl_ = surface->AddControl(new StatusLed(this, kLedX, kLedY, led));

  // Never painted and never hit: it holds the Effect parameter's value for the foot switch.
  auto* effectToggle = new IToggleAreaControl(this, kEffectToggleArea, kEffect);
  surface->AddControl(effectToggle);
  surface->HideParamControls(kEffect, true);

  const IBitmapRef footSwitch = surface->LoadArtwork(kFootSwitchArt, "img/ostrabel_button_01.png", 2);
  stompSwitch_ = new StompSwitch(this, surface, kFootSwitchX, kFootSwitchY, footSwitch, effectToggle);

  const IBitmapRef knob = surface->LoadArtwork(kKnobArt, "img/ostrabel_knob_02.png", 65);
  for (const KnobPlace& place : kKnobs)
    surface->AddControl(new IKnobMultiControl(this, place.x, place.y, place.param, knob));

  const IBitmapRef about = surface->LoadArtwork(kAboutArt, "img/ostrabel_about.png", 1);
  surface->AddControl(new IBitmapOverlayControl(this, kAboutX, kAboutY, -1, about, kAboutTargetArea));

  AttachEditor(surface);
}
