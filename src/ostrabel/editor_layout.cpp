// The pedal's face: a 225 x 333 picture with five knobs, the foot switch and
// its LED, and the about panel over the lower part. The parameters' controls
// sit where pedal_parameters.h places them.
#include "artwork_ids.h"
#include "bitmap_control.h"
#include "editor_window_factory.h"
#include "knob_controls.h"
#include "ostrabel.h"
#include "pedal_parameters.h"
#include "size_choice.h"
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
constexpr std::int32_t kSizeChoiceArt = ArtworkResourceId(ArtworkPiece::SizeChoice, 0);

// Each piece's own picture at each scale.
IGraphicsRaster::ScaledArtwork FindScaledArtwork(std::int32_t resourceId, std::int32_t scalePercent) {
  const std::int32_t piece = resourceId - ArtworkResourceId(ArtworkPiece::FootSwitch, 0);
  if (piece < 0 || piece >= kArtworkPieceCount) return {-1, nullptr};
  for (std::int32_t scale = 0; scale < kArtworkScaleCount; ++scale) {
    if (kArtworkScalePercent[scale] == scalePercent) {
      return {ArtworkResourceId(ArtworkPiece(piece), scale), ArtworkFile(ArtworkPiece(piece), scale)};
    }
  }
  return {-1, nullptr};
}

// The hidden toggle at the foot switch's corner is never painted and never
// hit; it has a size only because every control has one.
constexpr std::int32_t kToggleSize = 30;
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

  // Never painted and never hit: it holds the parameter's value for the foot switch.
  const PedalParameter& switched = kPedalParameters[kFootSwitchParam];
  const IRectangle toggleArea{switched.x, switched.y, switched.x + kToggleSize, switched.y + kToggleSize};
  auto* toggle = new IToggleAreaControl(this, toggleArea, kFootSwitchParam);
  surface->AddControl(toggle);
  surface->HideParamControls(kFootSwitchParam, true);

  const IBitmapRef footSwitch = surface->LoadArtwork(kFootSwitchArt, "img/ostrabel_button_01.png", 2);
  stompSwitch_ = new StompSwitch(this, surface, switched.x, switched.y, footSwitch, toggle);

  // In parameter order.
  const IBitmapRef knob = surface->LoadArtwork(kKnobArt, "img/ostrabel_knob_02.png", 65);
  for (std::int32_t param = 0; param < kNumPedalParameters; ++param) {
    const PedalParameter& row = kPedalParameters[param];
    if (row.face == ParamFace::Knob) surface->AddControl(new IKnobMultiControl(this, row.x, row.y, param, knob));
  }

  const IBitmapRef about = surface->LoadArtwork(kAboutArt, "img/ostrabel_about.png", 1);
  auto* aboutPanel = new IBitmapOverlayControl(this, kAboutX, kAboutY, -1, about, kAboutTargetArea);
  surface->AddControl(aboutPanel);

  // Over the panel, shown with it.
  const IBitmapRef sizeChoice = surface->LoadArtwork(kSizeChoiceArt, ArtworkFile(ArtworkPiece::SizeChoice, 0),
                                                     ArtworkInfo(ArtworkPiece::SizeChoice).frames);
  surface->AddControl(new SizeChoice(this, kSizeChoiceLeft, kSizeChoiceTop, sizeChoice, aboutPanel));
  surface->SetScaledArtworkFinder(FindScaledArtwork);

  AttachEditor(surface);
}
