// The value-entry popup's plain side: where it goes, what it shows, what a
// committed text means, and the small state machine the window's messages and
// timer ticks drive. The window owns the native popup; this owns the rules.
#pragma once

#include <cstddef>
#include <cstdint>

class IParameter;

enum ValueEntryState : std::int32_t {
  ValueEntryIdle = 0,     // no pending action
  ValueEntryFocused = 1,  // the popup has the keyboard focus; the editor leaves it alone
  ValueEntryRefresh = 2,  // next tick: show the parameter's current text
  ValueEntryCancel = 3,   // next tick: close without changing anything
  ValueEntryCommit = 4,   // next tick: read the text, set the value, close
};

// What one timer tick does while a popup exists.
enum class ValueEntryTick {
  Collect,  // no pending action: collect and repaint as usual
  Refresh,  // put the parameter's display text into the popup
  Cancel,   // tear the popup down
  Commit,   // read the text, send the value, tear the popup down
  Settle,   // nothing this tick
};

class ValueEntry {
 public:
  bool IsOpen() const { return open_; }
  ValueEntryState State() const { return state_; }
  // The popup holds the keyboard and the editor must not paint, route or tick.
  bool HoldsInput() const { return open_ && state_ == ValueEntryFocused; }
  void* Control() const { return control_; }
  IParameter* Parameter() const { return parameter_; }

  // A popup was created for control and parameter; it starts Idle, without the focus.
  void Open(void* control, IParameter* parameter);
  // The popup is gone: everything forgotten, Idle.
  void Close();

  void OnFocusGained();
  void OnFocusLost();
  // Enter in the field, or the list's own commit notice.
  void OnCommitRequest();
  // A right-button press anywhere in the editor while the popup exists.
  void OnRightPress();
  // Escape in a field the window draws itself: the same as a right press.
  void OnCancelRequest() { OnRightPress(); }
  // The editor repainted: the popup's text follows the value on the next tick.
  void OnRepainted();

  // The action of this tick; a Refresh or Settle also returns the state to Idle.
  ValueEntryTick TakeTickAction();

 private:
  bool open_ = false;
  ValueEntryState state_ = ValueEntryIdle;
  void* control_ = nullptr;
  IParameter* parameter_ = nullptr;
};

// Where the popup goes, in editor pixels.
struct PopupPlacement {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};

// An edit field centred on the control, at least 36 x 16.
PopupPlacement PlaceEditField(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// A drop-down list of itemCount texts opening downwards from the control's centre.
PopupPlacement PlaceDropDownList(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                 std::int32_t longestTextLength, std::int32_t itemCount);

// The longest display text of an enumerated parameter, in characters.
std::int32_t LongestDisplayText(const IParameter& parameter);
// Index of the last display text equal to currentText, or -1.
std::int32_t DropDownSelection(const IParameter& parameter, const char* currentText);

// The leading decimal number of a text: white space skipped, optional sign,
// digits with an optional point, optional exponent; 0 when nothing fits.
// Independent of the C locale.
double ReadDecimalNumber(const char* text);

// The normalised value a committed popup text stands for: the display text's
// value for enumerated parameters (0 when none matches), otherwise the number
// read from the text (negated for negated displays), then normalised.
double CommittedNormalizedValue(const IParameter& parameter, const char* text);

// What the popup shows: the parameter's current display text.
void ValueEntryText(const IParameter& parameter, char* out, std::size_t capacity);

// The popup's text buffer when committing, terminator included.
inline constexpr std::size_t kValueEntryTextCapacity = 32;
