// The editor window on Win32: a child of the host's window with a repaint
// timer, input routed to the surface, the backing bitmap copied to the screen,
// and the value-entry popup as a subclassed EDIT or COMBOBOX child.
#include <windows.h>

#include <cstring>
#include <mutex>

#include "core/parameter.h"
#include "graphics_window.h"
#include "window_input.h"
#include "window_paths.h"

namespace {

constexpr char kWindowClassName[] = "IEffectWndClass";
constexpr UINT_PTR kRepaintTimer = 2;
constexpr int kPopupChildId = 99;

IMouseKeys MouseKeysOf(WPARAM wParam) {
  IMouseKeys keys;
  keys.L = (wParam & kMouseLeft) != 0;
  keys.R = (wParam & kMouseRight) != 0;
  keys.S = (wParam & kMouseShift) != 0;
  keys.C = (wParam & kMouseControl) != 0;
  keys.A = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return keys;
}

}  // namespace

struct NativeWindowState {
  WNDPROC popupPreviousProcedure = nullptr;
  HFONT popupFont = nullptr;
  bool popupIsList = false;
  HFONT textFont = nullptr;
  ITextStyle textFontStyle;            // what the text font was made for
  HGDIOBJ textFontReplaced = nullptr;  // what the text font replaced in the backing's context
  COLORREF* customColours = nullptr;   // the colour dialog's, made on first use
};

struct NativeWindowProcedures {
  static LRESULT CALLBACK Editor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Popup(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT EditorMessage(IGraphicsWindow* editor, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT PopupMessage(IGraphicsWindow* editor, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Each message is a turn on the host's thread: the window belongs to the
// host's interface thread, which made it.
LRESULT CALLBACK NativeWindowProcedures::Editor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* editor = static_cast<IGraphicsWindow*>(create->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
    SetTimer(window, kRepaintTimer, editor->TimerPeriod(), nullptr);
    return 0;
  }
  auto* editor = reinterpret_cast<IGraphicsWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!editor || editor->editorWindow_ != window) return DefWindowProcA(window, message, wParam, lParam);
  IGraphicsWindow::Turn turn(*editor, IGraphicsWindow::TurnThread::Host);
  return EditorMessage(editor, window, message, wParam, lParam);
}

LRESULT NativeWindowProcedures::EditorMessage(IGraphicsWindow* editor, HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    editor->ForgetDestroyedWindow();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // A choice made in the drop-down list commits it.
  if (message == WM_COMMAND && editor->popupWindow_ && reinterpret_cast<HWND>(lParam) == editor->popupWindow_ &&
      HIWORD(wParam) == CBN_SELENDOK) {
    editor->OnPopupCommit();
    return 0;
  }
  const WindowPoint point = PointFromLParam(lParam);
  if (editor->valueEntry_.HoldsInput()) {
    // The popup works undisturbed: only a right press (which cancels it) is ours.
    if (message != WM_RBUTTONDOWN) return DefWindowProcA(window, message, wParam, lParam);
    editor->OnMouseDown(point.x, point.y, MouseKeysOf(wParam), true);
    return 0;
  }

  switch (message) {
    case WM_PAINT: {
      RECT r;
      if (GetUpdateRect(window, &r, FALSE)) editor->OnPaint({r.left, r.top, r.right, r.bottom});
      ValidateRect(window, nullptr);  // settled even when nothing was there to paint
      return 0;
    }
    case WM_PRINTCLIENT: {
      // Hosts and tools that capture the editor get the backing bitmap.
      const SystemBitmap* backing = editor->Backing();
      if (backing && backing->GetDeviceContext()) {
        BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, backing->GetWidth(), backing->GetHeight(),
               backing->GetDeviceContext(), 0, 0, SRCCOPY);
      }
      return 0;
    }
    case WM_CLOSE:
      editor->CloseEditorWindow();
      return 0;
    case WM_KEYDOWN: {
      POINT cursor{0, 0};
      GetCursorPos(&cursor);
      ScreenToClient(window, &cursor);
      editor->OnKeyDown(static_cast<std::uint32_t>(wParam), cursor.x, cursor.y);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepaintTimer) editor->OnTimerTick();
      return 0;
    case WM_MOUSEMOVE:
      editor->OnMouseMove(point.x, point.y, MouseKeysOf(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      editor->OnMouseDown(point.x, point.y, MouseKeysOf(wParam), false);
      return 0;
    case WM_RBUTTONDOWN:
      editor->OnMouseDown(point.x, point.y, MouseKeysOf(wParam), true);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      editor->OnMouseUp(point.x, point.y, MouseKeysOf(wParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      editor->OnDoubleClick(point.x, point.y, MouseKeysOf(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel message carries screen coordinates.
      RECT frame{};
      GetWindowRect(window, &frame);
      editor->OnWheel(point.x - frame.left, point.y - frame.top, MouseKeysOf(wParam), WheelNotches(wParam));
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK NativeWindowProcedures::Popup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* editor = reinterpret_cast<IGraphicsWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!editor || editor->popupWindow_ != window) return DefWindowProcA(window, message, wParam, lParam);
  IGraphicsWindow::Turn turn(*editor, IGraphicsWindow::TurnThread::Host);
  return PopupMessage(editor, window, message, wParam, lParam);
}

LRESULT NativeWindowProcedures::PopupMessage(IGraphicsWindow* editor, HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  const WNDPROC previous = editor->native_->popupPreviousProcedure;
  switch (message) {
    case WM_SETFOCUS:
      editor->OnPopupFocus(true);
      break;
    case WM_KILLFOCUS:
      editor->OnPopupFocus(false);
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        editor->OnPopupCommit();
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r') return 0;  // Enter commits; it puts no line break into the field
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 1) {
        editor->OnPopupCommit();
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

UINT_PTR CALLBACK NativeWindowProcedures::ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* request = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    if (request && request->lCustData) SetWindowTextA(dialog, reinterpret_cast<const char*>(request->lCustData));
  }
  return 0;
}

IGraphicsWindow::IGraphicsWindow(IEffectBase* plug, std::int32_t width, std::int32_t height, std::int32_t frameRate)
    : IGraphicsRaster(plug, width, height, frameRate), native_(new NativeWindowState) {}

IGraphicsWindow::~IGraphicsWindow() {
  CloseEditorWindow();
  ReleaseTextFont();
  delete[] native_->customColours;
  delete native_;
}

void IGraphicsWindow::ServiceNativeWindow() {}  // the window's own timer ticks

bool IGraphicsWindow::IsEditorOffered() const {
  return IGraphicsRaster::IsEditorOffered();
}

bool IGraphicsWindow::RegisterWindowClass(ModuleHandle module) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = NativeWindowProcedures::Editor;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  windowClass.lpszClassName = kWindowClassName;
  // A registration left by a window its host destroyed under us is still ours.
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void IGraphicsWindow::UnregisterWindowClass(ModuleHandle module) {
  UnregisterClassA(kWindowClassName, module);
}

bool IGraphicsWindow::CreateNativeWindow(void* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height) {
  // Children clipped: the backing bitmap never paints over an open popup.
  HWND window = CreateWindowExA(0, kWindowClassName, "IEffect", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width,
                                height, static_cast<HWND>(parent), nullptr, moduleInstance_, this);
  editorWindow_ = window;
  return window != nullptr;
}

void IGraphicsWindow::DestroyNativeWindow() {
  HWND window = static_cast<HWND>(editorWindow_);
  KillTimer(window, kRepaintTimer);
  if (GetCapture() == window) ReleaseCapture();
  // Messages sent while it goes no longer reach this object.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void IGraphicsWindow::NativeWindowPlacement(void* newParent, std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                            std::int32_t& height) const {
  RECT current{}, parent{};
  GetWindowRect(static_cast<HWND>(editorWindow_), &current);
  GetWindowRect(static_cast<HWND>(newParent), &parent);
  x = current.left - parent.left;
  y = current.top - parent.top;
  width = current.right - current.left;
  height = current.bottom - current.top;
}

void IGraphicsWindow::GrowNativeWindows(std::int32_t dw, std::int32_t dh) {
  HWND window = static_cast<HWND>(editorWindow_);
  RECT old{};
  GetWindowRect(window, &old);
  HWND windows[3] = {window, nullptr, nullptr};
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
    SetWindowPos(w, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  }
  const RECT oldSize{0, 0, old.right - old.left, old.bottom - old.top};
  InvalidateRect(window, &oldSize, FALSE);
}

void IGraphicsWindow::RepaintNow(const IRectangle& area) {
  HWND window = static_cast<HWND>(editorWindow_);
  const RECT r{area.left, area.top, area.right, area.bottom};
  InvalidateRect(window, &r, FALSE);
  UpdateWindow(window);
}

bool IGraphicsWindow::PresentArea(const IRectangle& area) {
  const SystemBitmap* backing = Backing();
  if (!editorWindow_ || !backing || !backing->GetDeviceContext()) return false;
  HWND window = static_cast<HWND>(editorWindow_);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  BitBlt(dc, area.left, area.top, area.Width(), area.Height(), backing->GetDeviceContext(), area.left, area.top,
         SRCCOPY);
  EndPaint(window, &paint);
  return true;
}

void IGraphicsWindow::CaptureMouse() {
  SetCapture(static_cast<HWND>(editorWindow_));
}

void IGraphicsWindow::ReleaseMouse() {
  ReleaseCapture();
}

bool IGraphicsWindow::HoldsMouse() const {
  return editorWindow_ && GetCapture() == static_cast<HWND>(editorWindow_);
}

namespace {

HFONT MakePopupFont() {
  return CreateFontA(14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
}

}  // namespace

// Takes a freshly made popup control as the window's popup: its messages pass
// through our procedure first, and it gets the popup font.
void IGraphicsWindow::AdoptPopup(void* control, bool isList) {
  HWND popup = static_cast<HWND>(control);
  popupWindow_ = popup;
  native_->popupIsList = isList;
  SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  native_->popupPreviousProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NativeWindowProcedures::Popup)));
  native_->popupFont = MakePopupFont();
  SendMessageA(popup, WM_SETFONT, reinterpret_cast<WPARAM>(native_->popupFont), FALSE);
}

bool IGraphicsWindow::CreateEditField(const PopupPlacement& placement, const char* text) {
  HWND popup = CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | ES_CENTER | ES_MULTILINE, placement.x,
                               placement.y, placement.width, placement.height, static_cast<HWND>(editorWindow_),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPopupChildId)), moduleInstance_, nullptr);
  if (!popup) return false;
  AdoptPopup(popup, false);
  return true;
}

bool IGraphicsWindow::CreateDropDownList(const PopupPlacement& placement, const IParameter& parameter,
                                         std::int32_t selection) {
  HWND popup = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, placement.x, placement.y,
                               placement.width, placement.height, static_cast<HWND>(editorWindow_),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPopupChildId)), moduleInstance_, nullptr);
  if (!popup) return false;
  for (std::int32_t i = 0; i < parameter.CountDisplayTexts(); ++i) {
    SendMessageA(popup, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parameter.FindDisplayText(i)));
  }
  SendMessageA(popup, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  AdoptPopup(popup, true);
  return true;
}

void IGraphicsWindow::DestroyPopup() {
  HWND popup = static_cast<HWND>(popupWindow_);
  if (IsWindow(popup)) {
    if (native_->popupPreviousProcedure) {
      SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(native_->popupPreviousProcedure));
    }
    SetWindowLongPtrA(popup, GWLP_USERDATA, 0);
    DestroyWindow(popup);
  }
  native_->popupPreviousProcedure = nullptr;
  // The font goes after the field that used it.
  if (native_->popupFont) DeleteObject(native_->popupFont);
  native_->popupFont = nullptr;
}

void IGraphicsWindow::ReadValueEntryText(char* out, std::size_t capacity) const {
  if (capacity == 0) return;
  out[0] = '\0';
  if (!popupWindow_) return;
  SendMessageA(static_cast<HWND>(popupWindow_), WM_GETTEXT, static_cast<WPARAM>(capacity),
               reinterpret_cast<LPARAM>(out));
  out[capacity - 1] = '\0';
}

void IGraphicsWindow::WriteValueEntryText(const char* text) {
  if (!popupWindow_ || !text) return;
  HWND popup = static_cast<HWND>(popupWindow_);
  if (native_->popupIsList) {
    // A list has no free text: its selection follows the value.
    const IParameter* parameter = valueEntry_.Parameter();
    if (parameter) SendMessageA(popup, CB_SETCURSEL, static_cast<WPARAM>(DropDownSelection(*parameter, text)), 0);
    return;
  }
  SendMessageA(popup, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void IGraphicsWindow::ReleaseTextFont() {
  if (!native_->textFont) return;
  const SystemBitmap* backing = Backing();
  if (backing && backing->GetDeviceContext() && native_->textFontReplaced) {
    SelectObject(backing->GetDeviceContext(), native_->textFontReplaced);
  }
  DeleteObject(native_->textFont);
  native_->textFont = nullptr;
  native_->textFontReplaced = nullptr;
  textFontMade_ = false;
}

bool IGraphicsWindow::PaintText(const ITextStyle& style, const char* text, const IRectangle& rectangle) {
  if (!text) return true;
  const SystemBitmap* backing = Backing();
  HDC dc = backing ? backing->GetDeviceContext() : nullptr;
  if (!dc) return false;
  // A font made for another style gives way to one made for this style.
  const ITextStyle& made = native_->textFontStyle;
  if (textFontMade_ && (made.size != style.size || made.orientation != style.orientation || made.style != style.style ||
                        std::strcmp(made.fontName, style.fontName) != 0)) {
    ReleaseTextFont();
  }
  const bool fontJustMade = !textFontMade_;
  if (fontJustMade) {
    native_->textFontStyle = style;
    native_->textFont = CreateFontA(style.size, 0, style.orientation * 10, style.orientation * 10,
                                    style.style == 1 ? 700 : 0, style.style == 2, 0, 0, 0, 0, 0, 0, 0, style.fontName);
    native_->textFontReplaced = SelectObject(dc, native_->textFont);
    SetBkMode(dc, TRANSPARENT);
    textFontMade_ = true;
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

void IGraphicsWindow::HostFolder(char* out, std::size_t capacity) {
  char path[256] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  FolderOfModulePath(path, out, capacity);
}

void IGraphicsWindow::PluginFolder(char* out, std::size_t capacity) {
  char path[256] = {};
  GetModuleFileNameA(moduleInstance_, path, sizeof path);
  FolderOfModulePath(path, out, capacity);
}

namespace {

// The dialog and shell libraries load only when a control asks for them, so a
// host that never needs them never maps them; each loads once per process and
// stays, as the routines taken from it may be called again by any editor.
HMODULE SystemLibrary(const char* library) {
  struct Loaded {
    const char* name;
    HMODULE module;
  };
  static std::mutex lock;
  static Loaded loaded[8];
  static int count = 0;
  std::lock_guard<std::mutex> guard(lock);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(loaded[i].name, library) == 0) return loaded[i].module;
  }
  HMODULE module = LoadLibraryA(library);
  if (!module) return nullptr;
  if (count == 8) {
    FreeLibrary(module);  // the names are the few below: never reached
    return nullptr;
  }
  loaded[count++] = {library, module};
  return module;
}

template <typename Function>
Function SystemRoutine(const char* library, const char* name) {
  HMODULE module = SystemLibrary(library);
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

void IGraphicsWindow::AskForFile(char* text, std::size_t capacity, std::int32_t mode, const char* folder) {
  if (capacity == 0) return;
  text[0] = '\0';
  if (!editorWindow_) return;
  char initialFolder[256] = {};
  if (folder && folder[0]) {
    std::strncpy(initialFolder, folder, sizeof initialFolder - 1);
  } else {
    HostFolder(initialFolder, sizeof initialFolder);
  }
  char file[256] = {};
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = static_cast<HWND>(editorWindow_);
  request.lpstrFile = file;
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

bool IGraphicsWindow::AskForColour(IColour& colour, const char* title) {
  if (!editorWindow_) return false;
  if (!native_->customColours) native_->customColours = new COLORREF[16]();
  CHOOSECOLORA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = static_cast<HWND>(editorWindow_);
  request.rgbResult = RGB(colour.R, colour.G, colour.B);
  request.lpCustColors = native_->customColours;
  request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  request.lCustData = reinterpret_cast<LPARAM>(title);
  request.lpfnHook = NativeWindowProcedures::ColourDialogHook;
  using Dialog = BOOL(WINAPI*)(CHOOSECOLORA*);
  const auto dialog = SystemRoutine<Dialog>("comdlg32.dll", "ChooseColorA");
  if (!dialog || !dialog(&request)) return false;
  colour.R = GetRValue(request.rgbResult);
  colour.G = GetGValue(request.rgbResult);
  colour.B = GetBValue(request.rgbResult);
  return true;
}

bool IGraphicsWindow::OpenLink(const char* url, const char* title, const char* confirmText, const char* failText) {
  HWND owner = static_cast<HWND>(editorWindow_);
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
