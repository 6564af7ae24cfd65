#pragma once
// An X server of the test's own (Xvfb), on a display number it picks itself; stopped when the
// object goes.
#include <sys/types.h>

#include <string>

// How far the server can share memory with its clients: as a local server, not at all (no
// MIT-SHM extension), or as a remote one, which offers MIT-SHM but cannot attach our segments
// (here: a server in an IPC namespace of its own).
enum class SharedMemory { local, none, remote };

class XServer {
 public:
  // `screen_size`: WIDTHxHEIGHTxDEPTH.
  explicit XServer(const char* screen_size, SharedMemory memory = SharedMemory::local);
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
