// The settings' files on disk: read only when they are regular files, written whole or not at
// all, whatever fails on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/native/settings_files.h"
#include "support/temp_dir.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

std::string read_text(const std::filesystem::path& path) {
  const ReadText read = read_settings_file(path);
  return read.text.value_or("(" + read.problem + ")");
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SettingsFiles, ReadsOnlyARegularFile) {
  const TempDir folder;
  const std::string file = folder.write("vantre.conf", {'a', ' ', '=', ' ', 'b', '\n'});
  const ReadText read = read_settings_file(file);
  EXPECT_EQ(read.text, "a = b\n");
  EXPECT_EQ(read.problem, "");

  const ReadText missing = read_settings_file(folder / "missing.conf");
  EXPECT_EQ(missing.text, std::nullopt);
  EXPECT_EQ(missing.problem, "");  // nothing to say: there are no settings yet

  std::filesystem::create_directory(folder / "folder.conf");
  EXPECT_EQ(read_settings_file(folder / "folder.conf").problem,
            (folder / "folder.conf").string() + " is a directory, not a regular file");

  // A named pipe with no writer is refused at once instead of waited on.
  ASSERT_EQ(mkfifo((folder / "pipe.conf").c_str(), 0600), 0);
  const ReadText pipe = read_settings_file(folder / "pipe.conf");
  EXPECT_EQ(pipe.text, std::nullopt);
  EXPECT_THAT(pipe.problem, HasSubstr("is a named pipe, not a regular file"));
}

TEST(SettingsFiles, WritesAWholeFileAndReplacesTheOldOne) {
  const TempDir folder;
  const std::filesystem::path state = folder / "made" / "on the way" / "vantre.state";
  EXPECT_EQ(write_file_whole(state, "volume = 30\n"), "");
  EXPECT_EQ(read_text(state), "volume = 30\n");
  EXPECT_EQ(write_file_whole(state, "volume = 40\n"), "");
  EXPECT_EQ(read_text(state), "volume = 40\n");
  EXPECT_EQ(names_in(state.parent_path()), std::vector<std::string>{"vantre.state"});
}

TEST(SettingsFiles, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const TempDir folder;
  const std::filesystem::path state = folder / "vantre.state";
  ASSERT_EQ(write_file_whole(state, "volume = 30\n"), "");

  // The disk fills up half way: the limit on a file's size fails the write part way through.
  const std::string large(1 << 20, '#');
  rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string problem = write_file_whole(state, large);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(problem, "cannot write " + state.string() + ": File too large");
  EXPECT_EQ(read_text(state), "volume = 30\n");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"vantre.state"});

  // A folder that cannot be made: a file stands where it would be.
  const std::string file = folder.write("a-file", {});
  EXPECT_THAT(write_file_whole(std::filesystem::path(file) / "vantre" / "vantre.state", "x"),
              StartsWith("cannot make " + file + "/vantre: "));
  // A folder that cannot be written, even by root: /proc.
  EXPECT_THAT(write_file_whole("/proc/vantre.state", "x"),
              StartsWith("cannot write /proc/vantre.state: "));
}

}  // namespace
