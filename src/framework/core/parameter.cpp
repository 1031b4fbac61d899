/*
 * Parameter setup fixes the range, step and display precision. Values convert between real and
 * normalised form through a power curve, and enum kinds are rounded to their step. Display prefers
 * a text attached to the integer value, else a number with as many decimals as the step needs.
 * Texts are kept as an IValueText array inside a HeapBuffer.
 */
#include "parameter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "text.h"

IParameter::IParameter() = default;

void IParameter::SetupDouble(const char* name, double defaultValue, double minimum, double maximum, double step,
                             const char* label) {
  // The kind is set only while unset, so SetupEnum going through SetupDouble stays an enum.
  if (kind_ == ParamKindUnset) kind_ = ParamKindDouble;
  CopyText(name_, name);
  CopyText(label_, label);
  minimum_ = minimum;
  value_ = defaultValue;
  // The range is never narrower than one step: minimum 0, maximum 0 and step 1 give a maximum of
  // 1.
  maximum_ = maximum >= minimum + step ? maximum : minimum + step;
  step_ = step;

  // Digits after the point: how often the step must be scaled by ten to become whole.
  std::int32_t precision = 0;
  double scaled = step;
  // Step 0.25 scales to 2.5 and then 25, so precision is 2. Precision stops at 6, and a step that
  // is huge or not finite stops the loop at once.
  while (precision < 6) {
    if (!(std::fabs(scaled) < 9.2e18) || scaled == std::floor(scaled)) break;
    ++precision;
    scaled *= 10.0;
  }
  displayPrecision_ = precision;
}

void IParameter::SetupEnum(const char* name, std::int32_t defaultValue, std::int32_t count) {
  if (kind_ == ParamKindUnset) kind_ = ParamKindEnum;
  // count 3 gives the range 0..2 in whole steps; count 1 gives 0..1 through the one-step minimum.
  SetupDouble(name, defaultValue, 0.0, count - 1, 1.0, "");
}

void IParameter::SetShape(double shape) {
  if (shape > 0.0 && std::isfinite(shape)) shape_ = shape;
}

void IParameter::AddDisplayText(std::int32_t value, const char* text) {
  const std::int32_t count = CountDisplayTexts();
  const std::int32_t before = displayTexts_.Size();
  displayTexts_.Resize((count + 1) * std::int32_t(sizeof(IValueText)), false);
  // If Resize could not grow the buffer, its size is unchanged and nothing is written.
  if (displayTexts_.Size() == before) return;
  IValueText& entry = static_cast<IValueText*>(displayTexts_.Data())[count];
  entry.value = value;
  CopyText(entry.text, text);
}

std::int32_t IParameter::CountDisplayTexts() const {
  return displayTexts_.Size() / std::int32_t(sizeof(IValueText));
}

// With duplicate values, the first text added wins; "" means none was found.
const char* IParameter::FindDisplayText(std::int32_t value) const {
  const auto* entries = static_cast<const IValueText*>(displayTexts_.Data());
  for (std::int32_t i = 0; i < CountDisplayTexts(); ++i) {
    if (entries[i].value == value) return entries[i].text;
  }
  return "";
}

bool IParameter::LookUpDisplayValue(const char* text, std::int32_t* value) const {
  const auto* entries = static_cast<const IValueText*>(displayTexts_.Data());
  for (std::int32_t i = 0; i < CountDisplayTexts(); ++i) {
    if (std::strcmp(entries[i].text, text) == 0) {
      *value = entries[i].value;
      return true;
    }
  }
  return false;
}

double IParameter::FromNormalized(double normalized) const {
  // Minimum 20, maximum 20000, shape 2 and normalised 0.5 give 20 + 19980 * 0.25 = 5015.
  return minimum_ + (maximum_ - minimum_) * (shape_ == 1.0 ? normalized : std::pow(normalized, shape_));
}

void IParameter::SetFromNormalized(double normalized) {
  double v = FromNormalized(normalized);
  // Enum kinds round to the nearest step: over 0..2, normalised 0.6 gives 1.2, which rounds to 1.
  // Only the top is clamped because rounding can carry past the maximum.
  if (kind_ != ParamKindDouble) v = std::floor(v / step_ + 0.5) * step_;
  value_ = v > maximum_ ? maximum_ : v;
}

double IParameter::ToNormalized(double realValue) const {
  double clamped = realValue < minimum_ ? minimum_ : (realValue > maximum_ ? maximum_ : realValue);
  // Out-of-range values are clamped first, so they map to 0 or 1. The inverse exponent undoes
  // FromNormalized: 5015 gives 0.25, then 0.5.
  const double fraction = (clamped - minimum_) / (maximum_ - minimum_);
  return shape_ == 1.0 ? fraction : std::pow(fraction, 1.0 / shape_);
}

void IParameter::SetValueClamped(double value) {
  // The value is not snapped to the step.
  value_ = value < minimum_ ? minimum_ : (value > maximum_ ? maximum_ : value);
}

void IParameter::FormatDisplay(double value, bool isNormalized, char* out, std::size_t capacity) const {
  if (capacity == 0) return;
  double v = isNormalized ? FromNormalized(value) : value;
  // Text lookup needs a finite value inside the int32 range and truncates toward zero, so 2.7
  // finds the text for 2. With no text found, it falls through to the number.
  if (CountDisplayTexts() > 0 && std::isfinite(v) && std::fabs(v) < 2147483648.0) {
    const char* text = FindDisplayText(static_cast<std::int32_t>(v));
    if (text[0] != '\0') {
      CopyText(out, capacity, text);
      return;
    }
  }
  // The sign is turned only after the text lookup, so texts stay keyed to the stored value.
  if (displayNegated_) v = -v;
  // Zero of either sign prints as "0", whatever the precision.
  if (v == 0.0) {
    CopyText(out, capacity, "0");
  } else if (displayPrecision_ == 0) {
    // Whole values are truncated toward zero; a value that is not finite or is beyond about 9.2e18
    // prints as 0.
    const long long whole = std::isfinite(v) && std::fabs(v) < 9.2e18 ? static_cast<long long>(v) : 0;
    std::snprintf(out, capacity, "%lld", whole);
  } else {
    char format[16];
    // Builds a format such as "%.2f" from the precision.
    std::snprintf(format, sizeof format, "%%.%df", displayPrecision_);
    std::snprintf(out, capacity, format, v);
  }
}
