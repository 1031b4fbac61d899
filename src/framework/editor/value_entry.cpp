#include "value_entry.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/parameter.h"

void ValueEntry::Open(void* control, IParameter* parameter) {
  open_ = true;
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
    case ValueEntryCancel:
      return ValueEntryTick::Cancel;
    case ValueEntryCommit:
      return ValueEntryTick::Commit;
    default:
      state_ = ValueEntryIdle;
      return ValueEntryTick::Settle;
  }
}

namespace {

struct Centre {
  std::int32_t x;
  std::int32_t y;
};

// Computed in single precision and truncated, as the popup has always been placed.
Centre ControlCentre(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return {static_cast<std::int32_t>(static_cast<float>(left + right) * 0.5f),
          static_cast<std::int32_t>(static_cast<float>(top + bottom) * 0.5f)};
}

}  // namespace

PopupPlacement PlaceEditField(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  const Centre c = ControlCentre(left, top, right, bottom);
  const std::int32_t width = std::max(right - left, 36);
  const std::int32_t height = std::max(bottom - top, 16);
  return {c.x - width / 2, c.y - height / 2, width, height};
}

PopupPlacement PlaceDropDownList(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                 std::int32_t longestTextLength, std::int32_t itemCount) {
  const Centre c = ControlCentre(left, top, right, bottom);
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
  // The longest prefix of digits, point, digits, exponent that holds at least one digit.
  const char* start = p;
  const char* q = p;
  bool digits = false;
  while (*q >= '0' && *q <= '9') ++q, digits = true;
  if (*q == '.') {
    ++q;
    while (*q >= '0' && *q <= '9') ++q, digits = true;
  }
  if (!digits) return 0.0;
  const char* end = q;
  bool negativeExponent = false;
  if (*q == 'e' || *q == 'E') {
    const char* e = q + 1;
    if (*e == '+' || *e == '-') negativeExponent = *e++ == '-';
    if (*e >= '0' && *e <= '9') {
      while (*e >= '0' && *e <= '9') ++e;
      end = e;
    } else {
      negativeExponent = false;
    }
  }
  double value = 0.0;
  const auto result = std::from_chars(start, end, value, std::chars_format::general);
  // Out of range: the nearest representable end of the scale.
  if (result.ec == std::errc::result_out_of_range) value = negativeExponent ? 0.0 : 1.0e308;
  return negative ? -value : value;
}

double CommittedNormalizedValue(const IParameter& parameter, const char* text) {
  double value = 0.0;
  if (parameter.CountDisplayTexts() > 0) {
    std::int32_t found = 0;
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
