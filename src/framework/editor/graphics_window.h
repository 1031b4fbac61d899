// The editor window: a child of the host's window that shows the backing
// bitmap, repaints from a timer, turns window messages into the surface's
// input and offers controls a small value-entry popup. The rules live here and
// in graphics_window.cpp; the native window lives in graphics_window_win32.cpp
// (Windows) or graphics_window_x11.cpp (an X11 child of a Linux host's window).
//
// Threads, the same on both window systems. All of the window's work (input,
// ticks, painting, opening and closing) runs in turns, one at a time, under
// the window's own lock, never under the instance lock:
//  - on the host's thread: Windows' window procedure (the window belongs to
//    the host's interface thread), effEditIdle, effEditOpen and effEditClose;
//  - on the X11 window's own thread, for hosts that call effEditIdle seldom or
//    never; that thread only tries the window's lock and never waits on it.
// Parameter changes take the instance lock only while they change the state.
// The host's edit calls (BeginEdit, Automate, EndEdit) wait until the turn
// ends and are made with no lock held: on the host's thread, or on the
// window's own thread only while the host sends no effEditIdle (otherwise its
// next effEditIdle makes them). Values the host sets reach the controls
// through their shared values, so painting needs no lock the audio thread takes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/plug_mutex.h"
#include "graphics_raster.h"
#include "value_entry.h"

class WindowBackend;

class IGraphicsWindow : public IGraphicsRaster {
 public:
  IGraphicsWindow(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate);

  // Where a turn runs: the host's thread waits for the window's lock; the
  // window's own thread only tries it.
  enum class TurnThread { Host, Own };
  class Turn {
   public:
    Turn(IGraphicsWindow& window, TurnThread thread);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    // False when a turn on the window's own thread found the window busy: try again shortly.
    bool Entered() const { return entered_; }

   private:
    IGraphicsWindow& window_;
    TurnThread thread_;
    bool entered_;
  };

  // Closes any window (and popup) first: nothing of the editor outlives it.
  ~IGraphicsWindow() override;

  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  // The host's idle call: where the window needs the host's thread, it takes
  // its input and ticks here (no more often than the frame rate); any edit
  // calls still owed to the host are made here.
  void IdleEditorWindow() override;
  // True while the host keeps calling effEditIdle (the last call less than two periods ago).
  bool HostSendsIdle() const;
  bool HostIdledWithin(std::int64_t milliseconds) const;
  // A host that has called effEditIdle this recently gets the edit calls in its next one.
  static constexpr std::int64_t kIdleHandOverMs = 500;
  // The scale, from the first source that has one: the host's hint
  // (TakeHostScale), the user's choice (ChooseScale, for every editor in the
  // process), the system's (the DPI of the host's window where the host is
  // DPI-aware on Windows; Xft.dpi, else GDK_SCALE, on X11). A change while the
  // window is open asks the host for the new size, resizes the window and
  // paints it whole. The user's choice, being the newest word, wins over the
  // host's hint until the host sends another.
  void RefreshScale() override;
  bool TakeHostScale(float factor) override;
  void ChooseScale(std::int32_t percent) override;
  // The user's choice shared by every editor in the process; 0 for none.
  static std::int32_t UserScalePercent();
  static void SetUserScalePercent(std::int32_t percent);
  void* EditorWindowHandle() const override { return editorWindow_; }
  bool IsWindowOpen() const override { return editorWindow_ != nullptr; }
  bool PresentArea(const IRectangle& area) override;
  void ShowValueEntry(IControl* control, IParameter* parameter) override;
  void ResizeSurface(std::int32_t width, std::int32_t height) override;
  bool PaintText(const ITextStyle& style, const char* text, const IRectangle& rectangle) override;
  void HostFolder(char* out, std::size_t capacity) override;
  void PluginFolder(char* out, std::size_t capacity) override;
  void AskForFile(char* text, std::size_t capacity, std::int32_t mode, const char* folder) override;
  bool AskForColour(IColour& colour, const char* title) override;
  bool OpenLink(const char* url, const char* title, const char* confirmText, const char* failText) override;
  Bitmap* DecodeArtwork(std::int32_t resourceId, const char* name) override;

  // What the window does with its messages, in the window's pixels (mapped
  // here to the editor's own layout). Each backend decodes its native messages
  // into these, inside a turn.
  void OnTimerTick();
  void OnPaint(const IRectangle& area);
  // Shows this area of the window again from the backing bitmap.
  void OnExposed(const IRectangle& area);
  void OnMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys, bool rightButton);
  void OnMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  void OnMouseMove(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  void OnDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys& keys);
  void OnWheel(std::int32_t x, std::int32_t y, const IMouseKeys& keys, std::int32_t notches);
  // The key's virtual-key code; unmapped keys do nothing.
  void OnKeyDown(std::uint32_t virtualKey, std::int32_t x, std::int32_t y);
  // The window went without CloseEditorWindow (its host's window was destroyed first).
  void OnWindowDestroyed();

  // The popup's side: focus moving in or out, Enter (or the list's commit
  // notice), and Escape.
  void OnPopupFocus(bool gained);
  void OnPopupCommit();
  void OnPopupCancel();

  // The value-entry popup as it stands.
  bool HasValueEntry() const { return valueEntry_.IsOpen(); }
  ValueEntryState ValueEntryStatus() const { return valueEntry_.State(); }
  // True while the popup has the keyboard: the editor itself stands still.
  bool ValueEntryHoldsInput() const { return valueEntry_.HoldsInput(); }
  // The parameter the popup edits; none without a popup.
  const IParameter* ValueEntryParameter() const { return valueEntry_.Parameter(); }
  // The popup's text: what the user sees and edits. Empty without a popup.
  void ReadValueEntryText(char* out, std::size_t capacity) const;
  void WriteValueEntryText(const char* text);
  // The native popup (an edit field or a drop-down list); none without one.
  void* ValueEntryHandle() const { return popupWindow_; }

  // Editor windows open in the process, over all instances.
  static std::int32_t OpenWindowCount();
  // The timer period of an open window, in milliseconds.
  std::uint32_t TimerPeriod() const;
  // Timer ticks of open windows so far, counted by any thread.
  std::uint32_t TickCount() const { return tickCount_.load(); }

 private:
  std::int32_t ChosenScale() const;
  void ApplyScale(std::int32_t percent);
  // A point of the window in the editor's layout.
  std::int32_t Layout(std::int32_t pixel) const;
  // Reads the parameter's value as text, under the instance lock (a host thread may be setting it).
  void ParameterText(const IParameter& parameter, char* out, std::size_t capacity);
  void TearDownValueEntry();
  void CommitValueEntry();

  std::unique_ptr<WindowBackend> backend_;
  void* editorWindow_ = nullptr;
  void* popupWindow_ = nullptr;
  ValueEntry valueEntry_;
  bool releaseSwallowed_ = false;  // the next button release ends a press that cancelled the popup
  std::atomic<std::uint32_t> tickCount_{0};
  std::atomic<std::int64_t> hostIdleNs_{0};  // the host's last effEditIdle (steady clock), 0 for none yet
  std::int32_t hostScalePercent_ = 0;        // the host's hint, 0 for none
  std::int32_t systemScalePercent_ = 100;
  std::uint32_t userChoiceSeen_ = 0;  // the process-wide choice's count of changes, as last applied
  PlugMutex windowMutex_;             // held by the running turn
  std::int32_t turnDepth_ = 0;        // under windowMutex_
};
