// vantre-capture as a program: on data files written by Pillow, its PNG files (read back by
// Pillow) hold exactly the frames that compose_frame makes in this process from the same files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "demo/compose_frame.h"
#include "demo/demo_palette.h"
#include "fx/frame_counter.h"
#include "fx/sine_table.h"
#include "gfx/back_buffer.h"
#include "gfx/bmp.h"
#include "gfx/load_file.h"
#include "pc/hardware.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, which the comparisons rely on. A file that
// can't be opened reads as an empty string.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a temporary folder of its own. `dir` is a reference into `temp`, so `temp` has to
// stay declared before it.
struct Capture : testing::Test {
  const TempDir temp;
  const fs::path& dir = temp.path();

  // Runs the tool with `arguments`, words separated by spaces.
  ChildResult run(const std::string& arguments) {
    std::vector<std::string> words;
    std::istringstream split(arguments);
    // There is no quoting: a path with a space in it would reach the tool as two arguments.
    for (std::string word; split >> word;) words.push_back(word);
    return run_child({CAPTURE_TOOL, words});
  }
};

// Two runs are compared byte for byte, then one of them is decoded and held against frames
// composed in this process. The first step shows that runs agree with each other, the second that
// they agree with the demo's own drawing code.
TEST_F(Capture, WritesExactReproducibleIndexedFrames) {
  const std::string data = std::string(" --data ") + CAPTURE_DATA;
  ASSERT_EQ(run(data + " --frames 198..201 --out " + (dir / "a").string()).exit_code, 0);
  // The same options in another order, so the result must not depend on where --data stands.
  ASSERT_EQ(run("--frames 198..201 --out " + (dir / "b").string() + data).exit_code, 0);

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "a"))
    names.push_back(entry.path().filename());
  // A directory iterator promises no order. Sorting the zero-padded names puts them in tick order,
  // which the lookup by tick - 198 below needs.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names, (std::vector<std::string>{"frame-000198.png", "frame-000199.png",
                                             "frame-000200.png", "frame-000201.png"}));
  for (const std::string& name : names)
    EXPECT_EQ(read_all(dir / "a" / name), read_all(dir / "b" / name)) << name;

  // The same frames composed here, from a fresh start.
  build_sine_table();
  Image font{}, top{}, logo{}, tile{}, sky{};
  const std::string from = CAPTURE_DATA;
  for (auto [name, image] : {std::pair{"font3.bmp", &font}, {"top.bmp", &top},
                             {"logo.bmp", &logo}, {"tile.bmp", &tile}, {"skytile.bmp", &sky}})
    ASSERT_TRUE(read_bmp((from + "/" + name).c_str(), image, stderr)) << name;
  int32_t length = 0;
  uint8_t* map = load_file((from + "/pisara.dat").c_str(), &length);
  // ScenePictures carries the map as a bare pointer without its length, so the size has to be
  // checked before anything is composed.
  ASSERT_GE(length, 168000);
  const ScenePictures pictures{&font, &logo, &tile, &sky, map};
  start_scene();

  std::string palette;  // demo_palette through the 6-bit DAC, as the display shows it
  // The shift drops an 8-bit level to the DAC's six bits, so 255 becomes 63, and shown_level turns
  // that into the level expected in the PNG's palette.
  for (uint8_t level : demo_palette) palette += static_cast<char>(shown_level(level >> 2));
  // Composing starts at tick 0 although only 198 to 201 are compared, so that anything carried
  // over from one frame to the next has its full history.
  for (int32_t tick = 0; tick <= 201; ++tick) {
    // The tick reaches compose_frame through this shared counter and not as an argument, so it
    // must be stored before the call.
    frame_counter.store(tick);
    compose_frame(pictures);
    if (tick < 198) continue;
    const fs::path png = dir / "a" / names[tick - 198];
    const fs::path raw = dir / "raw";
    ASSERT_EQ(run_child({PIL_PYTHON, {READ_PNG_SCRIPT, png.string(), raw.string()}}).exit_code, 0)
        << png;
    const std::string decoded = read_all(raw);
    // The script's output is 256 palette entries of three bytes, then one index per pixel of the
    // 320x200 picture. Comparing indices as well as palette catches a picture that looks right but
    // is numbered differently.
    ASSERT_EQ(decoded.size(), 768u + 64000u);
    EXPECT_EQ(decoded.substr(0, 768), palette) << png;
    EXPECT_EQ(decoded.substr(768), std::string(back_buffer, back_buffer + 64000)) << png;
  }
  for (Image* image : {&font, &top, &logo, &tile, &sky}) std::free(image->pixels);
  std::free(map);
}

TEST_F(Capture, RefusesBadArgumentsInOneLine) {
  const std::string out = " --out " + (dir / "frames").string();
  const std::string data = std::string(" --data ") + CAPTURE_DATA;
  // The first entry leaves --frames out altogether, and 2147483648 is one more than a 32-bit
  // signed tick can hold.
  const char* frames[] = {"", " --frames", " --frames 5..3", " --frames 1-2", " --frames ..4",
                          " --frames 2..", " --frames -1..4", " --frames 1..2147483648",
                          " --frames 0x1..4", " --frames 1..2x"};
  for (const char* f : frames) {
    SCOPED_TRACE(f);
    // The frames option goes last so that the bare " --frames" really has no word after it to take
    // as its value.
    const ChildResult r = run(data + out + f);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(lines_of(r.errors).size(), 1u) << r.errors;
    EXPECT_EQ(r.output, "");
  }
  for (const std::string& arguments :
       {data + " --frames 0..1", data + " --frames 0..1 --out", data + out + " --frames 0..1 -x"}) {
    SCOPED_TRACE(arguments);
    const ChildResult r = run(arguments);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(lines_of(r.errors).size(), 1u) << r.errors;
  }
  // None of the refused runs may have created the output folder, even those that named it
  // correctly.
  EXPECT_FALSE(fs::exists(dir / "frames"));

  const ChildResult help = run("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* word : {"--data", "--frames A..B", "--out", "frame-000123.png"})
    EXPECT_NE(help.output.find(word), std::string::npos) << word;
  EXPECT_EQ(run("-h").output, help.output);
  const ChildResult version = run("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_THAT(version.output, testing::MatchesRegex("vantre-capture [0-9]+\\.[0-9]+\\.[0-9]+\n"));

  // These runs give no --data, yet the message is about the faulty option: errors in the arguments
  // as written are reported ahead of missing ones. `out` starts with a space, so "--frames="
  // stands there with an empty value.
  const struct {
    std::string arguments, says;
  } refused[] = {
      {"--show=yes" + out, "vantre-capture: --show takes no value (see --help)"},
      {"--help=all", "vantre-capture: --help takes no value (see --help)"},
      {"--bogus=1" + out, "vantre-capture: unknown argument '--bogus' (see --help)"},
      {"--frames=" + out,
       "vantre-capture: --frames takes A..B or N, ticks 0 to 2147483647, not '' (see --help)"},
      {"--frames=3..1" + out, "vantre-capture: --frames 3..1: the span ends before it starts (see --help)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    const ChildResult r = run(c.arguments);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_THAT(lines_of(r.errors), testing::ElementsAre(c.says));
  }
  EXPECT_FALSE(fs::exists(dir / "frames"));
}

// Standard output stays empty: the demo's report of the files it reads is held back, or with
// --verbose goes to standard error; the values come either way.
TEST_F(Capture, PrintsNothingButWhatIsAskedFor) {
  const std::string data = CAPTURE_DATA;
  const ChildResult quiet = run("--data=" + data + " --frames=7 --out=" + (dir / "q").string());
  EXPECT_EQ(quiet.exit_code, 0) << quiet.errors;
  EXPECT_EQ(quiet.output, "");
  // Standard error is no terminal: the progress bar's figures in one line, and nothing else.
  ASSERT_EQ(lines_of(quiet.errors).size(), 1u) << quiet.errors;
  // rfind with position 0 tests only the start of the line. What follows "in " is left out of the
  // comparison.
  EXPECT_EQ(quiet.errors.rfind("vantre-capture: 1 frame (0.014 s of the show) in ", 0), 0u);
  EXPECT_TRUE(fs::exists(dir / "q" / "frame-000007.png"));

  const ChildResult verbose =
      run("--verbose --data " + data + " --frames 7 --out " + (dir / "v").string());
  EXPECT_EQ(verbose.exit_code, 0);
  EXPECT_EQ(verbose.output, "");
  const std::vector<std::string> report = lines_of(verbose.errors);
  ASSERT_EQ(report.size(), 6u) << verbose.errors;  // one line per picture, then the figures
  // One byte per pixel: 256 * 128 = 32768.
  EXPECT_EQ(report[0], data + "/font3.bmp: 256x128, colors: 256, size: 32768 B");
  EXPECT_EQ(read_all(dir / "v" / "frame-000007.png"), read_all(dir / "q" / "frame-000007.png"));
}

// Unusable data ends with exit code 1, where bad arguments give 2. The short map lacks 4800 of its
// 168000 bytes, and the run must notice before it creates the output folder.
TEST_F(Capture, RefusesMissingOrShortDataWithOneLine) {
  const struct {
    std::string data, says;
  } cases[] = {
      {(dir / "nothing").string(), "Error opening file " + (dir / "nothing").string() +
                                       "/font3.bmp."},
      {SHORT_MAP_DATA, std::string(SHORT_MAP_DATA) +
                           "/pisara.dat holds 163200 bytes: the plane band reads 168000."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const ChildResult r =
        run("--data " + c.data + " --frames 0..0 --out " + (dir / "frames").string());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_THAT(lines_of(r.errors), testing::ElementsAre(c.says));
    EXPECT_FALSE(fs::exists(dir / "frames"));
  }
}

}  // namespace
