// Where the editor finds each piece of its artwork at each scale: the one
// place that maps (piece, scale) to the resource id, the same id in the DLLs'
// resources (ostrabel.rc) and in the Linux build's embedded table. Each
// scale's pictures are painted at that size from the same drawing, not
// stretched from the 100 % ones.
#pragma once

#include <cstdint>

#include "editor_scale.h"

// In the order of their ids.
enum class ArtworkPiece : std::int32_t { FootSwitch, Knob, Backdrop, About, Led, SizeChoice };
constexpr std::int32_t kArtworkPieceCount = 6;

// The scales the artwork is painted at, by index: the size choice's order.
constexpr std::int32_t kArtworkScaleCount = 3;
constexpr std::int32_t kArtworkScalePercent[kArtworkScaleCount] = {100, 150, 200};

// Sizes at 100 %; at another scale each is ScaledLength of it.
struct ArtworkPieceInfo {
  std::int32_t width;
  std::int32_t frameHeight;
  std::int32_t frames;  // stacked top to bottom
};

constexpr ArtworkPieceInfo kArtworkPieces[kArtworkPieceCount] = {
    {40, 40, 2},    // foot switch: up, pressed
    {50, 50, 65},   // knob: value 0 ... 1
    {225, 333, 1},  // backdrop
    {210, 174, 1},  // about panel
    {18, 18, 2},    // LED: off, on
    {102, 14, 3},   // size choice: 100 %, 150 %, 200 % chosen
};

constexpr const ArtworkPieceInfo& ArtworkInfo(ArtworkPiece piece) {
  return kArtworkPieces[static_cast<std::int32_t>(piece)];
}

// The file each resource is made from (its extension picks the decoder).
constexpr const char* kArtworkFiles[kArtworkScaleCount][kArtworkPieceCount] = {
    {"img/ostrabel_button_01.png", "img/ostrabel_knob_02.png", "img/background.png", "img/ostrabel_about.png",
     "img/ostrabel_led.png", "img/ostrabel_size_choice.png"},
    {"img/ostrabel_button_01_150.png", "img/ostrabel_knob_02_150.png", "img/background_150.png",
     "img/ostrabel_about_150.png", "img/ostrabel_led_150.png", "img/ostrabel_size_choice_150.png"},
    {"img/ostrabel_button_01_200.png", "img/ostrabel_knob_02_200.png", "img/background_200.png",
     "img/ostrabel_about_200.png", "img/ostrabel_led_200.png", "img/ostrabel_size_choice_200.png"},
};

constexpr const char* ArtworkFile(ArtworkPiece piece, std::int32_t scaleIndex) {
  return kArtworkFiles[scaleIndex][static_cast<std::int32_t>(piece)];
}

// Ids 100 to 105 at 100 %, 110 to 115 at 150 %, 120 to 125 at 200 %.
constexpr std::int32_t ArtworkResourceId(ArtworkPiece piece, std::int32_t scaleIndex) {
  return 100 + 10 * scaleIndex + static_cast<std::int32_t>(piece);
}

// Picture sizes and places at a scale follow ScaledLength (editor_scale.h):
// 225 at 150 % is 337.5, so 338.

// The 100 % layout of the size choice on the about panel (editor coordinates):
// three equal segments, 100 %, 150 % and 200 % from left to right, each the
// hit area of its choice.
constexpr std::int32_t kSizeChoiceLeft = 60;
constexpr std::int32_t kSizeChoiceTop = 158;
constexpr std::int32_t kSizeChoiceSegmentWidth = 34;
