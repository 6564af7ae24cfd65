// Every way out of the real program, in a real terminal (a tmux pane), each comparing the
// terminal's settings (stty -g) before and after: the signals that end a process, Ctrl-Z and
// fg, a start in the background ended by kill, a closed output pipe, and the display lost
// under a real X server (Xvfb) by killing the window and by killing the server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "pc/exit_codes.h"
#include "support/demo_folder.h"
#include "support/tmux_session.h"
#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;

const std::string dummy_drivers = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";

// Writes `lines` as a bash script in the folder and gives the command that runs it.
std::string script(const DemoFolder& folder, const std::string& lines) {
  const auto path = folder.path() / "run.sh";
  std::ofstream(path) << "cd " << quoted(folder.path().string()) << "\nulimit -c 0\n" << lines;
  return "bash --norc --noprofile " + quoted(path.string());
}

// The program in the pane's foreground, its pid in "pid", then its exit status and the
// terminal's settings; `environment` and `after` go before and after the program's name.
std::string run_once(const DemoFolder& folder, const std::string& environment,
                     const std::string& after = "") {
  return script(folder, "stty -g > before\n" + environment + "bash -c 'echo $$ > pid; exec " +
                            DEMO_PROGRAM + "' " + after +
                            "\nstatus=${PIPESTATUS[0]}\nstty -g > after\n"
                            "echo \"exit code $status\"\nsleep 60\n");
}

pid_t pid_in(const DemoFolder& folder) {
  std::ifstream in(folder.path() / "pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// Waits for the pane to show the last picture's report line: the terminal is in key mode then.
void wait_for_the_show(const Tmux& tmux) {
  ASSERT_TRUE(tmux.wait_for("skytile.bmp", 30s)) << tmux.pane();
}

void expect_terminal_as_before(const DemoFolder& folder, const char* at = "after") {
  EXPECT_EQ(read_text(folder.path() / at), read_text(folder.path() / "before")) << at;
  EXPECT_FALSE(read_text(folder.path() / "before").empty());
}

struct Ending {
  const char* name;
  int signal_number;
};

void PrintTo(const Ending& c, std::ostream* out) { *out << c.name; }

class EndingSignalTest : public testing::TestWithParam<Ending> {};

// The fault signals arrive here by kill(), as from outside; a sanitizer build's own handler
// may report them and choose its exit code, so there only the terminal is checked.
bool sanitizer_may_take(int signal_number) {
#ifdef VANTRE_SANITIZED
  return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
         signal_number == SIGILL;
#else
  (void)signal_number;
  return false;
#endif
}

TEST_P(EndingSignalTest, PutsTheTerminalBackAndEndsWithTheSignal) {
  const DemoFolder folder;
  const Tmux tmux(run_once(folder, dummy_drivers));
  wait_for_the_show(tmux);
  ASSERT_EQ(kill(pid_in(folder), GetParam().signal_number), 0);
  ASSERT_TRUE(tmux.wait_for("exit code", 30s)) << tmux.pane();
  if (!sanitizer_may_take(GetParam().signal_number)) {
    EXPECT_NE(tmux.pane().find("exit code " + std::to_string(128 + GetParam().signal_number)),
              std::string::npos)
        << tmux.pane();
  }
  expect_terminal_as_before(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalTest,
    testing::Values(Ending{"SIGHUP", SIGHUP}, Ending{"SIGINT", SIGINT}, Ending{"SIGQUIT", SIGQUIT},
                    Ending{"SIGILL", SIGILL}, Ending{"SIGTRAP", SIGTRAP},
                    Ending{"SIGABRT", SIGABRT}, Ending{"SIGBUS", SIGBUS}, Ending{"SIGFPE", SIGFPE},
                    Ending{"SIGUSR1", SIGUSR1}, Ending{"SIGSEGV", SIGSEGV},
                    Ending{"SIGUSR2", SIGUSR2}, Ending{"SIGPIPE", SIGPIPE},
                    Ending{"SIGALRM", SIGALRM}, Ending{"SIGTERM", SIGTERM},
                    Ending{"SIGXCPU", SIGXCPU}, Ending{"SIGXFSZ", SIGXFSZ},
                    Ending{"SIGVTALRM", SIGVTALRM}, Ending{"SIGPROF", SIGPROF},
                    Ending{"SIGIO", SIGIO}, Ending{"SIGSYS", SIGSYS}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(WaysOut, EscEndsTheShowWithTheTerminalAsBefore) {
  const DemoFolder folder;
  const Tmux tmux(run_once(folder, dummy_drivers));
  wait_for_the_show(tmux);
  tmux.type("Escape");
  ASSERT_TRUE(tmux.wait_for("exit code 79", 30s)) << tmux.pane();
  expect_terminal_as_before(folder);
}

// The farewell line written into a pipe whose reader has gone: SIGPIPE.
TEST(WaysOut, AClosedOutputPipeEndsItWithTheTerminalAsBefore) {
  const DemoFolder folder;
  const Tmux tmux(run_once(folder, dummy_drivers, "| head -n 1"));
  ASSERT_TRUE(tmux.wait_for("VANTRE DEMO", 30s)) << tmux.pane();
  std::this_thread::sleep_for(1s);  // the show under way: the keys go to it
  tmux.type("Escape");
  ASSERT_TRUE(tmux.wait_for("exit code", 30s)) << tmux.pane();
  EXPECT_NE(tmux.pane().find("exit code " + std::to_string(128 + SIGPIPE)), std::string::npos)
      << tmux.pane();
  expect_terminal_as_before(folder);
}

// An interactive shell with job control, the program started from it as a viewer would.
std::string interactive_shell(const DemoFolder& folder) {
  return script(folder, "exec bash --norc --noprofile -i\n");
}

void type_line(const Tmux& tmux, const std::string& line) { tmux.type(quoted(line) + " Enter"); }

bool wait_for_file(const std::filesystem::path& path) {
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(200ms);  // the shell has written it whole
  return std::filesystem::exists(path);
}

// The shell of the pane notes the terminal's settings in `name`: they are those from before.
void expect_noted_as_before(const Tmux& tmux, const DemoFolder& folder, const char* name) {
  type_line(tmux, std::string("stty -g > ") + name);
  ASSERT_TRUE(wait_for_file(folder.path() / name));
  expect_terminal_as_before(folder, name);
}

// Ends the job in the pane's foreground with Esc once `shown` shows, then the exit code and
// the settings after it.
void end_with_esc(const Tmux& tmux, const DemoFolder& folder, const char* shown,
                  const char* last_line, int exit_code) {
  ASSERT_TRUE(tmux.wait_for(shown, 30s)) << tmux.pane();
  tmux.type("Escape");  // a lone Esc: no Enter needed
  ASSERT_TRUE(tmux.wait_for(last_line, 30s)) << tmux.pane();
  type_line(tmux, "echo \"exit code $?\"");
  ASSERT_TRUE(tmux.wait_for("exit code " + std::to_string(exit_code), 30s)) << tmux.pane();
  expect_noted_as_before(tmux, folder, "after");
}

TEST(WaysOut, CtrlZGivesTheTerminalBackAndFgTakesKeyModeAgain) {
  const DemoFolder folder;
  const Tmux tmux(interactive_shell(folder));
  type_line(tmux, "stty -g > before; " + dummy_drivers + DEMO_PROGRAM);
  wait_for_the_show(tmux);
  std::this_thread::sleep_for(1s);  // past the sound set-up: the show runs
  tmux.type("C-z");
  ASSERT_TRUE(tmux.wait_for("Stopped", 30s)) << tmux.pane();
  expect_noted_as_before(tmux, folder, "stopped");

  type_line(tmux, "fg");
  std::this_thread::sleep_for(1s);  // continued: the key mode is back
  end_with_esc(tmux, folder, "fg", "Thanks for watching", 79);
}

TEST(WaysOut, CtrlZOnTheSetupScreenGivesTheTerminalBackAndFgShowsItAgain) {
  const DemoFolder folder;
  const Tmux tmux(interactive_shell(folder));
  type_line(tmux, "stty -g > before; " + dummy_drivers + DEMO_PROGRAM + " x");
  ASSERT_TRUE(tmux.wait_for("Sound setup", 30s)) << tmux.pane();
  tmux.type("C-z");
  ASSERT_TRUE(tmux.wait_for("Stopped", 30s)) << tmux.pane();
  expect_noted_as_before(tmux, folder, "stopped");

  type_line(tmux, "clear; fg");
  end_with_esc(tmux, folder, "Enter: accept", "EXITED!", 0);
}

// /proc/<pid>/stat's state letter: 'T' for a stopped process.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t after_name = line.rfind(')');
  return after_name == std::string::npos || after_name + 2 >= line.size() ? '?'
                                                                          : line[after_name + 2];
}

TEST(WaysOut, StartedInTheBackgroundItRunsAndKillEndsIt) {
  const DemoFolder folder;
  const Tmux tmux(interactive_shell(folder));
  type_line(tmux, "stty -g > before; " + dummy_drivers + DEMO_PROGRAM +
                      " > out 2>&1 & echo $! > pid");
  ASSERT_TRUE(wait_for_file(folder.path() / "pid"));
  for (int i = 0; i < 1500 && read_text(folder.path() / "out").find("skytile.bmp") ==
                                  std::string::npos;
       ++i) {
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(1s);  // the show under way
  const pid_t pid = pid_in(folder);
  EXPECT_NE(process_state(pid), 'T') << "stopped in the background";
  expect_noted_as_before(tmux, folder, "during");

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  type_line(tmux, "wait $!; echo \"exit code $?\"; stty -g > after");
  ASSERT_TRUE(tmux.wait_for("exit code " + std::to_string(128 + SIGTERM), 30s)) << tmux.pane();
  ASSERT_TRUE(wait_for_file(folder.path() / "after"));
  expect_terminal_as_before(folder);
}

enum class Loss { window_killed, server_killed };

// Named in the test's listing by what it is, not by its bytes.
void PrintTo(Loss loss, std::ostream* out) {
  *out << (loss == Loss::window_killed ? "window killed" : "server killed");
}

class LostDisplayTest : public testing::TestWithParam<Loss> {};

TEST_P(LostDisplayTest, EndsInOneLineWithItsExitCodeAndTheTerminalAsBefore) {
  XServer server("800x600x24");
  ASSERT_NE(server.display(), ":");
  const DemoFolder folder;
  const Tmux tmux(run_once(
      folder, "env -u SDL_VIDEODRIVER DISPLAY=" + server.display() + " SDL_AUDIODRIVER=dummy "));
  wait_for_the_show(tmux);
  const std::string window = output_of("DISPLAY=" + server.display() + " timeout 30 " +
                                       XDOTOOL_PROGRAM + " search --sync --name 'VANTRE DEMO'");
  ASSERT_FALSE(window.empty());
  std::this_thread::sleep_for(500ms);  // the show in the window
  if (GetParam() == Loss::window_killed) {
    output_of("DISPLAY=" + server.display() + " " + XKILL_PROGRAM + " -id " + window);
  } else {
    server.stop();
  }
  ASSERT_TRUE(tmux.wait_for("exit code", 30s)) << tmux.pane();
  const std::string pane = tmux.pane();
  EXPECT_NE(pane.find("The display was lost: the connection to its X server is broken.\nexit code " +
                      std::to_string(lost_display_exit_code)),
            std::string::npos)
      << pane;
  expect_terminal_as_before(folder);
}

INSTANTIATE_TEST_SUITE_P(X11, LostDisplayTest,
                         testing::Values(Loss::window_killed, Loss::server_killed),
                         [](const auto& case_info) {
                           return case_info.param == Loss::window_killed ? "WindowKilled"
                                                                         : "ServerKilled";
                         });

}  // namespace
