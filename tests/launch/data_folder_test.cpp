// The data folder found from each place the program may run from: the whole transcript of a
// show ended by Esc, or of the first file that is not there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/sequence.h"
#include "support/demo_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;
using testing::HasSubstr;

// Derived from the farewell line, so the expected status follows its text: a line of 20 characters
// would give 21.
const int normal_exit_code = static_cast<int>(std::strlen(farewell_line)) + 1;

// The folder becomes the child's current folder, one of the places where data is looked for. The
// Esc given as input ends the show, and the dummy drivers spare the run a display and a sound
// device.
ChildResult run_from(const fs::path& folder, const std::string& program,
                     const std::vector<std::string>& arguments = {}) {
  return run_child({program, arguments, folder, "\x1b",
                    {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}});
}

void expect_whole_show(const ChildResult& result) {
  EXPECT_THAT(lines_of(result.output), ElementsAreArray(then(start_up_lines(5), {farewell_line})))
      << result.errors;
  EXPECT_EQ(result.exit_code, normal_exit_code) << result.errors;
}

// A folder holding "font3.bmp" alone: a run that reads from it ends at "top.bmp".
class FontOnlyFolder : public TempDir {
 public:
  FontOnlyFolder() { fs::copy_file(fs::path(DATA_DIR) / "font3.bmp", path() / "font3.bmp"); }
};

// The current folder holds the font and would be taken without the option, where the run would
// stop at "top.bmp". A whole show therefore proves that --data wins.
TEST(DataFolder, GivenFolderComesFirst) {
  const FontOnlyFolder folder;
  expect_whole_show(run_from(folder.path(), DEMO_PROGRAM, {"--data", DATA_DIR}));
}

// This program has whole data beside it, as the next test shows. Failing on "top.bmp" proves that
// the font alone decides for the current folder, and that files missing there are not fetched from
// elsewhere.
TEST(DataFolder, CurrentFolderHoldingTheFontComesBeforeTheProgramsOwn) {
  const FontOnlyFolder folder;
  const ChildResult result = run_from(folder.path(), DEMO_PROGRAM);
  EXPECT_THAT(lines_of(result.output),
              ElementsAreArray(then(start_up_lines(1), {"Error opening file top.bmp."})));
  EXPECT_EQ(result.exit_code, 1);
}

TEST(DataFolder, BuiltProgramReadsTheDataBesideIt) {
  const TempDir unrelated;
  expect_whole_show(run_from(unrelated.path(), DEMO_PROGRAM));
}

TEST(DataFolder, InstalledProgramReadsItsShareFolder) {
  const TempDir prefix;
  // Installs the build into a temporary prefix, so the test sees the layout that the install rules
  // really make and leaves the system's folders alone.
  const ChildResult install = run_child(
      {CMAKE_PROGRAM, {"--install", BUILD_DIR, "--prefix", prefix.path().string()}, BUILD_DIR, "", {}},
      120);
  ASSERT_EQ(install.exit_code, 0) << install.output << install.errors;
  const std::string installed = (prefix.path() / "bin" / "vantre").string();

  const TempDir unrelated;
  expect_whole_show(run_from(unrelated.path(), installed));
  // A whole show does not tell which folder it was read from; the help text names it, and it must
  // lie under the new prefix.
  EXPECT_THAT(run_from(unrelated.path(), installed, {"--help"}).output,
              HasSubstr("This program's data folder: " +
                        (prefix.path() / "share" / "vantre").string() + "\n"));
}

// The copy stands in a "bin" folder as an installed one does, but with no share folder next to it,
// and the current folder is another one without data. The run gets no further than the font.
TEST(DataFolder, WithoutAnyTheDemoFailsOnItsFirstFile) {
  const TempDir lone;  // a copy of the program with no data beside it
  fs::create_directory(lone.path() / "bin");
  fs::copy_file(DEMO_PROGRAM, lone.path() / "bin" / "vantre");
  const TempDir unrelated;
  const ChildResult result = run_from(unrelated.path(), (lone.path() / "bin" / "vantre").string());
  EXPECT_THAT(lines_of(result.output),
              ElementsAreArray({"VANTRE DEMO", "Error opening file font3.bmp."}));
  EXPECT_EQ(result.exit_code, 1);
}

}  // namespace
