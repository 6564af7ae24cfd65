// The setup screen in a real terminal: the probe program runs it inside a tmux pane, the test
// reads the pane and types keys into it. Also the screen's refusal where there is no terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "snd/errors.h"
#include "support/tmux_session.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// The probe between two markers, so the pane shows what the terminal looks like afterwards,
// and the terminal's modes compared before and after it; then the probe's exit status.
// `term` replaces the terminal type, `plumbing` redirects the probe's standard input or output.
std::string probe_command(const TempDir& dir, const std::string& term = "",
                          const std::string& plumbing = "") {
  const std::string before = quoted((dir / "modes-before").string());
  const std::string after = quoted((dir / "modes-after").string());
  return "echo BEFORE; stty -g > " + before + "; env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
         (term.empty() ? "" : "TERM=" + term + " ") + quoted(SETUP_SCREEN_PROBE) + " " +
         quoted((dir / "result").string()) + plumbing + "; echo status=$?; stty -g > " + after +
         "; cmp -s " + before + " " + after + " && echo SAME-MODES; echo AFTER; exec sleep 60";
}

std::string no_terminal_error() {
  return "error=" + std::to_string(static_cast<int>(SndError::no_terminal));
}

// The terminal is back as it was: the same modes, its own screen again, the setup screen gone.
void expect_terminal_as_found(const Tmux& tmux) {
  const std::string after = tmux.pane();
  EXPECT_NE(after.find("SAME-MODES"), std::string::npos) << after;
  EXPECT_NE(after.find("BEFORE"), std::string::npos) << after;
  EXPECT_EQ(after.find("Sound setup"), std::string::npos) << after;
}

TEST(SetupScreen, ShowsTheSettingsAndTakesTheViewersChoice) {
  const struct {
    const char* name;
    const char* keys;
    const char* result;
  } cases[] = {
      {"Enter accepts what it shows", "Enter",
       "result=1 error=0 restored=1 device=0 rate=44100 mode=16-bit stereo "
       "quality=Linear interpolation buffer=1024"},
      {"every setting changed, then Enter",
       "Right Down Right Down Left Down Right Down Right Enter",
       "result=1 error=0 restored=1 device=1 rate=48000 mode=16-bit mono "
       "quality=Spline interpolation buffer=2048"},
      {"Esc cancels and keeps the settings", "Down Right Escape",
       "result=0 error=0 restored=1 device=-1 rate=44100 mode=16-bit stereo "
       "quality=Linear interpolation buffer=1024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Tmux tmux(probe_command(dir));
    ASSERT_TRUE(tmux.wait_for("Enter: accept")) << tmux.pane();
    const std::string screen = tmux.pane();
    for (const char* shown :
         {"Sound setup", "Audio driver: dummy", "Device",
          "< System audio output device  (1 of 2) >", "Mixing rate", "< 44100 Hz >", "Output mode",
          "< 16-bit stereo >", "Quality", "< Linear interpolation >", "Buffer length",
          "< 1024 samples (23 ms) >", "Esc: cancel"}) {
      EXPECT_NE(screen.find(shown), std::string::npos) << shown << " not in\n" << screen;
    }
    tmux.type(c.keys);
    ASSERT_TRUE(tmux.wait_for("AFTER")) << tmux.pane();
    EXPECT_EQ(read_text(dir / "result"), std::string(c.result) + "\n");
    expect_terminal_as_found(tmux);
  }
}

// A signal while the screen is up, from its key or from elsewhere, ends the program as it
// would anywhere else, with the terminal put back first.
TEST(SetupScreen, SignalsEndItWithTheTerminalRestored) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TempDir dir;
    Tmux tmux(probe_command(dir));
    ASSERT_TRUE(tmux.wait_for("Enter: accept")) << tmux.pane();
    if (signal_number == SIGINT) {
      tmux.type("C-c");
    } else {
      ASSERT_EQ(kill(std::stoi(read_text(dir / "result.pid")), signal_number), 0);
    }
    ASSERT_TRUE(tmux.wait_for("AFTER")) << tmux.pane();
    EXPECT_NE(tmux.pane().find("status=" + std::to_string(128 + signal_number)), std::string::npos)
        << tmux.pane();
    EXPECT_FALSE(std::filesystem::exists(dir / "result"));
    expect_terminal_as_found(tmux);
  }
}

TEST(SetupScreen, FailsWithItsOwnErrorWithoutATerminal) {
  const std::string failed = "result=0 " + no_terminal_error() + " restored=1 ";
  // No terminal at all: standard input is a pipe, the output files.
  {
    TempDir dir;
    run_child({SETUP_SCREEN_PROBE, {(dir / "result").string()}, {}, "",
               {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, true});
    EXPECT_EQ(read_text(dir / "result").rfind(failed, 0), 0u) << read_text(dir / "result");
  }
  // In a terminal, but with standard input or output elsewhere, or a terminal type that is
  // unknown or cannot place the cursor.
  const struct {
    const char* term;
    const char* plumbing;
  } cases[] = {
      {"", " < /dev/null"}, {"", " > /dev/null"}, {"vantre-no-such-terminal", ""}, {"dumb", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + c.plumbing);
    TempDir dir;
    Tmux tmux(probe_command(dir, c.term, c.plumbing));
    ASSERT_TRUE(tmux.wait_for("AFTER")) << tmux.pane();
    EXPECT_EQ(read_text(dir / "result").rfind(failed, 0), 0u) << read_text(dir / "result");
    expect_terminal_as_found(tmux);
  }
}

}  // namespace
