/*
 * Unit tests for IParameter. They check how the step sets the display precision, how SetupDouble
 * and SetupEnum set the range and kind, how normalised values map to real ones (with snapping,
 * clamping and a shape bend), how values are formatted into a caller's buffer, and how display
 * texts are looked up. Parameters can't be copied, so the helpers set one up in place and return
 * it, which lets calls such as SetDisplayNegated be chained.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/parameter.h"

namespace {

// Parameters own their text storage and cannot be copied: these set one up in place.
IParameter& Continuous(IParameter& p, double minimum = 0.0, double maximum = 1.0, double step = 0.001) {
  // Every continuous parameter here starts at a default of 0.5 with the label "dB". Only the range
  // and step change between callers.
  p.SetupDouble("Drive", 0.5, minimum, maximum, step, "dB");
  return p;
}

IParameter& Switch(IParameter& p) {
  // Two values, 0 and 1, with a default of 1, which is why the tests expect Maximum() to be 1.0.
  p.SetupEnum("Effect", 1, 2);
  p.AddDisplayText(0, "Off");
  p.AddDisplayText(1, "On");
  return p;
}

std::string Display(const IParameter& p, double value, bool isNormalized) {
  char out[64];
  // Filling the buffer with 'x' first means any byte that FormatDisplay leaves unwritten before
  // its terminator shows up in the returned string.
  std::memset(out, 'x', sizeof out);
  p.FormatDisplay(value, isNormalized, out, sizeof out);
  return out;
}

TEST(ParameterTest, DisplayPrecisionComesFromTheStep) {
  const struct {
    double step;
    std::int32_t precision;
  } cases[] = {
      {1.0, 0},  {10.0, 0},  {0.5, 1},       {2.5, 1},  {0.25, 2},
      {0.01, 2}, {0.001, 3}, {0.0000001, 6}, {1e-9, 6}, {1e20, 0},  // beyond 64-bit integers counts as whole
  };
  for (const auto& c : cases) {
    IParameter p;
    // The maximum of 1e30 stays above every step tried. That keeps the rule that raises a
    // too-narrow maximum from interfering.
    p.SetupDouble("x", 0.0, 0.0, 1e30, c.step, "");
    EXPECT_EQ(p.DisplayPrecision(), c.precision) << "step " << c.step;
  }
}

TEST(ParameterTest, SetupDoubleStoresRangeAndKeepsTheDefaultUnclamped) {
  IParameter p;
  // A default of 5.0 lies outside 0..1, yet Value() returns it unchanged until the first
  // SetFromNormalized.
  p.SetupDouble("Level", 5.0, 0.0, 1.0, 0.001, "dB");
  EXPECT_EQ(p.Kind(), ParamKindDouble);
  EXPECT_STREQ(p.GetName(), "Level");
  EXPECT_STREQ(p.GetLabel(), "dB");
  EXPECT_EQ(p.Value(), 5.0);  // until the value is next set
  EXPECT_EQ(p.Minimum(), 0.0);
  EXPECT_EQ(p.Maximum(), 1.0);
  p.SetFromNormalized(0.5);
  EXPECT_EQ(p.Value(), 0.5);

  // When the maximum is less than one step above the minimum, it is raised to minimum plus step.
  // For example, 2.0 + 0.5 = 2.5 and 0.0 + 0.5 = 0.5, while a range wider than the step is kept.
  const struct {
    double minimum, maximum, step, expectedMaximum;
  } ranges[] = {
      {2.0, 2.0, 0.5, 2.5},  // maximum equal to minimum
      {0.0, 0.3, 0.5, 0.5},  // maximum closer than one step
      {-24.0, 24.0, 0.1, 24.0},
  };
  for (const auto& r : ranges) {
    IParameter q;
    q.SetupDouble("x", 0.0, r.minimum, r.maximum, r.step, "");
    EXPECT_EQ(q.Maximum(), r.expectedMaximum) << r.minimum << ".." << r.maximum;
  }
}

TEST(ParameterTest, KindIsSetByTheFirstInitialiserOnly) {
  IParameter toggle;
  toggle.SetupEnum("Effect", 1, 2);
  EXPECT_EQ(toggle.Kind(), ParamKindEnum);
  EXPECT_EQ(toggle.Value(), 1.0);
  EXPECT_EQ(toggle.Maximum(), 1.0);
  EXPECT_STREQ(toggle.GetLabel(), "");
  // The second Setup call changes the range but not the kind, so this parameter still snaps like
  // an enumeration.
  toggle.SetupDouble("Effect", 0.0, 0.0, 3.0, 1.0, "");
  EXPECT_EQ(toggle.Kind(), ParamKindEnum);

  IParameter knob;
  knob.SetupDouble("Drive", 0.5, 0.0, 1.0, 0.001, "");
  // SetupEnum with four values sets the range to 0..3 but leaves the kind continuous. So 0.1 maps
  // to 0.1 × 3 = 0.3 and is not rounded.
  knob.SetupEnum("Drive", 0, 4);
  EXPECT_EQ(knob.Kind(), ParamKindDouble);
  knob.SetFromNormalized(0.1);  // a continuous kind is never snapped
  EXPECT_DOUBLE_EQ(knob.Value(), 0.3);
}

TEST(ParameterTest, SetFromNormalizedSnapsIntegerKindsHalvesUp) {
  const struct {
    std::int32_t count;
    double normalized;
    double expected;
  } cases[] = {
      {2, 0.0, 0.0},   {2, 0.49, 0.0}, {2, 0.5, 1.0}, {2, 0.7, 1.0}, {2, 1.0, 1.0}, {5, 0.3, 1.0},  // 1.2
      {5, 0.375, 2.0},                                                                              // 1.5 rounds up
      {5, 0.9, 4.0},                                                                                // 3.6
  };
  for (const auto& c : cases) {
    IParameter p;
    p.SetupEnum("e", 0, c.count);
    p.SetFromNormalized(c.normalized);
    EXPECT_EQ(p.Value(), c.expected) << c.count << " values, x=" << c.normalized;
  }
}

TEST(ParameterTest, SetFromNormalizedNeverExceedsTheMaximum) {
  IParameter p;
  p.SetupEnum("e", 0, 2);
  // Rounding 2.5 up gives 3, which lies above the maximum. The value is then held at 2.5, so
  // snapping never leaves the range.
  p.SetupDouble("e", 0.0, 0.0, 2.5, 1.0, "");  // still enumerated: 2.5 snaps to 3
  p.SetFromNormalized(1.0);
  EXPECT_EQ(p.Value(), 2.5);

  IParameter gain;
  Continuous(gain, -24.0, 24.0, 0.1);
  // Continuous kinds use min + (max − min) × x. Here −24 + 48 × 0.75 = 12.
  gain.SetFromNormalized(0.75);
  EXPECT_EQ(gain.Value(), 12.0);
  // 0.1234 gives −18.0768, which is not a multiple of the 0.1 step: continuous values are not
  // rounded to the step.
  gain.SetFromNormalized(0.1234);
  EXPECT_DOUBLE_EQ(gain.Value(), -24.0 + 48.0 * 0.1234);
}

TEST(ParameterTest, ToNormalizedClampsToTheRange) {
  IParameter unit, gain;
  Continuous(unit);
  Continuous(gain, -24.0, 24.0, 0.1);
  const struct {
    const IParameter* p;
    double real;
    double expected;
  } cases[] = {
      {&unit, 0.25, 0.25}, {&unit, 1.5, 1.0},   {&unit, -0.5, 0.0}, {&unit, 1e300, 1.0},
      {&gain, 12.0, 0.75}, {&gain, -24.0, 0.0}, {&gain, 30.0, 1.0}, {&gain, -30.0, 0.0},
  };
  // ToNormalized clamps before mapping. For example, 30 dB on −24..24 gives 1 and even 1e300 gives
  // exactly 1.
  for (const auto& c : cases) EXPECT_EQ(c.p->ToNormalized(c.real), c.expected) << c.real;

  IParameter outside;
  outside.SetupDouble("x", 7.5, 0.0, 1.0, 0.001, "");  // default above the range
  // With no argument, ToNormalized uses the current value, here the out-of-range default of 7.5,
  // which is clamped to 1.
  EXPECT_EQ(outside.ToNormalized(), 1.0);
}

TEST(ParameterTest, FormatDisplayTexts) {
  IParameter unit, whole, gain, toggle;
  Continuous(unit);
  Continuous(whole, 0.0, 10.0, 1.0);
  Continuous(gain, -24.0, 24.0, 0.1);
  Switch(toggle);

  // Value 1's first entry has empty text, so the number is printed instead. Value 3 has no entry
  // at all.
  IParameter sparse;  // an empty text, and a value without text
  sparse.SetupEnum("s", 0, 4);
  sparse.AddDisplayText(0, "Zero");
  sparse.AddDisplayText(1, "");
  sparse.AddDisplayText(1, "One");  // later duplicates are never consulted

  IParameter cut, negatedSwitch;  // shown with the sign turned; texts stay as they are
  Continuous(cut, -24.0, 24.0, 0.1).SetDisplayNegated(true);
  Switch(negatedSwitch).SetDisplayNegated(true);
  // Calling SetupEnum again widens the switch to four values and keeps its texts and negation.
  // Values 2 and 3 fall back to signed numbers.
  negatedSwitch.SetupEnum("Effect", 1, 4);  // widened: 2 and 3 have no text

  // The cases show the rules. A normalised input is mapped first, so 0.75 on the gain range gives
  // 12.0. Decimals come from the step, and any zero, including −0.0, prints as "0". Whole steps
  // drop the fraction toward zero, so −2.7 gives "-2". Texts are chosen by the integer part of the
  // real value without rounding, so 0.99 gives "Off". Negation flips only the sign of numbers.
  const struct {
    const IParameter* p;
    double value;
    bool isNormalized;
    const char* expected;
  } cases[] = {
      {&unit, 0.5, false, "0.500"},
      {&unit, 1.0, false, "1.000"},
      {&unit, 0.0, false, "0"},
      {&unit, -0.0, false, "0"},
      {&unit, 0.25, true, "0.250"},
      {&whole, 2.7, false, "2"},
      {&whole, -2.7, false, "-2"},
      {&whole, 0.4, false, "0"},
      {&gain, -12.34, false, "-12.3"},
      {&gain, 0.5, true, "0"},
      {&gain, 0.75, true, "12.0"},
      {&toggle, 1.0, false, "On"},
      {&toggle, 0.0, false, "Off"},
      {&toggle, 0.7, true, "Off"},  // real 0.7, integer part 0: no snapping for display
      {&toggle, 1.0, true, "On"},
      {&toggle, 0.99, false, "Off"},
      {&sparse, 0.0, false, "Zero"},
      {&sparse, 1.0, false, "1"},
      {&sparse, 3.0, false, "3"},
      {&cut, 12.0, false, "-12.0"},
      {&cut, -3.0, false, "3.0"},
      {&cut, 0.0, false, "0"},
      {&cut, 0.75, true, "-12.0"},
      {&negatedSwitch, 1.0, false, "On"},
      {&negatedSwitch, 3.0, false, "-3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Display(*c.p, c.value, c.isNormalized), c.expected)
        << c.p->GetName() << " " << c.value << (c.isNormalized ? " (normalised)" : "");
  }
  // Negation changes only what is shown. The mapping stays the same, so 12 dB is still 0.75.
  EXPECT_EQ(cut.ToNormalized(12.0), 0.75);  // only the display turns
}

// The shape bends the mapping to real = min + (max − min) × x^shape, and ToNormalized undoes it.
// For example, 0.5² × 100 = 25 and √0.25 × 100 = 50. Enumerations are bent before they are
// rounded.
TEST(ParameterTest, ShapeBendsTheMappingBothWays) {
  IParameter squared, root, steps;
  Continuous(squared, 0.0, 100.0, 1.0).SetShape(2.0);  // x stands for 100 x^2
  Continuous(root, 0.0, 100.0, 1.0).SetShape(0.5);     // x stands for 100 sqrt(x)
  steps.SetupEnum("e", 0, 5);
  steps.SetShape(2.0);
  const struct {
    IParameter* p;
    double normalized;
    double real;  // what x sets, and what maps back to x
  } cases[] = {
      {&squared, 0.5, 25.0}, {&squared, 0.1, 1.0}, {&squared, 1.0, 100.0}, {&squared, 0.0, 0.0},
      {&root, 0.25, 50.0},   {&root, 0.81, 90.0},  {&steps, 0.5, 1.0},     {&steps, 1.0, 4.0},
  };
  for (const auto& c : cases) {
    c.p->SetFromNormalized(c.normalized);
    EXPECT_DOUBLE_EQ(c.p->Value(), c.real) << c.p->Shape() << " " << c.normalized;
    EXPECT_DOUBLE_EQ(c.p->ToNormalized(c.real), c.normalized) << c.p->Shape() << " " << c.real;
  }
  steps.SetFromNormalized(0.75);  // 4 x 0.5625 = 2.25, snapped after the bend
  EXPECT_EQ(steps.Value(), 2.0);
  // Formatting a normalised value also applies the bend, so 0.5 shows as 25, not 50.
  EXPECT_EQ(Display(squared, 0.5, true), "25");

  // A shape that is zero, negative, NaN or infinite is ignored, and the previous shape of 2 stays
  // in effect.
  for (double unusable : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
    squared.SetShape(unusable);
    EXPECT_EQ(squared.Shape(), 2.0) << unusable;
  }
}

TEST(ParameterTest, FormatDisplayStaysWithinTheGivenCapacity) {
  IParameter p;
  Continuous(p, 0.0, 1e6, 0.001);
  char out[16];
  std::memset(out, 0x5A, sizeof out);
  // A capacity of 8 gives at most 7 characters plus the terminator, so "123456.789" is cut to
  // "123456.". The bytes past the capacity stay untouched.
  p.FormatDisplay(123456.789, false, out, 8);
  EXPECT_STREQ(out, "123456.");
  for (int i = 8; i < 16; ++i) EXPECT_EQ(out[i], 0x5A) << i;
}

TEST(ParameterTest, DisplayTextLookups) {
  IParameter p;
  p.SetupEnum("Mode", 0, 3);
  p.AddDisplayText(0, "Clean");
  // Value 2 is added before value 1, so the search by text meets value 2's entry first.
  p.AddDisplayText(2, "Fuzz");
  p.AddDisplayText(1, "Fuzz");
  EXPECT_EQ(p.CountDisplayTexts(), 3);
  EXPECT_STREQ(p.FindDisplayText(2), "Fuzz");
  EXPECT_STREQ(p.FindDisplayText(7), "");

  std::int32_t value = -5;
  EXPECT_TRUE(p.LookUpDisplayValue("Fuzz", &value));
  EXPECT_EQ(value, 2);  // the first entry with that text
  EXPECT_TRUE(p.LookUpDisplayValue("Clean", &value));
  EXPECT_EQ(value, 0);
  value = -5;
  // The match is exact: it is case-sensitive, trailing spaces count, and a prefix or empty text
  // does not match. A miss returns false and leaves the output value as it was.
  for (const char* miss : {"fuzz", "Fuzz ", "", "Cle"}) {
    EXPECT_FALSE(p.LookUpDisplayValue(miss, &value)) << miss;
    EXPECT_EQ(value, -5);
  }
}

}  // namespace
