#include "x11_child_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "bitmap.h"
#include "x11_input.h"

struct X11ChildWindow::State {
  Display* display = nullptr;
  Window window = 0;
  bool destroyed = false;  // the parent's destruction took the window along
  std::int32_t width = 0;
  std::int32_t height = 0;
  XImage* image = nullptr;         // window-sized, over scratch
  std::vector<PixelWord> scratch;  // the image's pixels, made at opening and resizing
  bool directPixels = false;       // the visual stores 0x00RRGGBB words as our pixels are
  Window field = 0;
  bool fieldFocused = false;
  XFontStruct* font = nullptr;  // the field's, loaded with the first field
  std::int32_t fontPixels = 0;  // the text height it was loaded for
  GC fieldGc = nullptr;
};

namespace {

constexpr long kEventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;
constexpr long kFieldEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | FocusChangeMask;

// X errors on our own connections. Xlib reports errors to one process-wide
// handler, which the host may use too: while any of our connections is open
// ours stands in front of it, swallows the errors of our connections (a window
// the host destroyed under us, a junk parent id) and passes on everything else.
// The handler takes no lock: Xlib may call it with its own locks held.
constexpr int kTrapSlots = 64;
std::atomic<Display*> gTrappedDisplays[kTrapSlots];
std::atomic<int> gTrappedErrors[kTrapSlots];
std::atomic<XErrorHandler> gPreviousHandler{nullptr};
std::mutex gTrapMutex;  // adopting and releasing connections
int gTrappedCount = 0;

int TrapSlotOf(Display* display) {
  for (int i = 0; i < kTrapSlots; ++i) {
    if (gTrappedDisplays[i].load() == display) return i;
  }
  return -1;
}

int TrappingHandler(Display* display, XErrorEvent* error) {
  const int slot = TrapSlotOf(display);
  if (slot >= 0) {
    gTrappedErrors[slot].fetch_add(1);
    return 0;
  }
  const XErrorHandler previous = gPreviousHandler.load();
  return previous ? previous(display, error) : 0;
}

bool AdoptDisplay(Display* display) {
  std::lock_guard<std::mutex> lock(gTrapMutex);
  for (int i = 0; i < kTrapSlots; ++i) {
    Display* expected = nullptr;
    if (gTrappedDisplays[i].load() != nullptr) continue;
    gTrappedErrors[i].store(0);
    if (!gTrappedDisplays[i].compare_exchange_strong(expected, display)) continue;
    if (gTrappedCount++ == 0) gPreviousHandler.store(XSetErrorHandler(TrappingHandler));
    return true;
  }
  return false;  // every slot taken: no window rather than an unguarded one
}

void ReleaseDisplay(Display* display) {
  std::lock_guard<std::mutex> lock(gTrapMutex);
  const int slot = TrapSlotOf(display);
  if (slot < 0) return;
  gTrappedDisplays[slot].store(nullptr);
  if (--gTrappedCount > 0) return;
  // Put back what we stood in front of, unless someone has since stood in front of us.
  const XErrorHandler current = XSetErrorHandler(gPreviousHandler.load());
  if (current != TrappingHandler) XSetErrorHandler(current);
  gPreviousHandler.store(nullptr);
}

// Errors the server has reported on the connection so far (after a round trip).
int ErrorsSoFar(Display* display) {
  XSync(display, False);
  const int slot = TrapSlotOf(display);
  return slot >= 0 ? gTrappedErrors[slot].load() : 0;
}

bool MakeImage(Display* display, X11ChildWindow::State& state, std::int32_t width, std::int32_t height) {
  const int screen = DefaultScreen(display);
  if (state.image) {
    state.image->data = nullptr;  // the scratch vector owns the pixels
    XDestroyImage(state.image);
    state.image = nullptr;
  }
  state.width = width;
  state.height = height;
  state.scratch.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  state.image =
      XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                   ZPixmap, 0, reinterpret_cast<char*>(state.scratch.data()), static_cast<unsigned>(width),
                   static_cast<unsigned>(height), 32, width * 4);
  state.directPixels = state.image && state.image->bits_per_pixel == 32 && state.image->byte_order == LSBFirst &&
                       state.image->red_mask == 0xFF0000 && state.image->green_mask == 0x00FF00 &&
                       state.image->blue_mask == 0x0000FF;
  return state.image != nullptr;
}

void SetIdentity(Display* display, Window window, const char* title, const char* className) {
  if (title) XStoreName(display, window, title);
  if (className) {
    XClassHint hint;
    hint.res_name = const_cast<char*>(className);
    hint.res_class = const_cast<char*>(className);
    XSetClassHint(display, window, &hint);
  }
}

}  // namespace

X11ChildWindow::~X11ChildWindow() {
  Close();
}

bool X11ChildWindow::Open(std::uintptr_t parent, std::int32_t width, std::int32_t height, std::int32_t x,
                          std::int32_t y, const char* title, const char* className) {
  Close();
  if (parent == 0 || width <= 0 || height <= 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  auto* state = new (std::nothrow) State;
  if (!state || !AdoptDisplay(display)) {
    delete state;
    XCloseDisplay(display);
    return false;
  }
  state->display = display;
  state_ = state;
  if (!MakeImage(display, *state, width, height)) {
    Close();
    return false;
  }
  XSetWindowAttributes attributes{};
  attributes.event_mask = kEventMask;
  attributes.background_pixmap = None;  // exposures are painted from the bitmap, not cleared first
  state->window = XCreateWindow(display, static_cast<Window>(parent), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWEventMask | CWBackPixmap, &attributes);
  SetIdentity(display, state->window, title, className);
  XMapWindow(display, state->window);
  if (ErrorsSoFar(display) > 0) {
    state->destroyed = true;  // never made: nothing to destroy
    Close();
    return false;
  }
  return true;
}

void X11ChildWindow::Close() {
  if (!state_) return;
  State* state = state_;
  state_ = nullptr;
  if (state->image) {
    state->image->data = nullptr;
    XDestroyImage(state->image);
  }
  if (state->fieldGc) XFreeGC(state->display, state->fieldGc);
  if (state->font) XFreeFont(state->display, state->font);
  if (state->window && !state->destroyed) XDestroyWindow(state->display, state->window);
  XSync(state->display, False);  // its errors still caught
  ReleaseDisplay(state->display);
  XCloseDisplay(state->display);
  delete state;
}

std::uintptr_t X11ChildWindow::Handle() const {
  return state_ ? static_cast<std::uintptr_t>(state_->window) : 0;
}

int X11ChildWindow::ConnectionDescriptor() const {
  return state_ ? ConnectionNumber(state_->display) : -1;
}

bool X11ChildWindow::PlacementIn(std::uintptr_t newParent, std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                 std::int32_t& height) const {
  if (!state_ || state_->destroyed || newParent == 0) return false;
  int newX = 0, newY = 0;
  Window child = 0;
  const int errors = ErrorsSoFar(state_->display);
  const bool sameScreen = XTranslateCoordinates(state_->display, state_->window, static_cast<Window>(newParent), 0, 0,
                                                &newX, &newY, &child);
  if (!sameScreen || ErrorsSoFar(state_->display) != errors) return false;
  x = newX;
  y = newY;
  width = state_->width;
  height = state_->height;
  return true;
}

bool X11ChildWindow::Resize(std::int32_t width, std::int32_t height, bool growParent) {
  if (!state_ || state_->destroyed || width <= 0 || height <= 0) return false;
  Display* display = state_->display;
  if (growParent) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, state_->window, &root, &parent, &children, &count)) {
      if (children) XFree(children);
      XWindowAttributes attributes{};
      if (parent != root && XGetWindowAttributes(display, parent, &attributes)) {
        const int w = attributes.width + width - state_->width, h = attributes.height + height - state_->height;
        if (w > 0 && h > 0) XResizeWindow(display, parent, static_cast<unsigned>(w), static_cast<unsigned>(h));
      }
    }
  }
  XResizeWindow(display, state_->window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(display);
  return MakeImage(display, *state_, width, height);
}

bool X11ChildWindow::Present(const Bitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height) {
  if (!state_ || state_->destroyed || !state_->image || !bitmap.GetPixels()) return false;
  const std::int32_t left = std::max(x, 0), top = std::max(y, 0);
  const std::int32_t right = std::min({x + width, bitmap.GetWidth(), state_->width});
  const std::int32_t bottom = std::min({y + height, bitmap.GetHeight(), state_->height});
  if (left >= right || top >= bottom) return false;

  XImage* image = state_->image;
  for (std::int32_t row = top; row < bottom; ++row) {
    const std::int32_t memoryRow = bitmap.IsBottomUp() ? bitmap.GetHeight() - 1 - row : row;
    const PixelWord* from = bitmap.GetPixels() + static_cast<std::ptrdiff_t>(memoryRow) * bitmap.GetRowStride();
    PixelWord* to = state_->scratch.data() + static_cast<std::ptrdiff_t>(row) * state_->width;
    for (std::int32_t column = left; column < right; ++column) {
      const PixelWord p = from[column] & 0x00FFFFFF;  // the window shows colour only
      if (state_->directPixels) {
        to[column] = p;
      } else {
        XPutPixel(image, column, row, p);  // rarer visuals: let Xlib pack the pixel
      }
    }
  }
  // The default context clips by children: an open field is never painted over.
  XPutImage(state_->display, state_->window, DefaultGC(state_->display, DefaultScreen(state_->display)), image, left,
            top, left, top, static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
  XFlush(state_->display);
  return true;
}

bool X11ChildWindow::NextEvent(X11WindowEvent* event) {
  if (!state_ || !event) return false;
  XEvent e;
  while (XPending(state_->display) > 0) {
    XNextEvent(state_->display, &e);
    const bool inField = state_->field != 0 && e.xany.window == state_->field;
    if (!inField && e.xany.window != state_->window) continue;  // a field already gone
    *event = X11WindowEvent{};
    event->inField = inField;
    switch (e.type) {
      case Expose:
        event->type = X11WindowEvent::Type::Exposure;
        event->x = e.xexpose.x;
        event->y = e.xexpose.y;
        event->width = e.xexpose.width;
        event->height = e.xexpose.height;
        return true;
      case ButtonPress:
      case ButtonRelease:
        event->type = e.type == ButtonPress ? X11WindowEvent::Type::Press : X11WindowEvent::Type::Release;
        event->x = e.xbutton.x;
        event->y = e.xbutton.y;
        event->button = e.xbutton.button;
        event->state = e.xbutton.state;
        event->timeMs = static_cast<std::uint32_t>(e.xbutton.time);
        // A child window gets keys only with the focus; a click gives it, as in any toolkit,
        // but a click beside a field that is being typed into leaves the field its keys.
        if (e.type == ButtonPress && (inField || !state_->fieldFocused) && e.xbutton.button <= 3) {
          XSetInputFocus(state_->display, inField ? state_->field : state_->window, RevertToParent, e.xbutton.time);
        }
        return true;
      case MotionNotify:
        event->type = X11WindowEvent::Type::Motion;
        event->x = e.xmotion.x;
        event->y = e.xmotion.y;
        event->state = e.xmotion.state;
        event->timeMs = static_cast<std::uint32_t>(e.xmotion.time);
        return true;
      case KeyPress: {
        event->type = X11WindowEvent::Type::Key;
        event->x = e.xkey.x;
        event->y = e.xkey.y;
        event->state = e.xkey.state;
        event->keysym = static_cast<std::uint32_t>(XLookupKeysym(&e.xkey, 0));
        char typed[8] = {};
        KeySym shifted = 0;
        if (XLookupString(&e.xkey, typed, sizeof typed, &shifted, nullptr) == 1) event->character = typed[0];
        event->timeMs = static_cast<std::uint32_t>(e.xkey.time);
        return true;
      }
      case FocusIn:
      case FocusOut:
        // Pointer-follows-focus notices are about other windows.
        if (!inField || e.xfocus.detail == NotifyPointer) break;
        state_->fieldFocused = e.type == FocusIn;
        event->type = e.type == FocusIn ? X11WindowEvent::Type::FocusGained : X11WindowEvent::Type::FocusLost;
        return true;
      case DestroyNotify:
        if (inField) break;
        state_->destroyed = true;
        state_->field = 0;  // went with it
        event->type = X11WindowEvent::Type::Destroyed;
        return true;
      default:
        break;  // map, configure and the like: nothing for the editor
    }
  }
  return false;
}

namespace {

// The server's bitmap fonts nearest this text height; "fixed" is the one every server has.
const char* FieldFontName(std::int32_t fontPixels) {
  if (fontPixels >= 20) return "10x20";
  if (fontPixels >= 18) return "9x18";
  return "fixed";
}

}  // namespace

bool X11ChildWindow::OpenField(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               std::int32_t fontPixels) {
  if (!state_ || state_->destroyed || width <= 0 || height <= 0) return false;
  CloseField();
  Display* display = state_->display;
  const int screen = DefaultScreen(display);
  if (state_->font && state_->fontPixels != fontPixels) {
    XFreeFont(display, state_->font);
    state_->font = nullptr;
  }
  if (!state_->font) {
    state_->font = XLoadQueryFont(display, FieldFontName(fontPixels));
    if (!state_->font) state_->font = XLoadQueryFont(display, "fixed");
    state_->fontPixels = fontPixels;
  }
  if (!state_->fieldGc) state_->fieldGc = XCreateGC(display, state_->window, 0, nullptr);
  XSetForeground(display, state_->fieldGc, BlackPixel(display, screen));
  if (state_->font) XSetFont(display, state_->fieldGc, state_->font->fid);
  // Borders count outside an X window's size: the box with its border keeps the placement's size.
  const unsigned inner = 1;
  state_->field = XCreateSimpleWindow(display, state_->window, x, y, static_cast<unsigned>(std::max(width - 2, 1)),
                                      static_cast<unsigned>(std::max(height - 2, 1)), inner,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, state_->field, kFieldEventMask);
  XMapRaised(display, state_->field);
  XFlush(display);
  return state_->field != 0;
}

void X11ChildWindow::CloseField() {
  if (!state_ || !state_->field) return;
  if (!state_->destroyed) XDestroyWindow(state_->display, state_->field);
  XFlush(state_->display);
  state_->field = 0;
  state_->fieldFocused = false;
}

std::uintptr_t X11ChildWindow::FieldHandle() const {
  return state_ ? static_cast<std::uintptr_t>(state_->field) : 0;
}

void X11ChildWindow::DrawField(const char* text, bool caret) {
  if (!state_ || !state_->field || state_->destroyed || !text) return;
  Display* display = state_->display;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, state_->field, &attributes)) return;
  XClearWindow(display, state_->field);
  const int length = static_cast<int>(std::strlen(text));
  const int textWidth = state_->font ? XTextWidth(state_->font, text, length) : 6 * length;
  const int ascent = state_->font ? state_->font->ascent : 10;
  const int descent = state_->font ? state_->font->descent : 3;
  const int left = (attributes.width - textWidth) / 2;
  const int baseline = (attributes.height + ascent - descent) / 2;
  XDrawString(display, state_->field, state_->fieldGc, left, baseline, text, length);
  if (caret) {
    XDrawLine(display, state_->field, state_->fieldGc, left + textWidth + 1, baseline - ascent, left + textWidth + 1,
              baseline + descent - 1);
  }
  XFlush(display);
}

std::int32_t X11ChildWindow::ResourceDpi() {
  // The desktop's resources as the server holds them (xrdb), read on a connection of its own.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  std::int32_t dpi = 0;
  if (const char* resources = XResourceManagerString(display)) dpi = XftDpiOf(resources);
  XCloseDisplay(display);
  return dpi;
}
