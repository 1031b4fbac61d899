// The expected editor picture the window tests compare with, at each scale:
// the size of the scaled face, and pictures at their scaled places, checked
// pixel by pixel against the PNG files placed here by hand.
#include <gtest/gtest.h>

#include "artwork_table.h"
#include "pedal_composite.h"

namespace {

constexpr PedalValues kValues = {0.0f, 1.0f, 0.25f, 0.5f, 0.77f, 1.0f};

// The frame's pixel (x, y) of a committed piece, made opaque as the screen shows it.
std::uint32_t Committed(int id, int frame, int x, int y) {
  const ArtworkEntry& art = *ArtworkById(id);
  return FramePixel(*LoadCommitted(art), art, frame, x, y) | 0xFF000000u;
}

TEST(PedalComposite, EachScalePlacesItsOwnPicturesAtTheRoundedScaledPlaces) {
  const struct {
    int percent, width, height;
    int idStep;            // 0, 10, 20: the scale's resource ids
    int highX, highY;      // the High knob (131, 84 at 100 %) placed
    int switchX, switchY;  // the foot switch (93, 228)
    int knobCentre;        // half the knob's size
    int switchSize;
  } kScales[] = {
      {100, 225, 333, 0, 131, 84, 93, 228, 25, 40},
      {150, 338, 500, 10, 197, 126, 140, 342, 37, 60},
      {200, 450, 666, 20, 262, 168, 186, 456, 50, 80},
  };
  for (const auto& s : kScales) {
    SCOPED_TRACE(std::to_string(s.percent) + " %");
    const ScreenPicture pedal = ComposePedal(OSTRABEL_IMG_DIR, kValues, s.percent);
    ASSERT_EQ(pedal.width, s.width);
    ASSERT_EQ(pedal.height, s.height);
    // High at 0.77: frame (int)(64 * 0.77 + 0.5) = 49, 0-based; its cap is opaque.
    EXPECT_EQ(pedal.At(s.highX + s.knobCentre, s.highY + s.knobCentre),
              Committed(101 + s.idStep, 49, s.knobCentre, s.knobCentre));
    // The foot switch up: its washer's opaque ring, a fifth of its size in from the left.
    EXPECT_EQ(pedal.At(s.switchX + s.switchSize / 5, s.switchY + s.switchSize / 2),
              Committed(100 + s.idStep, 0, s.switchSize / 5, s.switchSize / 2));
    // A corner of the face is the backdrop's.
    EXPECT_EQ(pedal.At(s.width - 1, 0), Committed(102 + s.idStep, 0, s.width - 1, 0));
  }
}

TEST(PedalComposite, TheAboutPanelCarriesTheSizeChoiceWithTheChosenSegmentSolid) {
  const struct {
    int percent, idStep;
    int aboutX, aboutY;    // the about panel (6, 148) placed
    int choiceX, choiceY;  // the size choice (60, 158) placed
    int segment, height;   // a segment's width, the choice's height
  } kScales[] = {
      {100, 0, 6, 148, 60, 158, 34, 14},
      {150, 10, 9, 222, 90, 237, 51, 21},
      {200, 20, 12, 296, 120, 316, 68, 28},
  };
  for (const auto& s : kScales) {
    for (int chosen = 0; chosen < 3; ++chosen) {
      SCOPED_TRACE(std::to_string(s.percent) + " %, choice " + std::to_string(chosen));
      const ScreenPicture pedal = ComposePedalWithAbout(OSTRABEL_IMG_DIR, kValues, s.percent, chosen);
      // Just left of the choice: the about panel's enamel.
      EXPECT_EQ(pedal.At(s.choiceX - 2, s.choiceY + s.height / 2),
                Committed(103 + s.idStep, 0, s.choiceX - 2 - s.aboutX, s.choiceY + s.height / 2 - s.aboutY));
      // Low in the chosen segment, below its label: solid ink, the choice's own pixel.
      const int x = chosen * s.segment + s.segment / 8, y = s.height * 3 / 4;
      EXPECT_EQ(pedal.At(s.choiceX + x, s.choiceY + y), Committed(105 + s.idStep, chosen, x, y));
      EXPECT_EQ(Committed(105 + s.idStep, chosen, x, y), 0xFF6E1419u);
    }
  }
}

}  // namespace
