/*
 * Works on X windows at the server itself, past SDL, so that tests can check or disturb what is
 * really there. A function given an SDL window first asks SDL for its X11 handles and gives up
 * with an empty result, false or null under another video driver. Reading and painting go over
 * SDL's own connection; resizing and covering open a second one, so that the server sees another
 * client at work. Compositing lasts from composite_windows() to stop_compositing(), held by a
 * connection kept in between.
 */
#include "server_pixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

std::vector<uint32_t> pixels_at_the_server(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  // SDL reads the version before it fills the struct, so it has to be set ahead of the call; the
  // other functions here do the same.
  SDL_VERSION(&info.version);
  std::vector<uint32_t> pixels;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return pixels;
  // The rectangle must lie inside a mapped window, or the server answers with an error instead of
  // an image.
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (!image) return pixels;
  for (int y = 0; y < height; ++y) {
    // XGetPixel allows for the image's byte order and row padding. The mask drops what lies above
    // 24 bits: 0xFF123456 is stored as 0x123456.
    for (int x = 0; x < width; ++x)
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return pixels;
}

bool resize_by_another_client(SDL_Window* window, int width, int height, bool round_trip) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* other = XOpenDisplay(nullptr);
  if (!other) return false;
  XResizeWindow(other, info.info.x11.window, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XSync(other, False);  // done: the server has sent its ConfigureNotify on
  XCloseDisplay(other);
  // The ConfigureNotify went out on SDL's connection before this request's reply, so Xlib has
  // queued it by the time the reply is read. False keeps the queued events; True would discard
  // them.
  if (round_trip) XSync(info.info.x11.display, False);
  return true;
}

bool paint_at_the_server(SDL_Window* window, int x, int y, uint32_t colour) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const GC gc = XCreateGC(display, info.info.x11.window, 0, nullptr);
  XSetForeground(display, gc, colour);
  XDrawPoint(display, info.info.x11.window, gc, x, y);
  XFreeGC(display, gc);
  // Drawing requests only gather in Xlib's buffer; the round trip is what makes the pixel painted
  // on return.
  XSync(display, False);
  return true;
}

std::shared_ptr<void> cover_window(SDL_Window* window, int x, int y, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* other = XOpenDisplay(nullptr);
  if (!other) return nullptr;
  const Window root = DefaultRootWindow(other);
  int at_x = 0, at_y = 0;
  Window child;
  // The cover is a child of the root window, so its place is needed in root coordinates: with the
  // window at 100, 50, the point 10, 20 becomes 110, 70.
  XTranslateCoordinates(other, info.info.x11.window, root, x, y, &at_x, &at_y, &child);
  XSetWindowAttributes attributes{};
  // Keeps a window manager from taking over the mapping, so the cover is neither framed nor moved.
  attributes.override_redirect = True;
  attributes.background_pixel = 0x123456;
  const Window cover = XCreateWindow(
      other, root, at_x, at_y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(other, cover);
  XSync(other, False);
  return std::shared_ptr<void>(other, [](void* display) {
    XCloseDisplay(static_cast<Display*>(display));  // its window goes with it
  });
}

namespace {

// The server ends a client's redirection when its connection closes, so this one stays open for as
// long as compositing is wanted.
Display* compositor = nullptr;

}  // namespace

bool window_manager_runs() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        AnyPropertyType, &type, &format, &items, &left, &value);
  if (value) XFree(value);
  XCloseDisplay(display);
  // A property that is not there also gives Success, but with no items, so the count has to be
  // checked too.
  return status == Success && items == 1;
}

bool paint_root_background(uint32_t colour) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  XSetWindowBackground(display, root, colour);
  // Setting a background repaints nothing by itself; clearing the window fills it with the new
  // colour.
  XClearWindow(display, root);
  XCloseDisplay(display);  // which sends the requests and waits for them
  return true;
}

void composite_windows() {
  compositor = XOpenDisplay(nullptr);
  if (!compositor) return;
  XCompositeRedirectSubwindows(compositor, DefaultRootWindow(compositor),
                               CompositeRedirectAutomatic);
  XSync(compositor, False);
}

void stop_compositing() {
  if (compositor) XCloseDisplay(compositor);
  compositor = nullptr;
}
