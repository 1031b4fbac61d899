// The editor window on Win32: a child of the host's window with a repaint
// timer, input routed to the surface, the backing bitmap copied to the screen,
// and the value-entry popup as a subclassed EDIT or COMBOBOX child.
#include <windows.h>

#include <cstring>
#include <mutex>

#include "core/parameter.h"
#include "editor_scale.h"
#include "graphics_window.h"
#include "window_backend.h"
#include "window_input.h"
#include "window_paths.h"

namespace {

// The class every editor window is made from; it is registered and unregistered under
// `gWindowClassLock`.
constexpr char kWindowClassName[] = "IEffectWndClass";
constexpr char kWindowTitle[] = "IEffect";
// The timer id is checked again in `WM_TIMER` and `KillTimer`, so the editor reacts only to its
// own repaint timer.
constexpr UINT_PTR kRepaintTimer = 2;
// The control id both popup kinds are created with.
constexpr int kPopupChildId = 99;

// The window class is registered while any editor window may be made; made
// and destroyed windows and the class change together under this lock.
std::mutex gWindowClassLock;

// Buttons, Shift and Control come from the message's `wParam` flags. Alt is absent from them, so
// it is read from the keyboard state, where the high bit means the key is down.
IMouseKeys MouseKeysOf(WPARAM wParam) {
  IMouseKeys keys;
  keys.L = (wParam & kMouseLeft) != 0;
  keys.R = (wParam & kMouseRight) != 0;
  keys.S = (wParam & kMouseShift) != 0;
  keys.C = (wParam & kMouseControl) != 0;
  keys.A = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return keys;
}

// The dialog and shell libraries load only when a control asks for them, so a
// host that never needs them never maps them; each loads once per process and
// stays, as the routines taken from it may be called again by any editor.
HMODULE SystemLibrary(const char* library) {
  // One cached library: the name it was asked for and the module it loaded.
  struct Loaded {
    const char* name;
    HMODULE module;
  };
  static std::mutex lock;
  static Loaded loaded[8];
  static int count = 0;
  std::lock_guard<std::mutex> guard(lock);
  // Names are compared by content, so equal strings from different callers share one load.
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(loaded[i].name, library) == 0) return loaded[i].module;
  }
  if (count == 8) return nullptr;  // a handful of names are asked for: never reached
  HMODULE module = LoadLibraryA(library);
  // A failed load is not cached, so a later request tries again.
  if (module) loaded[count++] = {library, module};
  return module;
}

// Yields null when either the library or the routine is missing; every caller checks before
// calling.
template <typename Function>
Function SystemRoutine(const char* library, const char* name) {
  HMODULE module = SystemLibrary(library);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The Win32 side of the window. It owns the popup's subclassing and font, a text font cached for
// the backing bitmap's context, and the colour dialog's custom colours. It reaches the editor only
// through `window_`.
class Win32WindowBackend : public WindowBackend {
 public:
  explicit Win32WindowBackend(IGraphicsWindow& window) : window_(window) {}
  ~Win32WindowBackend() override {
    // The backing bitmap outlives the backend: its context gets its own font back.
    const SystemBitmap* backing = window_.Backing();
    ReleaseTextFont(backing ? backing->GetDeviceContext() : nullptr);
    // Pairs with the `new[]` in `AskForColour`.
    delete[] customColours_;
  }

  void* Create(void* parent, const IRectangle& place) override;
  void Destroy() override;
  bool PlacementIn(void* newParent, IRectangle& place) const override;
  void Resize(std::int32_t width, std::int32_t height) override;
  void RepaintNow(const IRectangle& area) override;
  bool Present(const SystemBitmap& backing, const IRectangle& area) override;
  void Idle() override {}  // the window's own timer ticks
  void CaptureMouse() override { SetCapture(window()); }
  void ReleaseMouse() override { ReleaseCapture(); }
  // False with no window, even if something else holds the capture.
  bool HoldsMouse() const override { return window() && GetCapture() == window(); }
  std::int32_t SystemScalePercent(void* parent) override;
  void* OpenEditField(const PopupPlacement& placement, const char* text, std::int32_t fontPixels) override;
  void* OpenList(const PopupPlacement& placement, const IParameter& parameter, std::int32_t selection,
                 std::int32_t fontPixels) override;
  void ClosePopup() override;
  void ReadPopupText(char* out, std::size_t capacity) const override;
  void WritePopupText(const char* text, const IParameter* listParameter) override;
  bool PaintText(SystemBitmap* backing, const ITextStyle& style, const char* text,
                 const IRectangle& rectangle) override;
  void HostFolder(char* out, std::size_t capacity) override;
  void PluginFolder(char* out, std::size_t capacity) override;
  void AskForFile(char* text, std::size_t capacity, std::int32_t mode, const char* folder) override;
  bool AskForColour(IColour& colour, const char* title) override;
  bool OpenLink(const char* url, const char* title, const char* confirmText, const char* failText) override;

 private:
  static LRESULT CALLBACK EditorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT EditorMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT PopupMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window() const { return static_cast<HWND>(window_.EditorWindowHandle()); }
  HMODULE Module() const { return static_cast<HMODULE>(window_.ModuleInstance()); }
  bool RegisterWindowClass() const;
  // Takes a freshly made popup control: its messages pass through our procedure first, and it gets the popup font.
  void* AdoptPopup(HWND popup, std::int32_t fontPixels);
  void ReleaseTextFont(HDC dc);

  IGraphicsWindow& window_;
  HWND popup_ = nullptr;
  // The popup control's own procedure, which every message not consumed is passed on to.
  WNDPROC popupPreviousProcedure_ = nullptr;
  HFONT popupFont_ = nullptr;
  HFONT textFont_ = nullptr;
  // `PaintText` compares against it to decide whether the cached font can be reused.
  ITextStyle textFontStyle_;            // what the text font was made for
  HGDIOBJ textFontReplaced_ = nullptr;  // what the text font replaced in the backing's context
  // The colour last set on the backing's context. Text is painted in it until a style asks for
  // another.
  IColour textColourInUse_{255, 0, 0, 0};
  COLORREF* customColours_ = nullptr;  // the colour dialog's, made on first use
};

// Each message is a turn on the host's thread: the window belongs to the
// host's interface thread, which made it.
LRESULT CALLBACK Win32WindowBackend::EditorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // `WM_CREATE` arrives inside `CreateWindowExA` and brings the `this` that `Create` passed.
  // Storing it in the window's user data is what lets later messages find the backend, and the
  // repaint timer starts from here.
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* backend = static_cast<Win32WindowBackend*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(backend));
    SetTimer(window, kRepaintTimer, backend->window_.TimerPeriod(), nullptr);
    return 0;
  }
  // Messages before the user data is set, after `Destroy` cleared it, or for a window other than
  // the editor's current one get default handling and no turn.
  auto* backend = reinterpret_cast<Win32WindowBackend*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!backend || backend->window() != window) return DefWindowProcA(window, message, wParam, lParam);
  // Waits for the window's lock and holds it until the message is handled.
  IGraphicsWindow::Turn turn(backend->window_, IGraphicsWindow::TurnThread::Host);
  return backend->EditorMessage(window, message, wParam, lParam);
}

LRESULT Win32WindowBackend::EditorMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  IGraphicsWindow& editor = window_;
  // The last message a window receives. Reaching it here means the window was destroyed without
  // `Destroy`, which would have cleared the user data first.
  if (message == WM_NCDESTROY) {
    editor.OnWindowDestroyed();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // A choice made in the drop-down list commits it.
  if (message == WM_COMMAND && popup_ && reinterpret_cast<HWND>(lParam) == popup_ && HIWORD(wParam) == CBN_SELENDOK) {
    editor.OnPopupCommit();
    return 0;
  }
  // Decoded for every message but used only by the mouse ones.
  const WindowPoint point = PointFromLParam(lParam);
  if (editor.ValueEntryHoldsInput()) {
    // The popup works undisturbed: only a right press (which cancels it) is ours.
    if (message != WM_RBUTTONDOWN) return DefWindowProcA(window, message, wParam, lParam);
    editor.OnMouseDown(point.x, point.y, MouseKeysOf(wParam), true);
    return 0;
  }

  switch (message) {
    case WM_PAINT: {
      RECT r;
      // `FALSE` leaves the update region unerased; the whole area comes from the backing bitmap.
      if (GetUpdateRect(window, &r, FALSE)) editor.OnPaint({r.left, r.top, r.right, r.bottom});
      ValidateRect(window, nullptr);  // settled even when nothing was there to paint
      return 0;
    }
    case WM_PRINTCLIENT: {
      // Hosts and tools that capture the editor get the backing bitmap.
      const SystemBitmap* backing = editor.Backing();
      if (backing && backing->GetDeviceContext()) {
        BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, backing->GetWidth(), backing->GetHeight(),
               backing->GetDeviceContext(), 0, 0, SRCCOPY);
      }
      return 0;
    }
    // Routed to `CloseEditorWindow` instead of the default `DestroyWindow`, so the editor tears
    // the window down by its own rules.
    case WM_CLOSE:
      editor.CloseEditorWindow();
      return 0;
    // Keys carry the cursor's position in client coordinates.
    case WM_KEYDOWN: {
      POINT cursor{0, 0};
      GetCursorPos(&cursor);
      ScreenToClient(window, &cursor);
      editor.OnKeyDown(static_cast<std::uint32_t>(wParam), cursor.x, cursor.y);
      return 0;
    }
    case WM_TIMER:
      // Timers with other ids are ignored.
      if (wParam == kRepaintTimer) editor.OnTimerTick();
      return 0;
    case WM_MOUSEMOVE:
      editor.OnMouseMove(point.x, point.y, MouseKeysOf(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      editor.OnMouseDown(point.x, point.y, MouseKeysOf(wParam), false);
      return 0;
    case WM_RBUTTONDOWN:
      editor.OnMouseDown(point.x, point.y, MouseKeysOf(wParam), true);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      editor.OnMouseUp(point.x, point.y, MouseKeysOf(wParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      editor.OnDoubleClick(point.x, point.y, MouseKeysOf(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel message carries screen coordinates.
      RECT frame{};
      GetWindowRect(window, &frame);
      // Subtracts the frame's top-left corner: with `frame.left` at 300 and `point.x` at 350, the
      // editor gets x = 50.
      editor.OnWheel(point.x - frame.left, point.y - frame.top, MouseKeysOf(wParam), WheelNotches(wParam));
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The popup's messages pass through here first. The `popup_` check turns away messages to a
// control that `ClosePopup` has already given up, even while its user data still points here.
LRESULT CALLBACK Win32WindowBackend::PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* backend = reinterpret_cast<Win32WindowBackend*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!backend || backend->popup_ != window) return DefWindowProcA(window, message, wParam, lParam);
  IGraphicsWindow::Turn turn(backend->window_, IGraphicsWindow::TurnThread::Host);
  return backend->PopupMessage(window, message, wParam, lParam);
}

LRESULT Win32WindowBackend::PopupMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Saved before handling, because closing the popup during the message clears
  // `popupPreviousProcedure_`. The control's own procedure must still receive the message.
  const WNDPROC previous = popupPreviousProcedure_;
  switch (message) {
    case WM_SETFOCUS:
      window_.OnPopupFocus(true);
      break;
    case WM_KILLFOCUS:
      window_.OnPopupFocus(false);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        window_.OnPopupCommit();
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r') return 0;  // Enter commits; it puts no line break into the field
      break;
    case WM_COMMAND:
      // A command carrying notification code 1 commits, like Enter.
      if (HIWORD(wParam) == 1) {
        window_.OnPopupCommit();
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

// Sets the dialog's caption from the title passed in `lCustData`. Returning 0 leaves every message
// to the dialog's default handling.
UINT_PTR CALLBACK Win32WindowBackend::ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* request = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    if (request && request->lCustData) SetWindowTextA(dialog, reinterpret_cast<const char*>(request->lCustData));
  }
  return 0;
}

bool Win32WindowBackend::RegisterWindowClass() const {
  WNDCLASSA windowClass{};
  // `CS_DBLCLKS` is needed for `WM_LBUTTONDBLCLK` to arrive at all.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = EditorProcedure;
  windowClass.hInstance = Module();
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  windowClass.lpszClassName = kWindowClassName;
  // Another editor's registration serves this one too.
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Registration and creation share the class lock with `Destroy`. `this` goes in as the creation
// parameter that `WM_CREATE` picks up. After a failed creation the class is unregistered, which is
// refused while another editor's window stands.
void* Win32WindowBackend::Create(void* parent, const IRectangle& place) {
  std::lock_guard<std::mutex> lock(gWindowClassLock);
  if (!RegisterWindowClass()) return nullptr;
  // Children clipped: the backing bitmap never paints over an open popup.
  HWND window =
      CreateWindowExA(0, kWindowClassName, kWindowTitle, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, place.left, place.top,
                      place.Width(), place.Height(), static_cast<HWND>(parent), nullptr, Module(), this);
  if (!window) UnregisterClassA(kWindowClassName, Module());
  return window;
}

// The timer is killed and any capture released before the window goes.
void Win32WindowBackend::Destroy() {
  std::lock_guard<std::mutex> lock(gWindowClassLock);
  if (HWND window = this->window()) {
    KillTimer(window, kRepaintTimer);
    if (GetCapture() == window) ReleaseCapture();
    // Messages sent while it goes no longer reach the editor.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
  // Refused while another editor's window stands; the last one takes the class
  // with it (a window its host destroyed first could not, while it was going).
  UnregisterClassA(kWindowClassName, Module());
}

// Gives the window's rectangle relative to `newParent`'s top-left corner, both in screen
// coordinates. For example, a window at (410,220)–(810,520) in a parent at (400,200) gives
// {10,20,410,320}. It returns false when either rectangle cannot be read.
bool Win32WindowBackend::PlacementIn(void* newParent, IRectangle& place) const {
  RECT current{}, parent{};
  if (!GetWindowRect(window(), &current) || !GetWindowRect(static_cast<HWND>(newParent), &parent)) return false;
  place = {current.left - parent.left, current.top - parent.top, current.right - parent.left,
           current.bottom - parent.top};
  return true;
}

// Grows the window by the difference from its current size. Going from 400 to 500 pixels wide
// gives dw = 100.
void Win32WindowBackend::Resize(std::int32_t width, std::int32_t height) {
  HWND window = this->window();
  RECT old{};
  GetWindowRect(window, &old);
  const std::int32_t dw = width - (old.right - old.left);
  const std::int32_t dh = height - (old.bottom - old.top);
  // The window and the parents that size with it (children that tell their parents).
  HWND windows[3] = {window, nullptr, nullptr};
  // Walks up at most two parents. It stops at a window that is not a child or that does not notify
  // its parent, since those do not size with the editor.
  for (int i = 0; i < 2; ++i) {
    const LONG_PTR style = GetWindowLongPtrA(windows[i], GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrA(windows[i], GWL_EXSTYLE);
    if (!(style & WS_CHILD) || (extended & WS_EX_NOPARENTNOTIFY)) break;
    windows[i + 1] = GetParent(windows[i]);
    if (!windows[i + 1]) break;
  }
  for (HWND w : windows) {
    if (!w) break;
    RECT r{};
    GetWindowRect(w, &r);
    // Each window keeps its position and grows by the same dw and dh, so the host's frames follow
    // the editor.
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  }
  // Marks the whole window for repainting without erasing.
  InvalidateRect(window, nullptr, FALSE);
}

// `UpdateWindow` delivers `WM_PAINT` before returning, so the area is painted by the time this
// call ends.
void Win32WindowBackend::RepaintNow(const IRectangle& area) {
  const RECT r{area.left, area.top, area.right, area.bottom};
  InvalidateRect(window(), &r, FALSE);
  UpdateWindow(window());
}

// Copies only `area`, from the same coordinates in the bitmap. `BeginPaint`/`EndPaint` validate
// the update region. It returns false when the backing bitmap has no device context to copy from.
bool Win32WindowBackend::Present(const SystemBitmap& backing, const IRectangle& area) {
  if (!backing.GetDeviceContext()) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window(), &paint);
  BitBlt(dc, area.left, area.top, area.Width(), area.Height(), backing.GetDeviceContext(), area.left, area.top,
         SRCCOPY);
  EndPaint(window(), &paint);
  return true;
}

// The DPI-awareness and per-window DPI functions are looked up by name; the thread's awareness is
// preferred and the process's is the fallback.
std::int32_t Win32WindowBackend::SystemScalePercent(void* parent) {
  // The DPI functions of newer Windows, looked up here so the DLL still loads
  // on older ones and imports only what it always did.
  HMODULE user32 = GetModuleHandleA("user32.dll");
  using ThreadContext = HANDLE(WINAPI*)();
  using AwarenessOf = int(WINAPI*)(HANDLE);
  using IsAware = BOOL(WINAPI*)();
  using DpiOfWindow = UINT(WINAPI*)(HWND);
  const auto threadContext =
      reinterpret_cast<ThreadContext>(reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto awarenessOf = reinterpret_cast<AwarenessOf>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  const auto isAware = reinterpret_cast<IsAware>(reinterpret_cast<void*>(GetProcAddress(user32, "IsProcessDPIAware")));
  // A host that is not DPI-aware is scaled by Windows as a whole: the editor stays at its own size.
  if (threadContext && awarenessOf) {
    if (awarenessOf(threadContext()) == 0) return 100;  // DPI_AWARENESS_UNAWARE
  } else if (!isAware || !isAware()) {
    return 100;
  }
  UINT dpi = 0;
  const auto dpiOfWindow =
      reinterpret_cast<DpiOfWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
  if (parent && dpiOfWindow) dpi = dpiOfWindow(static_cast<HWND>(parent));
  // Used when there is no parent, no `GetDpiForWindow`, or it returned 0: the screen's vertical
  // DPI.
  if (dpi == 0) {
    HDC screen = GetDC(nullptr);
    dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
  }
  // 96 DPI counts as 100%; at 144 DPI the factor passed on is 1.5.
  return NearestScalePercent(dpi / 96.0);
}

// The user data is set before the procedure is swapped, so the first message through
// `PopupProcedure` already finds this backend. The font is made at `fontPixels` height, and
// `WM_SETFONT` with `FALSE` does not redraw.
void* Win32WindowBackend::AdoptPopup(HWND popup, std::int32_t fontPixels) {
  popup_ = popup;
  SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  popupPreviousProcedure_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PopupProcedure)));
  popupFont_ = CreateFontA(fontPixels, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SendMessageA(popup, WM_SETFONT, reinterpret_cast<WPARAM>(popupFont_), FALSE);
  return popup;
}

void* Win32WindowBackend::OpenEditField(const PopupPlacement& placement, const char* text, std::int32_t fontPixels) {
  HWND popup = CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | ES_CENTER | ES_MULTILINE, placement.x,
                               placement.y, placement.width, placement.height, window(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPopupChildId)), Module(), nullptr);
  return popup ? AdoptPopup(popup, fontPixels) : nullptr;
}

// Entries go in in display-text order, so list index i is the parameter's display index i.
void* Win32WindowBackend::OpenList(const PopupPlacement& placement, const IParameter& parameter, std::int32_t selection,
                                   std::int32_t fontPixels) {
  HWND popup = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, placement.x, placement.y,
                               placement.width, placement.height, window(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPopupChildId)), Module(), nullptr);
  if (!popup) return nullptr;
  for (std::int32_t i = 0; i < parameter.CountDisplayTexts(); ++i) {
    SendMessageA(popup, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parameter.FindDisplayText(i)));
  }
  // The selection passed in is applied as the list's current choice.
  SendMessageA(popup, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  return AdoptPopup(popup, fontPixels);
}

// `popup_` is cleared first, so messages sent while the control is destroyed are turned away by
// `PopupProcedure`. `IsWindow` covers a control that already went with its parent. The original
// procedure and empty user data are restored before destruction.
void Win32WindowBackend::ClosePopup() {
  HWND popup = popup_;
  popup_ = nullptr;
  if (IsWindow(popup)) {
    if (popupPreviousProcedure_) {
      SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(popupPreviousProcedure_));
    }
    SetWindowLongPtrA(popup, GWLP_USERDATA, 0);
    DestroyWindow(popup);
  }
  popupPreviousProcedure_ = nullptr;
  // The font goes after the field that used it.
  if (popupFont_) DeleteObject(popupFont_);
  popupFont_ = nullptr;
}

// Leaves `out` untouched without a popup. `WM_GETTEXT` copies at most `capacity` less one
// characters.
void Win32WindowBackend::ReadPopupText(char* out, std::size_t capacity) const {
  if (!popup_) return;
  SendMessageA(popup_, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(out));
  out[capacity - 1] = '\0';
}

void Win32WindowBackend::WritePopupText(const char* text, const IParameter* listParameter) {
  if (!popup_) return;
  if (listParameter) {
    // A list has no free text: its selection follows the value.
    SendMessageA(popup_, CB_SETCURSEL, static_cast<WPARAM>(DropDownSelection(*listParameter, text)), 0);
    return;
  }
  SendMessageA(popup_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The replaced font goes back into the context before the cached one is deleted, because GDI
// objects should not be deleted while selected. Without a context, the font is deleted all the
// same.
void Win32WindowBackend::ReleaseTextFont(HDC dc) {
  if (!textFont_) return;
  if (dc && textFontReplaced_) SelectObject(dc, textFontReplaced_);
  DeleteObject(textFont_);
  textFont_ = nullptr;
  textFontReplaced_ = nullptr;
}

// The font is cached by size, orientation, style and name. Colour is compared separately, so a
// colour change alone keeps the font. Orientation is in degrees while `CreateFontA` takes tenths:
// 90 becomes 900. Style 1 gives weight 700, style 2 italic, and alignment 1 centres while 2
// right-aligns. A null text counts as drawn, and the result is whether `DrawTextA` succeeded.
bool Win32WindowBackend::PaintText(SystemBitmap* backing, const ITextStyle& style, const char* text,
                                   const IRectangle& rectangle) {
  if (!text) return true;
  HDC dc = backing ? backing->GetDeviceContext() : nullptr;
  if (!dc) return false;
  // A font made for another style gives way to one made for this style.
  const ITextStyle& made = textFontStyle_;
  if (textFont_ && (made.size != style.size || made.orientation != style.orientation || made.style != style.style ||
                    std::strcmp(made.fontName, style.fontName) != 0)) {
    ReleaseTextFont(dc);
  }
  const bool fontJustMade = !textFont_;
  if (fontJustMade) {
    textFontStyle_ = style;
    textFont_ = CreateFontA(style.size, 0, style.orientation * 10, style.orientation * 10, style.style == 1 ? 700 : 0,
                            style.style == 2, 0, 0, 0, 0, 0, 0, 0, style.fontName);
    textFontReplaced_ = SelectObject(dc, textFont_);
    // Transparent background mode, so only the glyphs land on the bitmap.
    SetBkMode(dc, TRANSPARENT);
  }
  if (fontJustMade || !(style.colour == textColourInUse_)) {
    SetTextColor(dc, RGB(style.colour.R, style.colour.G, style.colour.B));
    textColourInUse_ = style.colour;
  }
  UINT format = DT_LEFT | DT_NOCLIP;
  if (style.alignment == 1) format = DT_CENTER | DT_NOCLIP;
  if (style.alignment == 2) format = DT_RIGHT | DT_NOCLIP;
  RECT r{rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
  return DrawTextA(dc, text, static_cast<int>(std::strlen(text)), &r, format) != 0;
}

// A null module gives the running executable's path, which is cut to its folder.
void Win32WindowBackend::HostFolder(char* out, std::size_t capacity) {
  char path[256] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  FolderOfModulePath(path, out, capacity);
}

void Win32WindowBackend::PluginFolder(char* out, std::size_t capacity) {
  char path[256] = {};
  GetModuleFileNameA(Module(), path, sizeof path);
  FolderOfModulePath(path, out, capacity);
}

// The dialog starts in the given folder, else the host's folder. Mode 1 saves with an overwrite
// prompt, and any other mode opens an existing file. `text` is left as it was when the dialog is
// cancelled or unavailable.
void Win32WindowBackend::AskForFile(char* text, std::size_t capacity, std::int32_t mode, const char* folder) {
  if (!window()) return;
  char initialFolder[256] = {};
  if (folder && folder[0]) {
    std::strncpy(initialFolder, folder, sizeof initialFolder - 1);
  } else {
    HostFolder(initialFolder, sizeof initialFolder);
  }
  char file[256] = {};
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = window();
  request.lpstrFile = file;
  // One less than the buffer, which keeps the path terminated.
  request.nMaxFile = 255;
  request.lpstrInitialDir = initialFolder;
  using Dialog = BOOL(WINAPI*)(OPENFILENAMEA*);
  Dialog dialog;
  if (mode == 1) {
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    dialog = SystemRoutine<Dialog>("comdlg32.dll", "GetSaveFileNameA");
  } else {
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    dialog = SystemRoutine<Dialog>("comdlg32.dll", "GetOpenFileNameA");
  }
  if (dialog && dialog(&request)) {
    std::strncpy(text, file, capacity - 1);
    text[capacity - 1] = '\0';
  }
}

// The custom colours live as long as the backend, so choices persist between dialogs. The dialog
// opens on the current colour and gets its title through the hook. On cancel, `colour` is
// unchanged and the result is false.
bool Win32WindowBackend::AskForColour(IColour& colour, const char* title) {
  if (!window()) return false;
  if (!customColours_) customColours_ = new COLORREF[16]();
  CHOOSECOLORA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = window();
  request.rgbResult = RGB(colour.R, colour.G, colour.B);
  request.lpCustColors = customColours_;
  request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  request.lCustData = reinterpret_cast<LPARAM>(title);
  request.lpfnHook = ColourDialogHook;
  using Dialog = BOOL(WINAPI*)(CHOOSECOLORA*);
  const auto dialog = SystemRoutine<Dialog>("comdlg32.dll", "ChooseColorA");
  if (!dialog || !dialog(&request)) return false;
  colour.R = GetRValue(request.rgbResult);
  colour.G = GetGValue(request.rgbResult);
  colour.B = GetBValue(request.rgbResult);
  return true;
}

// Declining the confirmation returns false without the failure message. Otherwise the link opens
// only if a connection is reported and `ShellExecuteA` returns above 32, its success threshold.
// Any other outcome shows `failText` when given.
bool Win32WindowBackend::OpenLink(const char* url, const char* title, const char* confirmText, const char* failText) {
  HWND owner = window();
  if (confirmText && MessageBoxA(owner, confirmText, title, MB_YESNO) != IDYES) return false;
  using Connected = BOOL(WINAPI*)(DWORD*, DWORD);
  using Shell = HINSTANCE(WINAPI*)(HWND, const char*, const char*, const char*, const char*, INT);
  const auto connected = SystemRoutine<Connected>("wininet.dll", "InternetGetConnectedState");
  const auto shell = SystemRoutine<Shell>("shell32.dll", "ShellExecuteA");
  DWORD flags = 0;
  if (connected && shell && connected(&flags, 0) &&
      reinterpret_cast<INT_PTR>(shell(owner, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32) {
    return true;
  }
  if (failText) MessageBoxA(owner, failText, title, MB_OK);
  return false;
}

}  // namespace

// The backend `IGraphicsWindow` uses on Windows.
std::unique_ptr<WindowBackend> MakeWindowBackend(IGraphicsWindow& window) {
  return std::make_unique<Win32WindowBackend>(window);
}
