// A host window for a plug-in's editor: a real top-level window that the
// editor opens in (effEditOpen), driven with mouse and key input, and read
// back from the screen. One implementation per window system: Win32 (posted
// messages), X11 (XTest input, XGetImage read-back); without either, the
// window says why it is not available.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vst/vst_abi.h"

// Pixels 0xAARRGGBB (alpha 255), row after row from the top.
struct ScreenPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(std::int32_t x, std::int32_t y) const { return pixels[std::size_t(y) * std::size_t(width) + x]; }
  bool operator==(const ScreenPicture&) const = default;
};

enum class MouseButton { Left, Right };

// The scale hint hosts send with effVendorSpecific: 'PreS', 'AeCs', the factor in opt.
inline constexpr VstInt32 kHostScaleIndex = 0x50726553;
inline constexpr VstIntPtr kHostScaleValue = 0x41654373;

// The room a host window gives around the editor, and its least size.
inline constexpr std::int32_t kFrameMarginX = 35;
inline constexpr std::int32_t kFrameMarginY = 47;
inline constexpr std::int32_t kFrameMinWidth = 260;
inline constexpr std::int32_t kFrameMinHeight = 380;

// The frame's client size for an editor: asked with effEditGetRect, as hosts
// do before they open one, with room around it.
inline void FrameSizeFor(AEffect* effect, std::int32_t& width, std::int32_t& height) {
  width = kFrameMinWidth;
  height = kFrameMinHeight;
  ERect* rect = nullptr;
  if (effect->dispatcher(effect, effEditGetRect, 0, 0, &rect, 0.0f) == 0 || !rect) return;
  if (rect->right - rect->left + kFrameMarginX > width) width = rect->right - rect->left + kFrameMarginX;
  if (rect->bottom - rect->top + kFrameMarginY > height) height = rect->bottom - rect->top + kFrameMarginY;
}

// Whether the host's idle pump sends effEditIdle to an open editor, as Linux
// hosts do, or leaves the editor to tick by itself.
enum class EditIdle { Sent, NotSent };

class EditorHostWindow {
 public:
  // A top-level frame at (x, y) on the screen, big enough for the editor.
  EditorHostWindow(std::int32_t x = 20, std::int32_t y = 20);
  ~EditorHostWindow();
  EditorHostWindow(const EditorHostWindow&) = delete;
  EditorHostWindow& operator=(const EditorHostWindow&) = delete;

  // False (with Error()) when this platform has no window for editors yet.
  bool Available() const;
  const std::string& Error() const { return error_; }

  // The frame window, the parent the editor is opened in.
  void* Frame() const { return frame_; }
  // effEditOpen with the frame as parent; the answer.
  VstIntPtr OpenEditor(AEffect* effect);
  void CloseEditor(AEffect* effect);

  // Runs the frame's message loop for this long (timers tick, posted messages
  // arrive), sending effEditIdle about every 20 ms to the editor opened here
  // unless told not to. An editor whose window went is sent nothing.
  void Pump(std::uint32_t milliseconds, EditIdle idle = EditIdle::Sent);

  // The frame's child windows and their class names, titles and client sizes
  // (on X11 the size each takes in its parent, border included).
  struct ChildWindow {
    void* handle;
    std::string className;
    std::string title;
    std::int32_t clientWidth;
    std::int32_t clientHeight;
  };
  std::vector<ChildWindow> Children() const;
  // The editor: the frame's first child, or none.
  void* Editor() const;
  // Children of the editor (the value-entry popup) with their class names and texts.
  std::vector<ChildWindow> EditorChildren() const;

  // Input posted to the editor window, in its client coordinates.
  void Press(MouseButton button, std::int32_t x, std::int32_t y);
  void Release(MouseButton button, std::int32_t x, std::int32_t y);
  void DragTo(std::int32_t x, std::int32_t y);  // a move with the left button held
  void DoubleClick(std::int32_t x, std::int32_t y);
  // delta in wheel units, 120 a notch (a part of a notch turns nothing).
  void Wheel(std::int32_t x, std::int32_t y, std::int32_t delta);

  // The value-entry popup: its text replaced as a user would, and Enter in it.
  void ReplacePopupText(const std::string& text);
  void PressEnterInPopup();

  // What the screen shows where the editor is (left, top, width, height in client coordinates).
  ScreenPicture CaptureScreen(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) const;
  ScreenPicture CaptureScreen() const;
  // What the editor shows when asked to paint all of itself again: its
  // off-screen image (Win32: PrintWindow; X11: the window's area spoiled, the
  // editor made to repaint it on an exposure, then read back).
  ScreenPicture CaptureBacking();

 private:
  struct Native;
  void* frame_ = nullptr;
  AEffect* effect_ = nullptr;  // the editor opened here, for effEditIdle
  EditIdle lastIdle_ = EditIdle::Sent;
  Native* native_ = nullptr;  // the window system's connection and state
  std::string error_;
};
