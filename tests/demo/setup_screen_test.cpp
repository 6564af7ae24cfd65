// The sound setup screen in a real terminal: the program runs with an argument in a tmux pane.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/demo_folder.h"
#include "support/tmux_session.h"

namespace {

TEST(SetupScreen, ShowsInATerminalAndEscPrintsExited) {
  const DemoFolder folder;
  // The pane's shell notes the terminal settings before and after the program.
  const std::string script =
      "cd " + quoted(folder.path().string()) +
      " && stty -g > before && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
      quoted(DEMO_PROGRAM) + " x; status=$?; stty -g > after; echo \"exit code $status\"; sleep 60";
  const Tmux tmux(script);

  ASSERT_TRUE(tmux.wait_for("Sound setup", std::chrono::seconds(30))) << tmux.pane();
  EXPECT_NE(tmux.pane().find("Enter: accept"), std::string::npos) << tmux.pane();
  tmux.type("Escape");
  ASSERT_TRUE(tmux.wait_for("exit code", std::chrono::seconds(30))) << tmux.pane();

  const std::string pane = tmux.pane();
  EXPECT_NE(pane.find("\nEXITED!\nexit code 0\n"), std::string::npos) << pane;
  EXPECT_EQ(pane.find("Sound setup"), std::string::npos) << pane;  // the screen has gone
  EXPECT_EQ(read_text(folder.path() / "after"), read_text(folder.path() / "before"));
}

}  // namespace
