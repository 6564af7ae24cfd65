#pragma once
// Driving a program in a real terminal: a tmux server of the test's own with one 100 x 30 pane
// running a shell command; the test reads the pane and types keys into it. TMUX_PROGRAM is the
// tmux binary, defined by the build.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"

// `text` as one shell word.
inline std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command and gives what it printed.
inline std::string output_of(const std::string& command) {
  return run_child({"/bin/sh", {"-c", command}}).output;
}

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Tmux {
 public:
  explicit Tmux(const std::string& command) {
    static int sessions = 0;
    tmux_ = "env -u TMUX " + quoted(TMUX_PROGRAM) + " -L vantre-test-" +
            std::to_string(getpid()) + "-" + std::to_string(++sessions) + " -f /dev/null ";
    // The server, and so the pane, keeps the settings' folders of the session's own.
    run_child({"/bin/sh",
               {"-c", tmux_ + "new-session -d -x 100 -y 30 " + quoted(command)},
               {},
               "",
               {"XDG_CONFIG_HOME=" + (settings_home_ / "config").string(),
                "XDG_STATE_HOME=" + (settings_home_ / "state").string()}});
  }
  ~Tmux() { output_of(tmux_ + "kill-server 2>/dev/null"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string pane() const { return output_of(tmux_ + "capture-pane -p"); }
  void type(const std::string& keys) const { output_of(tmux_ + "send-keys " + keys); }

  // Waits until the pane shows `text`; false when it has not after `patience`.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds patience = std::chrono::seconds(10)) const {
    for (auto give_up = std::chrono::steady_clock::now() + patience;
         std::chrono::steady_clock::now() < give_up;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
      if (pane().find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  TempDir settings_home_;
  std::string tmux_;
};
