/*
 * Drives the value-entry popup's per-tick state machine and works out its placement, list
 * selection and the value a committed text stands for. Window messages call the On... methods,
 * which only record a pending state while a popup is open; each timer tick then takes one action
 * from TakeTickAction. Messages count only after Open, and Close forgets the control and
 * parameter. The free functions keep no state and parse numbers without the C locale.
 */
#include "value_entry.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/parameter.h"

void ValueEntry::Open(void* control, IParameter* parameter) {
  open_ = true;
  // Clears any state pending from an earlier popup.
  state_ = ValueEntryIdle;
  control_ = control;
  parameter_ = parameter;
}

void ValueEntry::Close() {
  open_ = false;
  state_ = ValueEntryIdle;
  control_ = nullptr;
  parameter_ = nullptr;
}

void ValueEntry::OnFocusGained() {
  if (open_) state_ = ValueEntryFocused;
}

void ValueEntry::OnFocusLost() {
  if (open_) state_ = ValueEntryIdle;
}

void ValueEntry::OnCommitRequest() {
  if (open_) state_ = ValueEntryCommit;
}

void ValueEntry::OnRightPress() {
  if (open_) state_ = ValueEntryCancel;
}

void ValueEntry::OnRepainted() {
  if (open_) state_ = ValueEntryRefresh;
}

ValueEntryTick ValueEntry::TakeTickAction() {
  if (!open_ || state_ == ValueEntryIdle) return ValueEntryTick::Collect;
  switch (state_) {
    case ValueEntryRefresh:
      state_ = ValueEntryIdle;
      return ValueEntryTick::Refresh;
    // Cancel and Commit keep their state, so the same action comes back each tick until Close
    // resets it.
    case ValueEntryCancel:
      return ValueEntryTick::Cancel;
    case ValueEntryCommit:
      return ValueEntryTick::Commit;
    // Focused lands here too: one Settle, then Idle.
    default:
      state_ = ValueEntryIdle;
      return ValueEntryTick::Settle;
  }
}

namespace {

constexpr double kExactDigitsLimit = 1.0e15;  // below it, one more digit is still exact
constexpr double kLargest = std::numeric_limits<double>::max();
// Every power of ten up to 1e22 is exact in a double.
constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

struct Centre {
  std::int32_t x;
  std::int32_t y;
};

// Computed in single precision and truncated, as the popup has always been placed.
Centre ControlCentre(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  // Truncation goes towards zero: left 3 and right 8 give 5.5, so x is 5.
  return {static_cast<std::int32_t>(static_cast<float>(left + right) * 0.5f),
          static_cast<std::int32_t>(static_cast<float>(top + bottom) * 0.5f)};
}

}  // namespace

PopupPlacement PlaceEditField(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  const Centre c = ControlCentre(left, top, right, bottom);
  // Example: left 10, top 20, right 50, bottom 30 give centre (30, 25) and size 40 x 16 (the
  // height raised to its minimum), so the field sits at (10, 17).
  const std::int32_t width = std::max(right - left, 36);
  const std::int32_t height = std::max(bottom - top, 16);
  return {c.x - width / 2, c.y - height / 2, width, height};
}

PopupPlacement PlaceDropDownList(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                 std::int32_t longestTextLength, std::int32_t itemCount) {
  const Centre c = ControlCentre(left, top, right, bottom);
  // Eight pixels per character plus 24; the height has one row more than itemCount, 36 pixels
  // each. For 3 items of at most 5 characters: 64 x 144, top at the centre.
  const std::int32_t width = 24 + 8 * longestTextLength;
  const std::int32_t height = 36 * (itemCount + 1);
  return {c.x - width / 2, c.y, width, height};
}

std::int32_t LongestDisplayText(const IParameter& parameter) {
  std::int32_t longest = 0;
  for (std::int32_t i = 0; i < parameter.CountDisplayTexts(); ++i) {
    const char* text = parameter.FindDisplayText(i);
    if (text) longest = std::max(longest, static_cast<std::int32_t>(std::strlen(text)));
  }
  return longest;
}

std::int32_t DropDownSelection(const IParameter& parameter, const char* currentText) {
  std::int32_t selection = -1;
  for (std::int32_t i = 0; i < parameter.CountDisplayTexts(); ++i) {
    const char* text = parameter.FindDisplayText(i);
    // No break: when several texts match, the last index wins; a null currentText matches nothing.
    if (text && currentText && std::strcmp(text, currentText) == 0) selection = i;
  }
  return selection;
}

double ReadDecimalNumber(const char* text) {
  if (!text) return 0.0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Digits gather in a double while it holds them exactly; later ones only scale it.
  // Plain SSE arithmetic, no library conversion: the same on every build and FPU setting.
  double mantissa = 0.0;
  std::int32_t exponent = 0;
  bool digits = false;
  auto takeDigit = [&](char c, bool fraction) {
    digits = true;
    // Once the mantissa reaches 1e15, further integer digits only raise the exponent and further
    // fraction digits are dropped.
    if (mantissa < kExactDigitsLimit) {
      mantissa = mantissa * 10.0 + static_cast<double>(c - '0');
      if (fraction) --exponent;
    } else if (!fraction) {
      ++exponent;
    }
  };
  for (; *p >= '0' && *p <= '9'; ++p) takeDigit(*p, false);
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p) takeDigit(*p, true);
  }
  // With no digit before the exponent the text reads as 0, so "e5" and "." both give 0.
  if (!digits) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    bool negativeExponent = false;
    if (*e == '+' || *e == '-') negativeExponent = *e++ == '-';
    if (*e >= '0' && *e <= '9') {
      std::int32_t written = 0;
      // The cap keeps the sum within 32 bits; any value scaled that far already reaches 0 or the
      // largest double.
      for (; *e >= '0' && *e <= '9'; ++e) written = std::min(written * 10 + (*e - '0'), 100000);
      exponent += negativeExponent ? -written : written;
    }
  }
  // Example: "12.5e2" collects mantissa 125 and exponent -1 + 2 = 1, so one multiply by 10 gives
  // 1250; exponents past 22 are applied in steps of 1e22 first.
  double value = mantissa;
  if (value != 0.0) {
    while (exponent < -22 && value != 0.0) value /= kPowersOfTen[22], exponent += 22;
    while (exponent > 22 && value <= kLargest) value *= kPowersOfTen[22], exponent -= 22;
    // A value that underflowed to 0 may leave the exponent beyond the table.
    if (exponent < 0 && exponent >= -22) value /= kPowersOfTen[-exponent];
    if (exponent > 0 && value <= kLargest) value *= kPowersOfTen[exponent];
    if (!(value <= kLargest)) value = kLargest;  // past the end of the scale: its end
  }
  return negative ? -value : value;
}

double CommittedNormalizedValue(const IParameter& parameter, const char* text) {
  double value = 0.0;
  if (parameter.CountDisplayTexts() > 0) {
    std::int32_t found = 0;
    // No text, or one matching no display text, leaves the value at 0 before normalising.
    if (text && parameter.LookUpDisplayValue(text, &found)) value = found;
  } else {
    value = ReadDecimalNumber(text);
    if (parameter.IsDisplayNegated()) value = -value;
  }
  return parameter.ToNormalized(value);
}

void ValueEntryText(const IParameter& parameter, char* out, std::size_t capacity) {
  parameter.FormatDisplay(parameter.Value(), false, out, capacity);
}
