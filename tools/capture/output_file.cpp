#include "output_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The hidden files in progress, for the signal handler, which may only call unlink and _exit.
constexpr size_t max_files = 4;
std::array<std::atomic<const char*>, max_files> in_progress{};

void remove_in_progress() {
  for (auto& name : in_progress) {
    if (const char* path = name.load()) unlink(path);
  }
}

void remove_in_progress_and_end(int signal_number) {
  remove_in_progress();
  _exit(128 + signal_number);
}

void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action{};
  action.sa_handler = remove_in_progress_and_end;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
  // exit() from anywhere, a failed write among them, runs no destructors.
  std::atexit(remove_in_progress);
  // A file-size limit makes the write fail, which the run reports, instead of killing it.
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

OutputFile::OutputFile(const std::string& target, std::string* error) : target_(target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  struct stat existing;
  if (lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    *error = "it exists and is not a regular file";
    return;
  }
  std::string pattern = folder + "." + name + ".XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) {
    *error = std::strerror(errno);
    return;
  }
  // mkstemp makes the file private; the finished file gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  close(descriptor);
  temporary_ = pattern;
  install_handlers();
  for (size_t i = 0; i < max_files; ++i) {
    const char* expected = nullptr;
    if (in_progress[i].compare_exchange_strong(expected, temporary_.c_str())) {
      slot_ = static_cast<int>(i);
      break;
    }
  }
}

OutputFile::~OutputFile() {
  if (slot_ >= 0) in_progress[static_cast<size_t>(slot_)].store(nullptr);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool OutputFile::commit(std::string* error) {
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (slot_ >= 0) in_progress[static_cast<size_t>(slot_)].store(nullptr);
  slot_ = -1;
  temporary_.clear();
  return true;
}
