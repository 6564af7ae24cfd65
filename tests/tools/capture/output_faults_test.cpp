// vantre-capture's outputs under faults: every kind of output (the PNG series, each video
// container, the lossless video, WAV, FLAC) times every fault (a full disk, a read-only
// folder, a file-size limit, a symbolic link or a named pipe at the output's name, the signals
// that end a run). After each, the folder holds exactly what it held before, or the whole
// output. The full and read-only disks are small tmpfs mounts, which need root: without it
// those cases are skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The tests tell the two shapes of output apart by `option`: "--out" makes a folder of frames, the
// others a single file.
struct OutputKind {
  const char* name;
  const char* option;  // the option that names the output
  const char* output;  // its name in the folder
  const char* extra;   // what else the command line needs
};

const OutputKind kinds[] = {
    {"png-series", "--out", "frames", ""},
    {"mkv", "--video", "clip.mkv", "--scale 1"},
    {"mp4", "--video", "clip.mp4", "--scale 1"},
    {"webm", "--video", "clip.webm", "--scale 1"},
    {"lossless", "--video", "clip.mkv", "--lossless"},
    {"wav", "--audio", "music.wav", ""},
    {"flac", "--audio", "music.flac", ""},
};

// Named in the test's listing by what it is, not by its bytes.
void PrintTo(const OutputKind& kind, std::ostream* out) { *out << kind.name; }

// The defaults also stand for a run that was killed at its deadline. With neither an exit code nor
// a signal to show, such a run fails whichever of the two a test expects.
struct Ended {
  int exit_code = -1;  // -1 unless it exited by itself
  int signal = 0;      // the signal that ended it, else 0
  std::string errors;
};

// Runs of spaces count as one separator, which command_line needs: an empty `extra` leaves two
// spaces in a row. At the last word `end` is npos; substr then takes the rest, and the next search
// from npos finds nothing and ends the loop.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while ((start = text.find_first_not_of(' ', start)) != std::string::npos) {
    const size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// The names in `folder`, with a mark for what each is.
std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // symlink_status looks at the link itself, so a link is marked "@" whether or not its target
    // exists. The marks let a comparison notice a pipe or link that was replaced by a plain file
    // of the same name.
    const auto type = entry.symlink_status().type();
    names.insert(entry.path().filename().string() + (type == fs::file_type::symlink ? "@"
                                                     : type == fs::file_type::fifo  ? "|"
                                                     : type == fs::file_type::directory ? "/"
                                                                                        : ""));
  }
  return names;
}

bool holds_hidden_entry(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string()[0] == '.') return true;
  return false;
}

// Runs vantre-capture with `arguments`: with a file-size limit of `limit_bytes` when given, and
// sent `signal_midway` once its hidden output has appeared in `folder`.
Ended run_capture(const std::string& arguments, const fs::path& folder,
                  std::optional<rlim_t> limit_bytes = {}, int signal_midway = 0) {
  // The error text goes to a file in a separate folder, so the watched folder holds only what the
  // tool puts there. A file also can't fill up and block the child as an unread pipe could.
  const TempDir scratch;
  const std::string errors_file = (scratch / "errors").string();
  std::vector<std::string> words = words_of(arguments);
  // The pointers borrow from `words`, which must stay unchanged until execv. The list has to end
  // in a null pointer.
  std::vector<char*> argv{const_cast<char*>(CAPTURE_TOOL)};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "r", stdin);
    freopen("/dev/null", "w", stdout);
    freopen(errors_file.c_str(), "w", stderr);
    if (limit_bytes) {
      // The limit is set in the child alone and survives execv. It covers the redirected error
      // file too, so the tool's message has to fit within it.
      const rlimit limit{*limit_bytes, *limit_bytes};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(CAPTURE_TOOL, argv.data());
    // _exit skips the exit handlers and stream buffers that fork copied from the test process. 127
    // differs from the codes 0, 1 and 2 that the tests expect from the tool.
    _exit(127);
  }
  // One deadline covers both the wait for the hidden entry and the wait for the end.
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  if (signal_midway) {
    // The tool first writes under a name starting with a dot, so such an entry shows that output
    // has begun. If none appears, the signal is still sent once the deadline has passed.
    while (!holds_hidden_entry(folder) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(200ms);  // well into the writing
    kill(child, signal_midway);
  }
  int status = 0;
  // Polling with WNOHANG instead of blocking lets the loop enforce the deadline. After SIGKILL the
  // blocking waitpid collects the child, so no zombie is left behind.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return {};
    }
    std::this_thread::sleep_for(5ms);
  }
  Ended ended;
  if (WIFEXITED(status)) ended.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  std::ifstream in(errors_file);
  ended.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return ended;
}

// The result is split again at spaces by words_of, so neither DEMO_DATA nor the folder may contain
// one.
std::string command_line(const OutputKind& kind, const fs::path& folder, const std::string& span) {
  return std::string("--data ") + DEMO_DATA + " " + span + " " + kind.extra + " " + kind.option +
         " " + (folder / kind.output).string();
}

// A tmpfs of `kilobytes` mounted on a fresh folder, taken down at the end.
class SmallDisk {
 public:
  explicit SmallDisk(int kilobytes) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    // Without root the mount fails and the object merely remembers it. Tests have to ask mounted()
    // and skip, or they would run on the ordinary disk.
    mounted_ = mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    // A destructor's body runs before its members are destroyed, so the disk is detached before
    // folder_ is taken down. MNT_DETACH works even while something still holds the mount open.
    if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const fs::path& path() const { return folder_.path(); }
  bool make_read_only() {
    // A remount changes only the flags of the existing mount, which is why source and type can be
    // null.
    return mount(nullptr, folder_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  TempDir folder_;
  bool mounted_ = false;
};

class OutputFaults : public testing::TestWithParam<OutputKind> {};

INSTANTIATE_TEST_SUITE_P(EveryKind, OutputFaults, testing::ValuesIn(kinds),
                         [](const auto& param_info) {
                           std::string name = param_info.param.name;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "png-series" becomes "png_series".
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

void expect_one_line_naming(const Ended& ended, const std::string& output) {
  EXPECT_EQ(lines_of(ended.errors).size(), 1u) << ended.errors;
  EXPECT_NE(ended.errors.find(output), std::string::npos) << ended.errors;
}

TEST_P(OutputFaults, AFullDiskFailsWithOneLineAndLeavesTheFolderEmpty) {
  SmallDisk disk(256);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const OutputKind& kind = GetParam();
  // The span must outgrow the disk for every kind. Ten seconds of WAV take 1.92 MB, so 40 seconds
  // need 7.68 MB, about 29 times the 256 KiB available.
  const Ended ended = run_capture(command_line(kind, disk.path(), "--seconds 40"), disk.path());
  EXPECT_EQ(ended.exit_code, 1) << ended.errors;
  expect_one_line_naming(ended, kind.output);
  // is_empty counts hidden entries as well, so a half-written file left under its temporary name
  // would fail here.
  EXPECT_TRUE(fs::is_empty(disk.path()));
}

TEST_P(OutputFaults, AReadOnlyFolderIsRefusedBeforeAnythingIsWritten) {
  SmallDisk disk(256);
  if (!disk.mounted() || !disk.make_read_only()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const OutputKind& kind = GetParam();
  const Ended ended = run_capture(command_line(kind, disk.path(), "--frames 0..9"), disk.path());
  // Exit code 2 marks a run refused at the start, against 1 for one that fails while writing.
  EXPECT_EQ(ended.exit_code, 2) << ended.errors;
  expect_one_line_naming(ended, kind.output);
  EXPECT_NE(ended.errors.find("Read-only file system"), std::string::npos) << ended.errors;
}

TEST_P(OutputFaults, AFileSizeLimitFailsWithOneLineAndLeavesTheFolderEmpty) {
  const TempDir folder;
  const OutputKind& kind = GetParam();
  // Below the smallest frame file of the series, and far below a minute of anything else.
  const Ended ended =
      run_capture(command_line(kind, folder.path(), "--seconds 60"), folder.path(), 2048);
  // Crossing the limit raises SIGXFSZ, which ends a process by default. No signal here means the
  // tool outlived it and reported the failed write itself. The limit holds for each file and not
  // for their sum, so the series fails only because a single frame is larger than 2048 bytes.
  EXPECT_EQ(ended.signal, 0);
  EXPECT_EQ(ended.exit_code, 1) << ended.errors;
  expect_one_line_naming(ended, kind.output);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_P(OutputFaults, ALinkOrAPipeAtTheNameIsRefusedAndLeftAsItWas) {
  const OutputKind& kind = GetParam();
  for (const char* what : {"symlink to a file", "symlink to nowhere", "named pipe"}) {
    SCOPED_TRACE(what);
    const TempDir folder;
    const fs::path name = folder / kind.output;
    const fs::path elsewhere = folder / "elsewhere";
    if (std::string(what) == "named pipe") {
      ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    } else {
      // Only the first case creates the target. In the second the link dangles, and a tool that
      // wrote through it would create "elsewhere" and change the listing.
      if (std::string(what) == "symlink to a file") std::ofstream(elsewhere) << "kept";
      fs::create_symlink(elsewhere, name);
    }
    const std::set<std::string> before = entries_of(folder.path());
    const Ended ended = run_capture(command_line(kind, folder.path(), "--frames 0..9"), folder.path());
    EXPECT_EQ(ended.exit_code, 2) << ended.errors;
    expect_one_line_naming(ended, kind.output);
    EXPECT_EQ(entries_of(folder.path()), before);
    // exists is true here only if the target was there from the start or the run created it. In
    // both cases anything but "kept" is a failure.
    if (fs::exists(elsewhere)) {
      std::ifstream in(elsewhere);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    }
  }
}

TEST_P(OutputFaults, EachEndingSignalMidwayLeavesTheFolderEmpty) {
  const OutputKind& kind = GetParam();
  // These signals can be caught, so the tool has the chance to remove its partial output. SIGKILL
  // can't be, which rules it out here.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal_number));
    const TempDir folder;
    const Ended ended = run_capture(command_line(kind, folder.path(), "--seconds 600"),
                                    folder.path(), {}, signal_number);
    // The tool must still die of the signal it was sent, not exit with a code, so that its caller
    // sees the real cause. The span of 600 seconds is there to keep the run going until the signal
    // arrives.
    EXPECT_EQ(ended.signal, signal_number) << ended.errors;
    EXPECT_TRUE(fs::is_empty(folder.path())) << *entries_of(folder.path()).begin();
  }
}

TEST_P(OutputFaults, SigpipeMidwayEndsNothingAndTheOutputIsWhole) {
  const OutputKind& kind = GetParam();
  const TempDir folder;
  const Ended ended =
      run_capture(command_line(kind, folder.path(), "--seconds 2"), folder.path(), {}, SIGPIPE);
  EXPECT_EQ(ended.signal, 0);
  EXPECT_EQ(ended.exit_code, 0) << ended.errors;
  // Comparing the whole listing also rules out a hidden leftover beside the finished output.
  EXPECT_EQ(entries_of(folder.path()),
            std::set<std::string>{std::string(kind.output) + (kind.option == std::string("--out") ? "/" : "")});
}

TEST_P(OutputFaults, AnExistingOutputIsKeptWithNoClobberAndReplacedWithout) {
  const OutputKind& kind = GetParam();
  const TempDir folder;
  const fs::path name = folder / kind.output;
  const bool series = kind.option == std::string("--out");
  if (series) {
    // An empty folder already counts as an existing output for --no-clobber. Without that option
    // it may be filled, whereas a folder with something in it is refused, as the "--out full" case
    // below shows.
    fs::create_directory(name);
  } else {
    std::ofstream(name) << "old";
  }
  const Ended kept = run_capture(command_line(kind, folder.path(), "--frames 0..9") + " --no-clobber",
                                 folder.path());
  EXPECT_EQ(kept.exit_code, 2) << kept.errors;
  expect_one_line_naming(kept, kind.output);
  EXPECT_EQ(entries_of(folder.path()).size(), 1u);
  // Untouched means a folder that is still empty, or a file that still has the three bytes of
  // "old". The same expression must turn false after the second run.
  EXPECT_EQ(series ? fs::is_empty(name) : fs::file_size(name) == 3, true);

  const Ended replaced = run_capture(command_line(kind, folder.path(), "--frames 0..9"), folder.path());
  EXPECT_EQ(replaced.exit_code, 0) << replaced.errors;
  EXPECT_EQ(entries_of(folder.path()).size(), 1u);
  EXPECT_EQ(series ? fs::is_empty(name) : fs::file_size(name) == 3, false);
}

TEST(OutputRefusals, WhatIsNeverReplacedIsLeftAsItWas) {
  const TempDir folder;
  fs::create_directory(folder / "full");
  std::ofstream(folder / "full" / "frame-000001.png") << "not ours";
  std::ofstream(folder / "readonly.wav") << "old";
  // Root can open a file of this mode for writing, so when the tests run as root the expected
  // "read-only" refusal can't come from a failed open.
  fs::permissions(folder / "readonly.wav", fs::perms::owner_read | fs::perms::group_read);
  const std::set<std::string> before = entries_of(folder.path());
  const struct {
    const char* outputs;
    const char* reason;
  } cases[] = {
      {"--out full", "not empty"},
      {"--out .", "not . or .."},
      {"--audio readonly.wav", "read-only"},
      {"--out missing/frames", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputs);
    // The cases name their outputs relative to the folder, which is passed to run_child as the
    // place to run in.
    const ChildResult r = run_child({CAPTURE_TOOL, words_of(std::string("--data ") + DEMO_DATA +
                                                            " --frames 0..9 " + c.outputs),
                                     folder.path()});
    EXPECT_EQ(r.exit_code, 2);
    ASSERT_EQ(lines_of(r.errors).size(), 1u) << r.errors;
    EXPECT_NE(r.errors.find(c.reason), std::string::npos) << r.errors;
    EXPECT_EQ(entries_of(folder.path()), before);
  }
}

TEST(OutputRefusals, AWavThatTheLimitCannotHoldIsRefusedBeforeTheFirstByte) {
  const TempDir folder;
  // Ten seconds of music are 1.92 MB; the limit is 1 MB.
  const Ended ended =
      run_capture(std::string("--data ") + DEMO_DATA + " --seconds 10 --audio " +
                      (folder / "music.wav").string(),
                  folder.path(), 1'000'000);
  // The size of a WAV follows from its length, so the tool can compare it with the limit in
  // advance; the message shows 1.92 MB rounded to 2. The exit code is 1, as for a write that fails
  // midway.
  EXPECT_EQ(ended.exit_code, 1);
  EXPECT_NE(ended.errors.find("the music takes 2 MB, beyond the file-size limit of 1 MB"),
            std::string::npos)
      << ended.errors;
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
