#include "x11_child_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <new>
#include <vector>

#include "bitmap.h"

struct X11ChildWindow::State {
  Display* display = nullptr;
  Window window = 0;
  bool destroyed = false;  // the parent's destruction took the window along
  std::int32_t width = 0;
  std::int32_t height = 0;
  XImage* image = nullptr;         // window-sized, over scratch
  std::vector<PixelWord> scratch;  // the image's pixels, made once at opening
  bool directPixels = false;       // the visual stores 0x00RRGGBB words as our pixels are
};

namespace {

constexpr long kEventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;

}  // namespace

X11ChildWindow::~X11ChildWindow() {
  Close();
}

bool X11ChildWindow::Open(std::uintptr_t parent, std::int32_t width, std::int32_t height) {
  Close();
  if (parent == 0 || width <= 0 || height <= 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);

  auto* state = new (std::nothrow) State;
  if (!state) {
    XCloseDisplay(display);
    return false;
  }
  state->display = display;
  state->width = width;
  state->height = height;
  state->scratch.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  state->image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                              reinterpret_cast<char*>(state->scratch.data()), static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 32, width * 4);
  state->directPixels = state->image && state->image->bits_per_pixel == 32 && state->image->byte_order == LSBFirst &&
                        state->image->red_mask == 0xFF0000 && state->image->green_mask == 0x00FF00 &&
                        state->image->blue_mask == 0x0000FF;

  XSetWindowAttributes attributes{};
  attributes.event_mask = kEventMask;
  attributes.background_pixmap = None;  // exposures are painted from the bitmap, not cleared first
  state->window = XCreateWindow(display, static_cast<Window>(parent), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWEventMask | CWBackPixmap, &attributes);
  if (!state->image || !state->window) {
    state_ = state;
    Close();
    return false;
  }
  XMapWindow(display, state->window);
  XSync(display, False);
  state_ = state;
  return true;
}

void X11ChildWindow::Close() {
  if (!state_) return;
  State* state = state_;
  state_ = nullptr;
  if (state->image) {
    state->image->data = nullptr;  // the scratch vector owns the pixels
    XDestroyImage(state->image);
  }
  if (state->window && !state->destroyed) XDestroyWindow(state->display, state->window);
  XCloseDisplay(state->display);  // flushes the destruction
  delete state;
}

std::uintptr_t X11ChildWindow::Handle() const {
  return state_ ? static_cast<std::uintptr_t>(state_->window) : 0;
}

int X11ChildWindow::ConnectionDescriptor() const {
  return state_ ? ConnectionNumber(state_->display) : -1;
}

bool X11ChildWindow::Present(const Bitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height) {
  if (!state_ || state_->destroyed || !bitmap.GetPixels()) return false;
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
  XPutImage(state_->display, state_->window, DefaultGC(state_->display, DefaultScreen(state_->display)), image, left,
            top, left, top, static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
  XFlush(state_->display);
  return true;
}

bool X11ChildWindow::NextEvent(X11WindowEvent* event) {
  if (!state_ || !event) return false;
  XEvent e;
  while (XCheckWindowEvent(state_->display, state_->window, kEventMask, &e)) {
    *event = X11WindowEvent{};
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
        // A child window gets keys only with the focus; a click gives it, as in any toolkit.
        if (e.type == ButtonPress) XSetInputFocus(state_->display, state_->window, RevertToParent, e.xbutton.time);
        return true;
      case MotionNotify:
        event->type = X11WindowEvent::Type::Motion;
        event->x = e.xmotion.x;
        event->y = e.xmotion.y;
        event->state = e.xmotion.state;
        event->timeMs = static_cast<std::uint32_t>(e.xmotion.time);
        return true;
      case KeyPress:
        event->type = X11WindowEvent::Type::Key;
        event->x = e.xkey.x;
        event->y = e.xkey.y;
        event->state = e.xkey.state;
        event->keysym = static_cast<std::uint32_t>(XLookupKeysym(&e.xkey, 0));
        event->timeMs = static_cast<std::uint32_t>(e.xkey.time);
        return true;
      case DestroyNotify:
        state_->destroyed = true;
        event->type = X11WindowEvent::Type::Destroyed;
        return true;
      default:
        break;  // map, configure and the like: nothing for the editor
    }
  }
  return false;
}
