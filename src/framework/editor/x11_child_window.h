// A child of a host's X11 window that shows an area of a bitmap and reports
// the window's input, with an optional one-line text field of its own inside
// it. Each window has a display connection of its own, so the host's
// connection and event loop stay untouched; X errors on that connection (a
// host that destroyed its window first, a junk window id) are caught and
// never reach the host's error handler. No X11 types leak out.
#pragma once

#include <cstdint>

class Bitmap;

struct X11WindowEvent {
  enum class Type { Exposure, Press, Release, Motion, Key, FocusGained, FocusLost, Destroyed };
  Type type = Type::Exposure;
  bool inField = false;  // the event is the text field's, not the window's
  std::int32_t x = 0;    // window coordinates; for Exposure the area's corner
  std::int32_t y = 0;
  std::int32_t width = 0;  // Exposure only
  std::int32_t height = 0;
  std::uint32_t button = 0;  // Press, Release: 1 left, 2 middle, 3 right, 4/5 wheel
  std::uint32_t state = 0;   // the X state mask: modifiers and buttons held before the event
  std::uint32_t keysym = 0;  // Key: the key's unshifted keysym
  char character = 0;        // Key: the character it types (shift applied), 0 for none
  std::uint32_t timeMs = 0;  // the server's time stamp
};

class X11ChildWindow {
 public:
  X11ChildWindow() = default;
  ~X11ChildWindow();
  X11ChildWindow(const X11ChildWindow&) = delete;
  X11ChildWindow& operator=(const X11ChildWindow&) = delete;

  // Opens a width x height child of the window with id parent at (x, y),
  // mapped, named title and of class className (either may be none). False
  // (nothing left open) without a display, or when parent is no window.
  bool Open(std::uintptr_t parent, std::int32_t width, std::int32_t height, std::int32_t x = 0, std::int32_t y = 0,
            const char* title = nullptr, const char* className = nullptr);
  // Destroys the window unless its parent took it along first; harmless when closed.
  void Close();
  bool IsOpen() const { return state_ != nullptr; }
  std::uintptr_t Handle() const;
  // The display connection's descriptor, for waiting on events; -1 when closed.
  int ConnectionDescriptor() const;

  // Where the window would sit in another window, keeping its place on the
  // screen, and its size. False when closed or newParent is no window.
  bool PlacementIn(std::uintptr_t newParent, std::int32_t& x, std::int32_t& y, std::int32_t& width,
                   std::int32_t& height) const;
  // Resizes the window (and its parent by the same change when growParent).
  bool Resize(std::int32_t width, std::int32_t height, bool growParent);

  // Copies an area of the bitmap (clipped to it and to the window) to the same
  // place in the window and flushes. False when closed or the area is empty.
  bool Present(const Bitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // Takes the next event waiting for this window or its field without blocking; false when none.
  bool NextEvent(X11WindowEvent* event);

  // The text field: a bordered white box at (x, y) inside the window. A press
  // in it gives it the keyboard focus; while it has the focus, presses in the
  // window leave the focus where it is.
  // Its text is drawn in the server's font nearest fontPixels high.
  bool OpenField(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t fontPixels = 0);
  void CloseField();
  std::uintptr_t FieldHandle() const;
  // Shows the text centred in the field, with a caret after it when asked.
  void DrawField(const char* text, bool caret);

  // The desktop's Xft.dpi resource on the display, 0 when it has none.
  static std::int32_t ResourceDpi();

  struct State;  // the connection and the windows; defined with the code

 private:
  State* state_ = nullptr;
};
