// The editor's rectangle rules: emptiness, overlap with touching right and
// bottom edges, intersection and the union the dirty area is built with.
#include <gtest/gtest.h>

#include <cmath>

#include "editor_scale.h"
#include "rectangle.h"

namespace {

struct RectCase {
  const char* name;
  IRectangle a, b;
  bool overlaps;
  IRectangle intersection;
  IRectangle unionOfBoth;
};

TEST(RectangleTest, OverlapIntersectionAndUnion) {
  const RectCase cases[] = {
      {"apart", {10, 10, 20, 20}, {30, 5, 40, 15}, false, {}, {10, 5, 40, 20}},
      {"nested", {0, 0, 225, 333}, {6, 106, 56, 156}, true, {6, 106, 56, 156}, {0, 0, 225, 333}},
      {"crossing", {6, 106, 56, 156}, {0, 120, 225, 333}, true, {6, 120, 56, 156}, {0, 106, 225, 333}},
      // a's right edge meets b's left: counts as overlapping, with a zero-width intersection.
      {"touching on a's right", {0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}, {0, 0, 20, 10}},
      {"touching on a's left", {10, 0, 20, 10}, {0, 0, 10, 10}, false, {}, {0, 0, 20, 10}},
      {"touching on a's bottom", {0, 0, 10, 10}, {0, 10, 10, 20}, true, {0, 10, 10, 10}, {0, 0, 10, 20}},
      {"empty a", {}, {1, 2, 3, 4}, false, {}, {1, 2, 3, 4}},
      {"empty b", {1, 2, 3, 4}, {}, false, {}, {1, 2, 3, 4}},
      // Zero width away from the origin is not empty: it takes part in the union.
      {"zero width", {5, 5, 5, 9}, {20, 20, 30, 30}, false, {}, {5, 5, 30, 30}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
    EXPECT_EQ(Intersection(c.a, c.b), c.intersection);
    EXPECT_EQ(Union(c.a, c.b), c.unionOfBoth);
  }
}

TEST(RectangleTest, OnlyAllZeroIsEmpty) {
  EXPECT_TRUE(IRectangle{}.IsEmpty());
  EXPECT_FALSE((IRectangle{0, 0, 0, 1}.IsEmpty()));
  EXPECT_FALSE((IRectangle{3, 3, 3, 3}.IsEmpty()));
}

}  // namespace

namespace {

// The editor's scales: lengths round half up corner by corner, pixels map
// back to the layout cell that holds them, and a covering never loses a pixel.
TEST(EditorScaleTest, LengthsPixelsAndCoverings) {
  struct Length {
    std::int32_t length, percent, scaled;
  };
  for (const Length c :
       {Length{225, 150, 338}, Length{333, 150, 500}, Length{225, 200, 450}, Length{131, 150, 197}, Length{1, 150, 2},
        Length{0, 150, 0}, Length{-1, 150, -1}, Length{-3, 150, -4}, Length{17, 100, 17}}) {
    EXPECT_EQ(ScaledLength(c.length, c.percent), c.scaled) << c.length << " at " << c.percent;
  }
  struct Pixel {
    std::int32_t pixel, percent, layout;
  };
  for (const Pixel c : {Pixel{0, 200, 0}, Pixel{1, 200, 0}, Pixel{2, 200, 1}, Pixel{2, 150, 1}, Pixel{3, 150, 2},
                        Pixel{449, 200, 224}, Pixel{-1, 200, -1}, Pixel{62, 200, 31}}) {
    EXPECT_EQ(LayoutCoordinate(c.pixel, c.percent), c.layout) << c.pixel << " at " << c.percent;
  }
  EXPECT_EQ(LayoutCovering({3, 3, 5, 5}, 200), (IRectangle{1, 1, 3, 3}));
  EXPECT_EQ(LayoutCovering({0, 0, 338, 500}, 150), (IRectangle{0, 0, 225, 333}));
  for (std::int32_t right = 1; right < 40; ++right) {
    const IRectangle covering = LayoutCovering({0, 0, right, right}, 150);
    EXPECT_GE(ScaledLength(covering.right, 150), right);
    EXPECT_LT(ScaledLength(covering.right - 1, 150), right) << "no wider than it must be";
  }
  struct Factor {
    double factor;
    std::int32_t percent;
  };
  for (const Factor c :
       {Factor{1.0, 100}, Factor{1.24, 100}, Factor{1.25, 150}, Factor{1.5, 150}, Factor{1.75, 200}, Factor{3.0, 200},
        Factor{0.5, 100}, Factor{0.0, 100}, Factor{-2.0, 100}, Factor{std::nan(""), 100}}) {
    EXPECT_EQ(NearestScalePercent(c.factor), c.percent) << c.factor;
  }
}

}  // namespace
