// A child of a host's X11 window that shows an area of a bitmap and reports
// the window's input. Each window has a display connection of its own, so the
// host's connection and event loop stay untouched. No X11 types leak out.
#pragma once

#include <cstdint>

class Bitmap;

struct X11WindowEvent {
  enum class Type { Exposure, Press, Release, Motion, Key, Destroyed };
  Type type = Type::Exposure;
  std::int32_t x = 0;  // window coordinates; for Exposure the area's corner
  std::int32_t y = 0;
  std::int32_t width = 0;  // Exposure only
  std::int32_t height = 0;
  std::uint32_t button = 0;  // Press, Release: 1 left, 2 middle, 3 right, 4/5 wheel
  std::uint32_t state = 0;   // the X state mask: modifiers and buttons held before the event
  std::uint32_t keysym = 0;  // Key
  std::uint32_t timeMs = 0;  // the server's time stamp
};

class X11ChildWindow {
 public:
  X11ChildWindow() = default;
  ~X11ChildWindow();
  X11ChildWindow(const X11ChildWindow&) = delete;
  X11ChildWindow& operator=(const X11ChildWindow&) = delete;

  // Opens a width x height child of the window with id parent, at its top
  // left, mapped. False (nothing left open) without a display or parent.
  bool Open(std::uintptr_t parent, std::int32_t width, std::int32_t height);
  // Destroys the window unless its parent took it along first; harmless when closed.
  void Close();
  bool IsOpen() const { return state_ != nullptr; }
  std::uintptr_t Handle() const;
  // The display connection's descriptor, for waiting on events; -1 when closed.
  int ConnectionDescriptor() const;

  // Copies an area of the bitmap (clipped to it and to the window) to the same
  // place in the window and flushes. False when closed or the area is empty.
  bool Present(const Bitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  // Takes the next event waiting for this window without blocking; false when none.
  bool NextEvent(X11WindowEvent* event);

 private:
  struct State;
  State* state_ = nullptr;
};
