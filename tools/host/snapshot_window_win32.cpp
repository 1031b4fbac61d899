// The host window on Win32: a top-level frame, a message loop that also
// sends effEditIdle, posted input and read-back from the screen DC (what is
// shown) and PrintWindow (what the editor holds off screen).
#include <windows.h>

#include "snapshot_window.h"

namespace {

constexpr char kFrameClass[] = "OstrabelHostFrame";

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterFrameClass() {
  // Runs once per process, however many frames are made. A failed registration makes
  // CreateWindowExA fail, and that sets error_.
  static const bool registered = [] {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProcedure;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    frameClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    frameClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    frameClass.lpszClassName = kFrameClass;
    return RegisterClassA(&frameClass) != 0;
  }();
  (void)registered;
}

// Packs client coordinates into two signed 16-bit halves, so negative points survive: (-3, 10)
// gives low word 0xFFFD and high word 0x000A.
LPARAM Point(std::int32_t x, std::int32_t y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(x)), static_cast<WORD>(static_cast<std::int16_t>(y)));
}

// Copies a device context's area into top-down 32-bit pixels.
ScreenPicture ReadBack(HDC source, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                       HWND printed) {
  ScreenPicture picture;
  // A zero or negative size gives an empty picture without touching GDI.
  if (width <= 0 || height <= 0) return picture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(source);
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Whatever was made is freed, and the result is an empty picture.
  if (!memory || !dib || !bits) {
    if (dib) DeleteObject(dib);
    if (memory) DeleteDC(memory);
    return picture;
  }
  HGDIOBJ previous = SelectObject(memory, dib);
  // With a window given, it paints its own client area into the memory DC, and source, left and
  // top are not used; otherwise the area is copied from source.
  if (printed) {
    PrintWindow(printed, memory, PW_CLIENTONLY);
  } else {
    BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
  }
  // GDI may batch drawing, so it is flushed before the DIB section's bits are read.
  GdiFlush();
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<const std::uint32_t*>(bits),
                        static_cast<const std::uint32_t*>(bits) + std::size_t(width) * std::size_t(height));
  // 32-bit BI_RGB pixels read as 0x00RRGGBB with the top byte unused, so alpha is forced to 255 to
  // match ScreenPicture.
  for (std::uint32_t& p : picture.pixels) p |= 0xFF000000u;
  // The DIB is deselected before it is deleted, and the DC's old bitmap is put back.
  SelectObject(memory, previous);
  DeleteObject(dib);
  DeleteDC(memory);
  return picture;
}

}  // namespace

// Made lazily by the first OpenEditor, so native_ stays null until then.
struct EditorHostWindow::Native {
  HWND editor = nullptr;  // the window the last open made, idled while it exists
};

EditorHostWindow::EditorHostWindow(std::int32_t x, std::int32_t y) {
  RegisterFrameClass();
  // Room for the editor inside the frame's borders and caption.
  RECT outer{0, 0, kFrameMinWidth, kFrameMinHeight};
  // Grows the client rectangle to the outer size the caption and borders need, so the client area
  // is 260 by 380.
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  frame_ = CreateWindowExA(0, kFrameClass, "Ostrabel host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  if (!frame_) error_ = "cannot create a top-level window (no display?)";
  // Lets the new window show and handle its first messages. effect_ is still null, so no idle is
  // sent.
  Pump(50);
}

EditorHostWindow::~EditorHostWindow() {
  // Cleared first, so the last Pump sends no effEditIdle to an editor during teardown.
  effect_ = nullptr;
  if (frame_) DestroyWindow(static_cast<HWND>(frame_));
  // With 0 ms the loop makes one pass, handling the messages the destruction produced.
  Pump(0);
  delete native_;
}

bool EditorHostWindow::Available() const {
  return frame_ != nullptr;
}

VstIntPtr EditorHostWindow::OpenEditor(AEffect* effect) {
  std::int32_t width = 0, height = 0;
  FrameSizeFor(effect, width, height);
  RECT outer{0, 0, width, height};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  // The frame takes its final size before effEditOpen, so the editor opens in a parent already big
  // enough.
  SetWindowPos(static_cast<HWND>(frame_), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  const VstIntPtr opened = effect->dispatcher(effect, effEditOpen, 0, 0, frame_, 0.0f);
  if (!native_) native_ = new Native;
  // Editor() is the frame's first child; a zero answer from the plug-in leaves nothing to idle.
  native_->editor = opened ? static_cast<HWND>(Editor()) : nullptr;
  effect_ = opened ? effect : nullptr;
  return opened;
}

void EditorHostWindow::CloseEditor(AEffect* effect) {
  effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
  // Idling stops only for the effect opened here.
  if (effect == effect_) effect_ = nullptr;
}

void EditorHostWindow::Pump(std::uint32_t milliseconds, EditIdle idle) {
  lastIdle_ = idle;
  constexpr DWORD kIdlePeriodMs = 20;
  const DWORD start = GetTickCount();
  // Starts one period back, so the first pass sends an idle at once.
  DWORD lastIdle = start - kIdlePeriodMs;
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // An instance destroyed with its editor open took the window along: no more idling it.
    if (effect_ && !(native_ && native_->editor && IsWindow(native_->editor))) effect_ = nullptr;
    // For example, Pump(50) with an editor open idles at about 0, 20 and 40 ms. Unsigned tick
    // subtraction stays right when GetTickCount wraps.
    if (idle == EditIdle::Sent && effect_ && GetTickCount() - lastIdle >= kIdlePeriodMs) {
      effect_->dispatcher(effect_, effEditIdle, 0, 0, nullptr, 0.0f);
      lastIdle = GetTickCount();
    }
    const DWORD elapsed = GetTickCount() - start;
    // A zero duration still handles pending messages once.
    if (elapsed >= milliseconds) break;
    DWORD wait = milliseconds - elapsed;
    // While idling, each wait is capped at one period so ticks are not late; any arriving input
    // ends the wait early.
    if (idle == EditIdle::Sent && effect_ && wait > kIdlePeriodMs) wait = kIdlePeriodMs;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
  }
}

namespace {

std::vector<EditorHostWindow::ChildWindow> ChildrenOf(HWND parent) {
  std::vector<EditorHostWindow::ChildWindow> children;
  if (!parent) return children;
  // Walks only direct children, in z order. A null parent gives an empty list, and names and
  // titles are cut to 255 characters.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[256] = {};
    char title[256] = {};
    GetClassNameA(child, className, sizeof className);
    GetWindowTextA(child, title, sizeof title);
    RECT client{};
    GetClientRect(child, &client);
    children.push_back({child, className, title, client.right - client.left, client.bottom - client.top});
  }
  return children;
}

}  // namespace

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::Children() const {
  return ChildrenOf(static_cast<HWND>(frame_));
}

void* EditorHostWindow::Editor() const {
  return frame_ ? GetWindow(static_cast<HWND>(frame_), GW_CHILD) : nullptr;
}

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::EditorChildren() const {
  return ChildrenOf(static_cast<HWND>(Editor()));
}

void EditorHostWindow::Press(MouseButton button, std::int32_t x, std::int32_t y) {
  if (button == MouseButton::Left) {
    // Posted, not sent, so the editor gets it during a later Pump; wParam carries the held button.
    PostMessageA(static_cast<HWND>(Editor()), WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  } else {
    PostMessageA(static_cast<HWND>(Editor()), WM_RBUTTONDOWN, MK_RBUTTON, Point(x, y));
  }
}

void EditorHostWindow::Release(MouseButton button, std::int32_t x, std::int32_t y) {
  // wParam 0: no button is held after the release.
  PostMessageA(static_cast<HWND>(Editor()), button == MouseButton::Left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, Point(x, y));
}

void EditorHostWindow::DragTo(std::int32_t x, std::int32_t y) {
  PostMessageA(static_cast<HWND>(Editor()), WM_MOUSEMOVE, MK_LBUTTON, Point(x, y));
}

void EditorHostWindow::DoubleClick(std::int32_t x, std::int32_t y) {
  // What a real double click delivers after the first press and release.
  PostMessageA(static_cast<HWND>(Editor()), WM_LBUTTONDBLCLK, MK_LBUTTON, Point(x, y));
  PostMessageA(static_cast<HWND>(Editor()), WM_LBUTTONUP, 0, Point(x, y));
}

void EditorHostWindow::Wheel(std::int32_t x, std::int32_t y, std::int32_t delta) {
  HWND editor = static_cast<HWND>(Editor());
  POINT screen{x, y};
  ClientToScreen(editor, &screen);
  // The delta goes in the high word and the position in screen coordinates: -120 becomes 0xFF88.
  const WPARAM wParam = static_cast<WPARAM>(static_cast<WORD>(static_cast<std::int16_t>(delta))) << 16;
  PostMessageA(editor, WM_MOUSEWHEEL, wParam, Point(screen.x, screen.y));
}

void EditorHostWindow::ReplacePopupText(const std::string& text) {
  const auto popups = EditorChildren();
  // The editor's first child is taken as the popup; WM_SETTEXT replaces the whole text
  // synchronously, and nothing happens without a popup.
  if (!popups.empty())
    SendMessageA(static_cast<HWND>(popups[0].handle), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void EditorHostWindow::PressEnterInPopup() {
  const auto popups = EditorChildren();
  if (popups.empty()) return;
  HWND field = static_cast<HWND>(popups[0].handle);
  SetFocus(field);
  // Only a key-down is posted; it reaches the field in a later Pump.
  PostMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
}

ScreenPicture EditorHostWindow::CaptureScreen(std::int32_t left, std::int32_t top, std::int32_t width,
                                              std::int32_t height) const {
  // Reads what the screen shows there, so any window covering the editor appears in the picture.
  HWND editor = static_cast<HWND>(Editor());
  if (!editor) return {};
  POINT origin{left, top};
  ClientToScreen(editor, &origin);
  HDC screen = GetDC(nullptr);
  ScreenPicture picture = ReadBack(screen, origin.x, origin.y, width, height, nullptr);
  ReleaseDC(nullptr, screen);
  return picture;
}

ScreenPicture EditorHostWindow::CaptureScreen() const {
  HWND editor = static_cast<HWND>(Editor());
  RECT client{};
  if (editor) GetClientRect(editor, &client);
  // With no editor the rectangle stays zero and ReadBack returns an empty picture.
  return CaptureScreen(0, 0, client.right, client.bottom);
}

ScreenPicture EditorHostWindow::CaptureBacking() {
  HWND editor = static_cast<HWND>(Editor());
  if (!editor) return {};
  RECT client{};
  GetClientRect(editor, &client);
  HDC screen = GetDC(nullptr);
  // The screen DC is only a template for the memory DC; PrintWindow makes the editor paint itself,
  // whatever covers it on screen.
  ScreenPicture picture = ReadBack(screen, 0, 0, client.right, client.bottom, editor);
  ReleaseDC(nullptr, screen);
  return picture;
}
