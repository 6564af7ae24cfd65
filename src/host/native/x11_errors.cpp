#include "host/native/x11_errors.h"

namespace {

// Xlib's handler is one for the whole process and takes no context: the display being checked
// and what it was told are kept here, on the machine's thread alone.
Display* checked = nullptr;
bool failed = false;

int note_error(Display* display, XErrorEvent*) {
  if (display == checked) failed = true;
  return 0;
}

}  // namespace

bool x_requests_succeed(Display* display, const std::function<void()>& requests) {
  XSync(display, False);
  checked = display;
  failed = false;
  const auto previous = XSetErrorHandler(note_error);
  requests();
  XSync(display, False);
  XSetErrorHandler(previous);
  checked = nullptr;
  return !failed;
}
