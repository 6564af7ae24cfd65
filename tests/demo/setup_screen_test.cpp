// The sound setup screen in a real terminal: the program runs with an argument in a tmux pane.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "demo_folder.h"

namespace {

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A tmux server of its own, on a socket in the test's folder.
class Tmux {
 public:
  explicit Tmux(const std::filesystem::path& folder)
      : base_("env -u TMUX " + quoted(TMUX_PROGRAM) + " -f /dev/null -S " +
              quoted((folder / "tmux.socket").string()) + " ") {}
  ~Tmux() { run("kill-server"); }

  int run(const std::string& arguments) const {
    return std::system((base_ + arguments + " >/dev/null 2>&1").c_str());
  }

  std::string pane() const {
    std::string text;
    FILE* pipe = popen((base_ + "capture-pane -p -t demo").c_str(), "r");
    if (!pipe) return text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
    pclose(pipe);
    return text;
  }

  // Waits up to 30 s for `text` to show in the pane.
  bool shows(const std::string& text) const {
    for (int i = 0; i < 300; ++i) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  std::string base_;
};

TEST(SetupScreen, ShowsInATerminalAndEscPrintsExited) {
  const DemoFolder folder;
  const Tmux tmux(folder.path());
  // The pane's shell notes the terminal settings before and after the program.
  const std::string script =
      "cd " + quoted(folder.path().string()) +
      " && stty -g > before && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
      quoted(DEMO_PROGRAM) + " x; status=$?; stty -g > after; echo \"exit code $status\"; sleep 60";
  ASSERT_EQ(tmux.run("new-session -d -s demo -x 100 -y 30 " + quoted("sh -c " + quoted(script))),
            0);

  ASSERT_TRUE(tmux.shows("Sound setup")) << tmux.pane();
  EXPECT_NE(tmux.pane().find("Enter: accept"), std::string::npos) << tmux.pane();
  tmux.run("send-keys -t demo Escape");
  ASSERT_TRUE(tmux.shows("exit code")) << tmux.pane();

  const std::string pane = tmux.pane();
  EXPECT_NE(pane.find("\nEXITED!\nexit code 0\n"), std::string::npos) << pane;
  EXPECT_EQ(pane.find("Sound setup"), std::string::npos) << pane;  // the screen has gone
  EXPECT_EQ(read_file(folder.path() / "after"), read_file(folder.path() / "before"));
}

}  // namespace
