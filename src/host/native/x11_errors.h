#pragma once
// X requests whose errors are answers rather than faults: Xlib's default handler would end the
// program on them.
#include <X11/Xlib.h>

#include <functional>

// Sends `requests` on `display` and waits until the server has carried them out; true where
// none of them failed. Errors from before are taken first and do not count; the program's own
// handler is back in place on return.
bool x_requests_succeed(Display* display, const std::function<void()>& requests);
