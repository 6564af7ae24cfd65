// The writer that every output goes through: what it refuses to write at, what it replaces, and
// that nothing unfinished outlives a failure or the list a signal handler empties.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "viewer/screenshot.h"
#include "viewer/unfinished_files.h"
#include "viewer/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Drives the file writer and the screenshot pair against real temporary folders, then compares the
// folder's entries and bytes with what was there before. The set of names made here is what shows
// up a leftover hidden file, since directory iteration includes dot files. The cases go from
// refused names through replacing and abandoned files to pairs that fail halfway, the last on
// small mounted disks.
std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty string,
// which differs from the "kept" the callers expect.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WholeFile, RefusesEveryNameThatIsNoWritableRegularFileAndLeavesItAsItWas) {
  const struct {
    const char* what;
    // Runs inside the case's own fresh folder. Cases that need no folder ignore the argument.
    std::function<std::string(const TempDir&)> make;  // makes the name, gives the path
    Replace replace;
    // Only a part of the expected message: the check searches for it, so the wording around it may
    // change.
    const char* reason;
  } cases[] = {
      {"a missing folder", [](const TempDir& t) { return (t / "missing/out.png").string(); },
       Replace::allowed, "No such file or directory"},
      {"a character device", [](const TempDir&) { return std::string("/dev/full"); },
       Replace::allowed, "not a regular file"},
      {"a named pipe",
       [](const TempDir& t) {
         mkfifo((t / "out.png").c_str(), 0600);
         return (t / "out.png").string();
       },
       Replace::allowed, "not a regular file"},
      {"a folder",
       [](const TempDir& t) {
         fs::create_directory(t / "out.png");
         return (t / "out.png").string();
       },
       Replace::allowed, "not a regular file"},
      {"a link to a file",
       [](const TempDir& t) {
         // The unnamed stream closes at the end of the statement, so the bytes are on file before
         // the link is made and the writer runs.
         std::ofstream(t / "elsewhere") << "kept";
         fs::create_symlink(t / "elsewhere", t / "out.png");
         return (t / "out.png").string();
       },
       Replace::allowed, "symbolic link"},
      {"a link to nowhere",
       [](const TempDir& t) {
         // Nothing exists at the link's target. A check that followed links would take the name
         // for a free one.
         fs::create_symlink(t / "nowhere", t / "out.png");
         return (t / "out.png").string();
       },
       Replace::allowed, "symbolic link"},
      {"a read-only file",
       [](const TempDir& t) {
         std::ofstream(t / "out.png") << "kept";
         // Replaces the whole mode, leaving 0400. A rename over the file needs write permission on
         // the folder only, so the system alone would not refuse it.
         fs::permissions(t / "out.png", fs::perms::owner_read);
         return (t / "out.png").string();
       },
       Replace::allowed, "read-only"},
      {"a file, with replacing refused",
       [](const TempDir& t) {
         std::ofstream(t / "out.png") << "kept";
         return (t / "out.png").string();
       },
       Replace::refused, "it exists"},
      {"a name ending in a slash", [](const TempDir& t) { return t.path().string() + "/"; },
       Replace::allowed, "names a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir temp;
    const std::string path = c.make(temp);
    // Taken after the name is made, so that the obstacle itself counts as part of the folder's
    // earlier state.
    const std::set<std::string> before = entries_of(temp.path());
    const std::string error = write_whole_file(path, "new bytes", c.replace, true);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(entries_of(temp.path()), before);
    for (const char* name : {"elsewhere", "out.png"}) {
      // Follows links, so in the link case both names lead to the same "kept" bytes. Pipes,
      // folders and missing names are skipped, and the pipe is never opened, which would block.
      if (fs::is_regular_file(temp / name)) {
        EXPECT_EQ(read_all(temp / name), "kept");
      }
    }
  }
}

TEST(WholeFile, ReplacesARegularFileAsMvDoesAndItsOtherLinksKeepTheOldBytes) {
  const TempDir temp;
  std::ofstream(temp / "out.png") << "old";
  // Both names share one inode. Writing in place would change link.png too; putting a new file
  // under the name leaves it with the old bytes.
  fs::create_hard_link(temp / "out.png", temp / "link.png");
  // The mask belongs to the whole process, so it is fixed at 022 for the expected 0644 (0666
  // without 022) and put back right after the write.
  const mode_t mask = umask(022);
  EXPECT_EQ(write_whole_file((temp / "out.png").string(), "new", Replace::allowed, true), "");
  umask(mask);
  EXPECT_EQ(read_all(temp / "out.png"), "new");
  EXPECT_EQ(read_all(temp / "link.png"), "old");
  EXPECT_EQ(entries_of(temp.path()), (std::set<std::string>{"link.png", "out.png"}));
  struct stat made;
  ASSERT_EQ(stat((temp / "out.png").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0644u);  // the usual permissions, not a temporary's 0600
}

TEST(WholeFile, AFileNotCommittedLeavesNothingAndNeitherDoesAnEndingSignal) {
  const TempDir temp;
  const std::string target = (temp / "clip.mkv").string();
  std::string error;
  {
    // The block ends without a commit, so the destructor has to remove the half-written file.
    WholeFile file(target, Replace::allowed, &error);
    ASSERT_TRUE(file.open()) << error;
    ASSERT_TRUE(file.write("half", &error));
    EXPECT_EQ(entries_of(temp.path()).size(), 1u);  // the hidden file alone
  }
  EXPECT_TRUE(fs::is_empty(temp.path()));

  // What a signal handler does: the listed hidden file and folder go, with the folder's files.
  WholeFile file(target, Replace::allowed, &error);
  ASSERT_TRUE(file.open()) << error;
  const fs::path folder = temp / ".series";
  fs::create_directory(folder);
  for (int i = 0; i < 3; ++i) std::ofstream(folder / ("frame-" + std::to_string(i))) << i;
  const int slot = list_unfinished(folder.c_str(), true);
  // A negative slot means that the folder was not listed, and the removal below would prove
  // nothing.
  ASSERT_GE(slot, 0);
  // Called directly instead of raising a signal, so that the test survives to look at the folder.
  // The second WholeFile is still open here, and its hidden file must go as well.
  remove_unfinished_files();
  EXPECT_TRUE(fs::is_empty(temp.path()));
  // The slot is given back only after the removal, which works from the list.
  unlist_unfinished(slot);
}

TEST(Screenshot, APairIsWrittenWholeOrNotAtAll) {
  // One byte per pixel, 64000 in all, each with palette index 3.
  const std::vector<uint8_t> frame(320 * 200, 3);
  // 256 colours of three bytes each.
  const std::vector<uint8_t> dac(768, 40);
  const ScreenshotNames names{"shot.png", "shot-1600x1200.png"};
  {
    const TempDir temp;
    EXPECT_EQ(write_screenshot(temp.path(), names, frame.data(), dac.data()), "");
    EXPECT_EQ(entries_of(temp.path()), (std::set<std::string>{names.exact, names.enlarged}));
    // A second shot of the same name replaces neither.
    const std::string again = write_screenshot(temp.path(), names, frame.data(), dac.data());
    EXPECT_NE(again.find("it exists"), std::string::npos) << again;
  }
  // Blocks each name in turn. With the enlarged name taken, the exact file must not stay behind
  // alone.
  for (const std::string& taken : {names.exact, names.enlarged}) {
    SCOPED_TRACE(taken);
    const TempDir temp;
    ASSERT_EQ(mkfifo((temp / taken).c_str(), 0600), 0);
    const std::string error = write_screenshot(temp.path(), names, frame.data(), dac.data());
    EXPECT_NE(error.find(taken + ": it exists and is not a regular file"), std::string::npos) << error;
    // Only the pipe is left: neither the other picture nor a hidden file.
    EXPECT_EQ(entries_of(temp.path()), std::set<std::string>{taken});
  }
}

// A full disk and a read-only one, as small tmpfs mounts (root only: skipped without it): the
// pair fails with the system's reason and the folder holds what it held.
TEST(Screenshot, AFullOrReadOnlyDiskLeavesNeitherFile) {
  // Noise, which compresses little: about 64 KB for the small file, megabytes for the large.
  std::vector<uint8_t> frame(320 * 200);
  uint32_t noise = 1;
  // The product wraps at 32 bits, which is defined for unsigned values. The top byte is taken
  // because the low bits of such a generator repeat after short periods. The fixed seed gives the
  // same picture on every run.
  for (uint8_t& pixel : frame) pixel = static_cast<uint8_t>((noise = noise * 1664525 + 1013904223) >> 24);
  std::vector<uint8_t> dac(768);
  // Keeps each value within the 0 to 63 of a six-bit VGA DAC: entry 10 gives 70 % 64 = 6.
  for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(i * 7 % 64);
  const ScreenshotNames names{"shot.png", "shot-1600x1200.png"};
  for (const bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "full");
    const TempDir temp;
    // Room for the small file, not for the large one.
    if (mount("tmpfs", temp.path().c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "mounting a tmpfs needs root";
    // Remounts the same empty tmpfs, so in this pass even the first file can't be created.
    if (read_only) mount(nullptr, temp.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    const std::string error = write_screenshot(temp.path(), names, frame.data(), dac.data());
    EXPECT_NE(error.find(read_only ? "Read-only file system" : "No space left on device"),
              std::string::npos)
        << error;
    // Has to come before the unmount: it looks at the mounted disk, not at the folder beneath it.
    EXPECT_TRUE(fs::is_empty(temp.path()));
    // Detaches the mount while temp still exists, since a folder that is a mount point can't be
    // removed.
    umount2(temp.path().c_str(), MNT_DETACH);
  }
}

}  // namespace
