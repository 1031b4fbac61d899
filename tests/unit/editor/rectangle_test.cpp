// The editor's rectangle rules: emptiness, overlap with touching right and
// bottom edges, intersection and the union the dirty area is built with.
#include <gtest/gtest.h>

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
