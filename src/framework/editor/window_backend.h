// The native side of the editor window, one per window system: a Win32 child
// window (graphics_window_win32.cpp) or an X11 child of a Linux host's window
// (graphics_window_x11.cpp). The shared window (graphics_window.cpp) keeps the
// rules and calls these inside its turns; a backend turns the native window's
// messages into the window's On... calls, each in a turn of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "paint_types.h"
#include "rectangle.h"

class IGraphicsWindow;
class IParameter;
class SystemBitmap;
struct PopupPlacement;

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // Creates and shows the window as a child of the host's window, with its
  // tick source running (a timer, or a thread of its own); its native handle,
  // or none.
  virtual void* Create(void* parent, const IRectangle& place) = 0;
  // Destroys the window with its popup and tick source, and releases what a
  // window its host destroyed first left behind; harmless with no window.
  virtual void Destroy() = 0;
  // Where the window would sit in another parent, keeping its place on the
  // screen, and its size; false when that cannot be told.
  virtual bool PlacementIn(void* newParent, IRectangle& place) const = 0;
  // Gives the window (and the host's windows that grow with it) this size.
  virtual void Resize(std::int32_t width, std::int32_t height) = 0;

  // Paints this area (in pixels) now, through the window's own painting.
  virtual void RepaintNow(const IRectangle& area) = 0;
  // Copies this area of the backing bitmap to the screen.
  virtual bool Present(const SystemBitmap& backing, const IRectangle& area) = 0;
  // The host's idle call, inside a turn: the input waiting and a tick when one is due.
  virtual void Idle() = 0;

  // The mouse held by the window from a press to its release.
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual bool HoldsMouse() const = 0;

  // The system's scale for an editor in this host window (none: the screen's),
  // in percent: 100 where the host leaves scaling to the system.
  virtual std::int32_t SystemScalePercent(void* parent) = 0;

  // The value-entry popup in the window's pixels, its text fontPixels high: a
  // text field, or a list of the parameter's display texts; its native handle, or none.
  virtual void* OpenEditField(const PopupPlacement& placement, const char* text, std::int32_t fontPixels) = 0;
  virtual void* OpenList(const PopupPlacement& placement, const IParameter& parameter, std::int32_t selection,
                         std::int32_t fontPixels) = 0;
  virtual void ClosePopup() = 0;
  virtual void ReadPopupText(char* out, std::size_t capacity) const = 0;
  // A list selects the entry showing this text.
  virtual void WritePopupText(const char* text, const IParameter* listParameter) = 0;

  // Text drawn into the backing bitmap.
  virtual bool PaintText(SystemBitmap* backing, const ITextStyle& style, const char* text,
                         const IRectangle& rectangle) = 0;

  // Operating-system services. Each out text gets at most capacity bytes, terminator included.
  virtual void HostFolder(char* out, std::size_t capacity) = 0;
  virtual void PluginFolder(char* out, std::size_t capacity) = 0;
  virtual void AskForFile(char* text, std::size_t capacity, std::int32_t mode, const char* folder) = 0;
  virtual bool AskForColour(IColour& colour, const char* title) = 0;
  virtual bool OpenLink(const char* url, const char* title, const char* confirmText, const char* failText) = 0;
};

// This window system's backend for the window.
std::unique_ptr<WindowBackend> MakeWindowBackend(IGraphicsWindow& window);
