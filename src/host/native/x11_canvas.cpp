// An X11 window's pixels in a MIT-SHM image of our own, on an X connection of our own. SDL's
// window surface puts its image and then waits for a round trip on every update, which puts
// the machine's thread to sleep once a frame; here the puts are sent and the thread goes on.
// The server's note that it has read the image (a completion event, asked of the last put of
// each update) is taken only before the next update writes into the segment. The connection is
// ours so that SDL, which pumps its own, never takes those notes.
//
// Rows that repeat the row above them are copied by the server within the window, from the
// row it was given just before: never from the segment, which holds stale rows there. A copy
// within a window reads what the window shows, so it is made only while the window is wholly
// seen (as the server's visibility events tell; a composited window always is) and its top is
// on the screen.
//
// The first image is made at the size the window shows at, before it shows, and its pages are
// given their memory meanwhile on a thread of its own: a page's first touch costs more than
// writing it, and at 3840 x 2160 those touches take some 30 ms, which the window's showing
// (the window manager's work) then hides. A new image is black (a new segment is all zeros),
// so the black is put as it is, while its pages are still being given: the server reads them
// meanwhile.
#include <SDL_syswm.h>

#include <algorithm>
#include <future>
#include <memory>
#include <system_error>
#include <utility>

#include "host/native/window_canvas.h"
#include "host/native/x11_errors.h"
#include "host/native/x11_shared_image.h"

namespace {

struct DisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using XConnection = std::unique_ptr<Display, DisplayClose>;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

class X11Canvas final : public WindowCanvas {
 public:
  X11Canvas(XConnection display, SDL_Window* window, Window xid,
            const XWindowAttributes& attributes)
      : display_(std::move(display)),
        window_(window),
        xid_(xid),
        visual_(attributes.visual),
        depth_(attributes.depth),
        completion_type_(XShmGetEventBase(display_.get()) + ShmCompletion) {
    XGCValues values{};
    values.graphics_exposures = False;  // no NoExpose event after each copy
    gc_ = XCreateGC(display_.get(), xid_, GCGraphicsExposures, &values);
    // The first news comes as the window is mapped: until then it is taken to be covered.
    XSelectInput(display_.get(), xid_, VisibilityChangeMask);
  }
  ~X11Canvas() override {
    if (touching_.valid()) touching_.wait();
    surface_.reset();
    image_.reset();  // detached before the connection closes
    XFreeGC(display_.get(), gc_);
  }

  SDL_Surface* surface() override;
  bool copies_rows() override;
  void give(const std::vector<SDL_Rect>* parts, const std::vector<SDL_Rect>& copies) override;
  void wait_until_taken() override;
  void give_black() override;

  // The first image, of `width` x `height` pixels, its pages touched ahead; false where it
  // cannot be made.
  bool prepare(int width, int height);

 private:
  XConnection display_;
  SDL_Window* window_;
  Window xid_;
  Visual* visual_;
  int depth_;
  int completion_type_;
  GC gc_;
  std::unique_ptr<SharedImage> image_;
  std::unique_ptr<SDL_Surface, SurfaceFree> surface_;  // over the image's pixels
  bool awaiting_completion_ = false;
  bool unobscured_ = false;  // as the last visibility event said
  std::future<void> touching_;  // the first image's pages, until surface() takes it
  bool untouched_ = false;  // the image's pixels are still the new segment's zeros

  bool make_image(int width, int height);
};

bool X11Canvas::prepare(int width, int height) {
  if (!make_image(width, height)) return false;
  try {
    touching_ = std::async(std::launch::async, [image = image_.get()] { image->take_pages(); });
  } catch (const std::system_error&) {
    // No thread: the first writes take the pages.
  }
  return true;
}

SDL_Surface* X11Canvas::surface() {
  wait_until_taken();
  if (touching_.valid()) touching_.get();
  untouched_ = false;  // the caller may write into it
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (image_ && image_->image()->width == width && image_->image()->height == height)
    return surface_.get();
  return make_image(width, height) ? surface_.get() : nullptr;
}

void X11Canvas::give_black() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (untouched_ && image_->image()->width == width && image_->image()->height == height) {
    give(nullptr, {});
  } else {
    WindowCanvas::give_black();
  }
}

bool X11Canvas::make_image(int width, int height) {
  untouched_ = false;
  image_.reset();  // the old segment goes before the new one is made
  image_ = SharedImage::make(display_.get(), visual_, depth_, width, height);
  if (!image_) {
    surface_.reset();
    return false;
  }
  XImage* image = image_->image();
  // Made before the old one is freed, so that it is at another address: it keeps nothing.
  std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      image->data, width, height, 32, image->bytes_per_line, SDL_PIXELFORMAT_RGB888));
  surface_ = std::move(surface);
  untouched_ = true;
  return true;
}

// The visibility events that have come, from Xlib's queue or else the connection (one read
// that does not wait).
bool X11Canvas::copies_rows() {
  XEvent event;
  while (XCheckTypedWindowEvent(display_.get(), xid_, VisibilityNotify, &event))
    unobscured_ = event.xvisibility.state == VisibilityUnobscured;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return unobscured_ && y >= 0;
}

void X11Canvas::give(const std::vector<SDL_Rect>* parts, const std::vector<SDL_Rect>& copies) {
  if (!image_) return;
  XImage* image = image_->image();
  const auto put = [&](const SDL_Rect& part, bool last) {
    XShmPutImage(display_.get(), xid_, gc_, image, part.x, part.y, part.x, part.y,
                 static_cast<unsigned>(part.w), static_cast<unsigned>(part.h), last);
  };
  if (!parts) {
    put({0, 0, image->width, image->height}, true);
  } else if (!parts->empty()) {
    // The server carries out one client's requests in order: the last put's completion
    // means that it has read them all.
    for (size_t i = 0; i < parts->size(); ++i) put((*parts)[i], i + 1 == parts->size());
  } else {
    return;
  }
  // Each copy doubles the rows done, from the row above the band: 1, 2, 4, ... rows at once.
  for (const SDL_Rect& band : copies) {
    for (int done = 0; done < band.h;) {
      const int rows = std::min(done + 1, band.h - done);
      XCopyArea(display_.get(), xid_, xid_, gc_, band.x, band.y - 1, static_cast<unsigned>(band.w),
                static_cast<unsigned>(rows), band.x, band.y + done);
      done += rows;
    }
  }
  awaiting_completion_ = true;
  XFlush(display_.get());
}

Bool is_completion(Display*, XEvent* event, XPointer type) {
  return event->type == *reinterpret_cast<int*>(type);
}

// Xlib's queue first, then what has come on the connection, in one read that does not wait
// (a frame later the server has most often answered); only where it has not yet answered
// does it block, on the socket.
void X11Canvas::wait_until_taken() {
  if (!awaiting_completion_) return;
  XEvent event;
  const auto type = reinterpret_cast<XPointer>(&completion_type_);
  if (!XCheckIfEvent(display_.get(), &event, is_completion, type))
    XIfEvent(display_.get(), &event, is_completion, type);
  awaiting_completion_ = false;
}

// The size `window` shows at: where it is fullscreen on the desktop its display's, which it is
// given only as it shows, else its own.
void shown_size(SDL_Window* window, int& width, int& height) {
  SDL_GetWindowSize(window, &width, &height);
  SDL_Rect bounds;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
          SDL_WINDOW_FULLSCREEN_DESKTOP &&
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
    width = bounds.w;
    height = bounds.h;
  }
}

}  // namespace

std::unique_ptr<WindowCanvas> x11_canvas(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  XConnection display(XOpenDisplay(XDisplayString(info.info.x11.display)));
  if (!display || !XShmQueryExtension(display.get())) return nullptr;
  const Window xid = info.info.x11.window;
  XWindowAttributes attributes{};
  if (!x_requests_succeed(display.get(),
                          [&] { XGetWindowAttributes(display.get(), xid, &attributes); }))
    return nullptr;
  auto canvas = std::make_unique<X11Canvas>(std::move(display), window, xid, attributes);
  int width = 0, height = 0;
  shown_size(window, width, height);
  if (!canvas->prepare(width, height)) return nullptr;  // it tells whether memory is shared
  return canvas;
}
