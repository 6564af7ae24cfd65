// The real program, sound system and all, under SDL's dummy drivers with keys piped in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include "demo/sequence.h"
#include "support/demo_folder.h"
#include "support/non_regular_files.h"

namespace {

using testing::ElementsAreArray;

TEST(Program, RunsTheShowToTheFarewell) {
  DemoFolder folder;
  folder.resize("pisara.dat", 168000);  // exactly what the plane band reads
  const ChildResult result = folder.run(DEMO_PROGRAM, "ab\x1b");
  EXPECT_THAT(lines_of(result.output), ElementsAreArray(then(start_up_lines(5), {farewell_line})))
      << result.errors;
  EXPECT_TRUE(result.output.ends_with('\n'));
  EXPECT_EQ(result.exit_code, static_cast<int>(std::strlen(farewell_line)) + 1) << result.errors;
}

// A standard output that cannot take the farewell line (full, or closed) ends the run with 1
// and a line on standard error that says why, not with printf's -1.
TEST(Program, AFarewellLineThatCannotBeWrittenEndsWithOneAndSaysWhy) {
  const DemoFolder folder;
  const struct {
    const char* output;
    const char* reason;
  } cases[] = {{"> /dev/full", "No space left on device"}, {">&-", "it is closed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const ChildResult result =
        run_child({"/bin/sh", {"-c", std::string("exec ") + DEMO_PROGRAM + " " + c.output},
                   folder.path(), "\x1b", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}});
    EXPECT_EQ(result.exit_code, 1) << result.errors;
    EXPECT_THAT(lines_of(result.errors),
                testing::Contains(testing::AllOf(testing::HasSubstr("standard output did not take"),
                                                 testing::HasSubstr(c.reason))))
        << result.errors;
  }
}

// A machine with no sound card, as SDL's ALSA driver finds it (and any machine, for ALSA's
// default device: the card it names does not exist): ALSA's own error lines stay off the
// terminal, and one line says the show is silent. A device that opens says nothing.
TEST(Program, SaysOnceWhenTheShowRunsSilentAndNothingElse) {
  std::error_code error;
  const bool no_card = !std::filesystem::exists("/proc/asound/cards", error) ||
                       [] {
                         std::ifstream cards("/proc/asound/cards");
                         std::string first;
                         std::getline(cards, first);
                         return first.find("no soundcards") != std::string::npos;
                       }();
  DemoFolder folder;
  const ChildResult alsa =
      folder.run(DEMO_PROGRAM, "\x1b", {},
                 {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=vantre_no_card", "ALSA_PCM_CARD=vantre_no_card"});
  EXPECT_EQ(alsa.exit_code, static_cast<int>(std::strlen(farewell_line)) + 1) << alsa.errors;
  EXPECT_THAT(lines_of(alsa.output), ElementsAreArray(then(start_up_lines(5), {farewell_line})));
  if (no_card) {
    EXPECT_THAT(lines_of(alsa.errors), testing::ElementsAre("No sound device: the show runs silent."));
  } else {
    EXPECT_THAT(lines_of(alsa.errors),
                testing::Each(testing::Not(testing::StartsWith("ALSA lib"))));
  }

  const ChildResult dummy = folder.run(DEMO_PROGRAM, "\x1b");
  EXPECT_EQ(dummy.errors, "");
}

TEST(Program, EndsWithoutTop) {
  DemoFolder folder;
  folder.remove("top.bmp");
  const ChildResult result = folder.run(DEMO_PROGRAM, "\x1b");
  EXPECT_THAT(lines_of(result.output),
              ElementsAreArray(then(start_up_lines(1), {"Error opening file top.bmp."})));
  EXPECT_EQ(result.exit_code, 1);
}

struct RefusedPicture {
  const char* name;
  int order;  // its place among the pictures read
  const char* replacement;
  const char* line;
};

// Test names and failure messages show the case by the file it puts in place.
void PrintTo(const RefusedPicture& c, std::ostream* out) { *out << c.replacement; }

class RefusedPictureTest : public testing::TestWithParam<RefusedPicture> {};

TEST_P(RefusedPictureTest, EndsAfterItsReportLine) {
  const RefusedPicture& c = GetParam();
  DemoFolder folder;
  folder.replace(c.name, std::filesystem::path(SMALL_PICTURES_DIR) / c.replacement);
  const ChildResult result = folder.run(DEMO_PROGRAM, "\x1b");
  EXPECT_THAT(lines_of(result.output), ElementsAreArray(then(start_up_lines(c.order), {c.line})));
  EXPECT_EQ(result.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(
    TooSmall, RefusedPictureTest,
    testing::Values(
        RefusedPicture{"font3.bmp", 1, "font3-252x128.bmp",
                       "font3.bmp is 252x128: the scroll text needs it 256 wide and at least 128 tall."},
        RefusedPicture{"font3.bmp", 1, "font3-260x128.bmp",
                       "font3.bmp is 260x128: the scroll text needs it 256 wide and at least 128 tall."},
        RefusedPicture{"font3.bmp", 1, "font3-256x124.bmp",
                       "font3.bmp is 256x124: the scroll text needs it 256 wide and at least 128 tall."},
        RefusedPicture{"logo.bmp", 3, "logo-296x100.bmp",
                       "logo.bmp is 296x100: the logo slices need at least 297 wide and at most 193 tall."},
        RefusedPicture{"logo.bmp", 3, "logo-300x196.bmp",
                       "logo.bmp is 300x196: the logo slices need at least 297 wide and at most 193 tall."},
        RefusedPicture{"tile.bmp", 4, "tile-60x64.bmp",
                       "tile.bmp is 60x64: the tile band needs at least 64x64."},
        RefusedPicture{"tile.bmp", 4, "tile-64x60.bmp",
                       "tile.bmp is 64x60: the tile band needs at least 64x64."},
        RefusedPicture{"skytile.bmp", 5, "skytile-252x256.bmp",
                       "skytile.bmp is 252x256: the plane band needs exactly 256x256."},
        RefusedPicture{"skytile.bmp", 5, "skytile-256x252.bmp",
                       "skytile.bmp is 256x252: the plane band needs exactly 256x256."}),
    [](const auto& case_info) {
      std::string name = case_info.param.replacement;
      name = name.substr(0, name.find('.'));
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

struct BadPlaneMap {
  const char* name;
  int bytes;  // -1: no file
  const char* line;
};

void PrintTo(const BadPlaneMap& c, std::ostream* out) { *out << c.name; }

class BadPlaneMapTest : public testing::TestWithParam<BadPlaneMap> {};

TEST_P(BadPlaneMapTest, EndsTheStartUp) {
  DemoFolder folder;
  if (GetParam().bytes < 0)
    folder.remove("pisara.dat");
  else
    folder.resize("pisara.dat", GetParam().bytes);
  const ChildResult result = folder.run(DEMO_PROGRAM, "\x1b");
  EXPECT_THAT(lines_of(result.output), ElementsAreArray(then(start_up_lines(5), {GetParam().line})));
  EXPECT_EQ(result.exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(
    PlaneMap, BadPlaneMapTest,
    testing::Values(
        BadPlaneMap{"missing", -1, "Couldn't open file pisara.dat!"},
        BadPlaneMap{"empty", 0, "pisara.dat holds 0 bytes: the plane band reads 168000."},
        BadPlaneMap{"one_byte_short", 167999,
                    "pisara.dat holds 167999 bytes: the plane band reads 168000."}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Each kind of special file in the place of each data file is refused before it is read, in
// one line naming the file, at the point where the file is read; a FIFO would hang the start.
struct DataFileCase {
  const char* name;
  int pictures_before;  // the report lines before its refusal
  const char* line_prefix;
  int exit_code;
};

// Named in the test's listing by what it is, not by its bytes.
void PrintTo(const DataFileCase& file, std::ostream* out) { *out << file.name; }

class SpecialDataFileTest : public testing::TestWithParam<std::tuple<DataFileCase, SpecialFile>> {};

TEST_P(SpecialDataFileTest, IsRefusedInOneLine) {
  const auto& [file, special] = GetParam();
  DemoFolder folder;
  folder.remove(file.name);
  make_special_file(special.kind, folder / file.name);
  const ChildResult result = folder.run(DEMO_PROGRAM, "\x1b");
  const std::string line = std::string(file.line_prefix) + file.name + " is " + special.words +
                           ", not a regular file" + (file.exit_code == 1 ? "." : "");
  EXPECT_THAT(lines_of(result.output),
              ElementsAreArray(then(start_up_lines(file.pictures_before), {line})))
      << result.errors;
  EXPECT_EQ(result.exit_code, file.exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    InPlaceOfEachFile, SpecialDataFileTest,
    testing::Combine(testing::Values(DataFileCase{"font3.bmp", 0, "", 1},
                                     DataFileCase{"top.bmp", 1, "", 1},
                                     DataFileCase{"logo.bmp", 2, "", 1},
                                     DataFileCase{"tile.bmp", 3, "", 1},
                                     DataFileCase{"skytile.bmp", 4, "", 1},
                                     DataFileCase{"pisara.dat", 5, "", 1},
                                     DataFileCase{"people2.xm", 5, "MIDAS error: ", 255}),
                     testing::ValuesIn(special_files())),
    [](const auto& case_info) {
      std::string name = std::string(std::get<0>(case_info.param).name) + "_" +
                         std::get<1>(case_info.param).words;
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
      return name;
    });

// The module's failures name the file and the reason; a module cut short or with nothing to
// play is refused before it plays.
TEST(Program, ModuleFailuresNameTheFileAndTheReason) {
  const struct {
    const char* name;
    std::function<void(DemoFolder&)> damage;
    const char* line;
  } cases[] = {
      {"missing", [](DemoFolder& folder) { folder.remove("people2.xm"); },
       "MIDAS error: people2\\.xm: no such file"},
      {"cut in half",
       [](DemoFolder& folder) {
         folder.resize("people2.xm", std::filesystem::file_size(folder / "people2.xm") / 2);
       },
       "MIDAS error: people2\\.xm is damaged: it ends inside (pattern|instrument|the samples of "
       "instrument) [0-9]+"},
      {"song length 0",
       [](DemoFolder& folder) {
         std::fstream xm(folder / "people2.xm", std::ios::in | std::ios::out | std::ios::binary);
         xm.seekp(64);
         xm.write("\0\0", 2);
       },
       "MIDAS error: people2\\.xm is damaged: its song is empty"},
      {"not a module",
       [](DemoFolder& folder) { folder.replace("people2.xm", folder / "pisara.dat"); },
       "MIDAS error: people2\\.xm is not an XM module"},
  };
  for (const auto& c : cases) {
    DemoFolder folder;
    c.damage(folder);
    const ChildResult result = folder.run(DEMO_PROGRAM, "\x1b");
    EXPECT_THAT(lines_of(result.output),
                ElementsAreArray(then(start_up_lines(5), {testing::MatchesRegex(c.line)})))
        << c.name << "\n" << result.errors;
    EXPECT_EQ(result.exit_code, 255) << c.name;
  }
}

}  // namespace
