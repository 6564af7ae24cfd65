// The console of a program over the stand-in PC (pc_probe), run as a child process: keys from
// a pipe, and in a pseudo-terminal the key mode and the terminal's settings on every way out.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "pc/exit_codes.h"
#include "support/child_process.h"

// Runs PC_PROBE as a child and judges it by its output, its exit status and the state of its
// terminal. TerminalRun saves the terminal's settings before forking, and tests compare against
// that copy once the child has ended or suspended itself. Tests that type or send signals first
// wait for "ready", as input sent sooner could arrive before key mode is on. After that they act,
// collect the status and look at the settings, in that order.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// The test's environment with the given variables removed and `extra` ("NAME=value") added.
std::vector<std::string> environment(std::vector<std::string> removed,
                                     std::vector<std::string> extra) {
  std::vector<std::string> result;
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    // A variable that `extra` sets is dropped here as well, so its name doesn't appear twice with
    // the inherited value first.
    bool drop = false;
    for (const std::string& r : removed) drop = drop || r == name;
    for (const std::string& e : extra) drop = drop || e.substr(0, e.find('=')) == name;
    if (!drop) result.push_back(entry);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

// The result points into the strings themselves, so they must outlive it and stay unchanged while
// it is used. The null at the end is how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

const std::vector<std::string> dummy_video = environment({}, {"SDL_VIDEODRIVER=dummy"});

// Reads `fd` into `output` until `wanted` has appeared in it (empty: never), the end, or the
// time limit.
std::string read_until(int fd, std::string& output, const std::string& wanted) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The search covers everything gathered so far, so a text that arrived during an earlier wait is
  // found without reading again.
  while ((wanted.empty() || output.find(wanted) == std::string::npos) &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd readable{fd, POLLIN, 0};
    // Each poll waits at most 100 ms, so a silent child can't hold the loop much beyond the
    // deadline.
    if (poll(&readable, 1, 100) <= 0) continue;
    char chunk[256];
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count <= 0) break;
    output.append(chunk, count);
  }
  return output;
}

int wait_status(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(PipedKeys, TheBytesAreTheKeysAndNoneComeAfterTheEnd) {
  // Cases that read as many bytes as were sent then meet the end of the pipe and print "none"; the
  // one that leaves "z" unread prints "waiting" instead.
  const struct {
    std::string keys;
    int reads;
    std::string printed;
  } cases[] = {
      {"ab\x1b[A\r\n", 7, "97\n98\n27\n91\n65\n13\n10\nnone\n"},  // bytes as they are
      {"xyz", 2, "120\n121\nwaiting\n"},
      {"", 0, "none\n"},
  };
  for (const auto& c : cases) {
    const ChildResult run = run_child(
        {PC_PROBE, {"keys", std::to_string(c.reads)}, {}, c.keys, {"SDL_VIDEODRIVER=dummy"}, true});
    EXPECT_EQ(run.output, c.printed);
    EXPECT_EQ(run.exit_code, 0);
  }
}

// pc_probe on a fresh pseudo-terminal, as its controlling terminal.
class TerminalRun {
 public:
  explicit TerminalRun(std::vector<std::string> arguments,
                       std::vector<std::string> env = dummy_video) {
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    // Taken before the fork, so the child can't have changed anything yet.
    tcgetattr(slave_, &before_);
    std::vector<std::string> argv_strings{PC_PROBE};
    argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> envp = pointers(env);
    child_ = fork();
    if (child_ == 0) {
      // Only a session leader without a controlling terminal can acquire one, so this must come
      // before TIOCSCTTY. Being the controlling terminal is what lets a typed Ctrl-C reach the
      // probe as SIGINT.
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      // The three copies keep the terminal open in the child after its original descriptors are
      // closed.
      for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave_, fd);
      close(master_);
      close(slave_);
      execve(PC_PROBE, argv.data(), envp.data());
      // Reached only if execve fails. _exit skips the exit handlers and buffered output that the
      // child copied from the test program.
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (child_ > 0) {  // a test that stopped early: the probe still waits for keys
      kill(child_, SIGKILL);
      status();
    }
    close(master_);
    close(slave_);
  }

  std::string wait_for(const std::string& text) { return read_until(master_, output_, text); }
  void type(const std::string& keys) {
    EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void signal(int number) {
    // Once the child is reaped child_ is -1, and kill with -1 would signal every process the user
    // is allowed to signal.
    if (child_ > 0) kill(child_, number);
  }
  // Blocks until the child ends, and may be called once per run. Clearing child_ afterwards tells
  // the destructor that nothing is left to kill.
  int status() {
    const int result = wait_status(child_);
    child_ = -1;
    return result;
  }

  termios settings() const {
    termios now;
    tcgetattr(slave_, &now);
    return now;
  }
  // Compares the flag words and control characters one by one rather than the whole struct, so
  // padding and the remaining fields don't count.
  bool as_before() const {
    const termios now = settings();
    return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
           now.c_cflag == before_.c_cflag && now.c_lflag == before_.c_lflag &&
           std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0;
  }
  bool in_key_mode() const {
    const termios now = settings();
    // With ICRNL off Enter arrives as 13, not 10. ISIG has to stay on, or Ctrl-C would be just
    // another key.
    return !(now.c_lflag & (ICANON | ECHO)) && !(now.c_iflag & ICRNL) && (now.c_lflag & ISIG);
  }
  const std::string& output() const { return output_; }

 private:
  int master_ = -1;
  // The parent keeps this end open too, so settings and unread output can still be read after the
  // child has gone.
  int slave_ = -1;
  termios before_{};
  pid_t child_ = -1;
  std::string output_;
};

TEST(TerminalKeys, KeyModeGivesKeysAtOnceWithoutEchoAndArrowsGiveNone) {
  TerminalRun run({"hold"});
  // The probe's newline reaches the master as "\r\n" because the terminal's output processing
  // stays on.
  run.wait_for("ready\r\n");
  EXPECT_TRUE(run.in_key_mode());
  run.type("\x1b[Aa\r\x1b");  // an arrow key, 'a', Enter, Esc
  run.wait_for("27\r\n");
  EXPECT_EQ(run.output(), "ready\r\n97\r\n13\r\n27\r\n");  // nothing echoed
  run.type("q");
  EXPECT_EQ(run.status(), 0);
  EXPECT_TRUE(run.as_before());
}

TEST(TerminalKeys, SettingsComeBackOnEveryWayOut) {
  const struct {
    const char* way;
    const char* keys;  // typed, or nullptr to send `signal`
    int signal;
    bool by_signal;
    int code;  // exit code or signal number
  } ways[] = {
      {"return from main", "q", 0, false, 0},
      {"exit() from the key loop", "x", 0, false, 5},
      {"SIGTERM", nullptr, SIGTERM, true, SIGTERM},
      {"SIGINT", nullptr, SIGINT, true, SIGINT},
      {"Ctrl-C typed", "\x03", 0, true, SIGINT},
      {"SIGHUP", nullptr, SIGHUP, true, SIGHUP},
  };
  for (const auto& way : ways) {
    TerminalRun run({"hold"});
    run.wait_for("ready\r\n");
    // Without this, a probe that never changed the settings would pass the comparison at the end.
    ASSERT_TRUE(run.in_key_mode()) << way.way;
    if (way.keys) run.type(way.keys);
    else run.signal(way.signal);
    const int status = run.status();
    if (way.by_signal) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.code)
          << way.way << ": " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == way.code)
          << way.way << ": " << status;
    }
    EXPECT_TRUE(run.as_before()) << way.way;
  }
}

TEST(TerminalKeys, SuspendHandsTheTerminalBackAndResumeTakesItAgain) {
  TerminalRun run({"hold"});
  run.wait_for("ready\r\n");
  run.type("s");
  run.wait_for("suspended\r\n");
  EXPECT_TRUE(run.as_before());
  // The restored settings turn the carriage return into a newline, which completes the line.
  run.type("r\r");  // a line, now that input is canonical again
  run.wait_for("resumed\r\n");
  EXPECT_TRUE(run.in_key_mode());
  run.type("q");
  EXPECT_EQ(run.status(), 0);
  EXPECT_TRUE(run.as_before());
}

// The sound setup screen's case: curses has the terminal, in its own mode, when the end comes.
TEST(TerminalKeys, SettingsComeBackWhileACursesScreenHasTheTerminal) {
  TerminalRun run({"hold"}, environment({}, {"SDL_VIDEODRIVER=dummy", "TERM=xterm"}));
  run.wait_for("ready\r\n");
  run.type("c");
  run.wait_for("curses");
  // "curses" is also part of "no curses", so the wait above ends in either case and this tells
  // them apart.
  ASSERT_EQ(run.output().find("no curses"), std::string::npos);
  EXPECT_FALSE(run.as_before());
  run.signal(SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(run.status()));
  EXPECT_TRUE(run.as_before());
}

bool has_display_hardware() { return access("/dev/dri", F_OK) == 0; }

TEST(NoDisplay, SaysSoInOneLineAndEndsBeforeTouchingTheTerminal) {
  const std::vector<std::string> no_display = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                               "SDL_VIDEODRIVER"};
  const struct {
    const char* name;
    std::vector<std::string> extra;
  } cases[] = {
      {"a display driver chosen, but no display", {"SDL_VIDEODRIVER=x11"}},
      {"no driver chosen: an invisible window is not a display", {}},
  };
  for (const auto& c : cases) {
    if (c.extra.empty() && has_display_hardware()) continue;  // SDL might find a console display
    TerminalRun run({"hold"}, environment(no_display, c.extra));
    // The probe is expected to end by itself, so the status comes first; its message stays in the
    // terminal until read.
    const int status = run.status();
    run.wait_for("\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == no_display_exit_code)
        << c.name << ": " << status;
    const std::string& output = run.output();
    EXPECT_NE(output.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << c.name << ": " << output;
    // The first line end must also be the last two characters: in "abc\r\n", 5 long, it is found
    // at 3.
    EXPECT_EQ(output.find("\r\n"), output.size() - 2) << c.name << ": one line, not " << output;
    EXPECT_TRUE(run.as_before()) << c.name;
  }
}

}  // namespace
