// A host's side of an X11 window test: its own connection to the server (Xvfb
// in the test command), a top-level window to parent an editor, the window
// tree read back, pixels read with XGetImage and input synthesised with XTest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct X11TestWindow {
  std::uintptr_t id = 0;
  std::string title;      // WM_NAME
  std::string className;  // WM_CLASS, its class part
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

class X11TestHost {
 public:
  X11TestHost();  // no display: Ready() is false
  ~X11TestHost();
  X11TestHost(const X11TestHost&) = delete;
  X11TestHost& operator=(const X11TestHost&) = delete;

  bool Ready() const { return display_ != nullptr; }
  // A mapped top-level window at the root's corner, 400 x 400; destroyed with the host.
  std::uintptr_t MakeParent(std::int32_t x = 0, std::int32_t y = 0);
  void DestroyWindow(std::uintptr_t window);
  // Moves a window within its parent, as a host may move the editor.
  void MoveWindow(std::uintptr_t window, std::int32_t x, std::int32_t y);
  // The parent as a pointer, as effEditOpen takes it.
  static void* AsPointer(std::uintptr_t window) { return reinterpret_cast<void*>(window); }

  std::vector<X11TestWindow> Children(std::uintptr_t window);
  // The window's pixels as the server shows them, 0x00RRGGBB, row by row.
  std::vector<std::uint32_t> ReadBack(std::uintptr_t window, std::int32_t width, std::int32_t height);

  // Input at a point of a window (the pointer moves there first).
  void MoveTo(std::uintptr_t window, std::int32_t x, std::int32_t y);
  void Button(std::uint32_t button, bool down);
  void Click(std::uintptr_t window, std::int32_t x, std::int32_t y, std::uint32_t button);
  // A key by its keysym, shifted when the character needs it.
  void Key(std::uint32_t keysym);
  void Type(const char* text);
  void Sync();

 private:
  struct _XDisplay* display_ = nullptr;
  std::vector<std::uintptr_t> windows_;
};
