#pragma once
// An X server of the test's own (Xvfb), on a display number it picks itself; stopped when the
// object goes.
#include <sys/types.h>

#include <string>

class XServer {
 public:
  // `screen`: WIDTHxHEIGHTxDEPTH.
  explicit XServer(const char* screen);
  ~XServer() { stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or ":" where the server did not start.
  std::string display() const { return ":" + number_; }
  void stop();

 private:
  pid_t pid_ = -1;
  std::string number_;
};
