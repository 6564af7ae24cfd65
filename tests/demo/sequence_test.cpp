// The demo's sequence over the scripted sound system: every way through the sound set-up,
// the music, the loop and the shutdown, read from one transcript of the demo's lines and the
// sound calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "demo/frame_clock.h"
#include "demo/sequence.h"
#include "demo/sound.h"
#include "pc/exit_codes.h"
#include "support/demo_folder.h"

namespace {

using testing::ElementsAreArray;
using testing::Matcher;
using testing::MatchesRegex;
using Lines = std::vector<Matcher<const std::string&>>;

// The expected code follows the text: the farewell line's length plus one, so a reworded farewell
// moves it. The 79 expected after a normal Esc elsewhere in these tests stands for a line of 78
// characters.
const int normal_exit_code = static_cast<int>(std::strlen(farewell_line)) + 1;

// The frame number depends on timing, so any digits pass, while the handle 3 and the result must
// match exactly. MatchesRegex has to match the whole line, and the parentheses are escaped because
// they are literal text here.
Matcher<const std::string&> stop_line(int result) {
  return MatchesRegex("snd: stop_module\\(3\\) at frame [0-9]+ -> " + std::to_string(result));
}

// What follows a successful init when every call succeeds. The rate 10000 is the script's default
// refresh, so a case with another refresh must spell these lines out, as the one with 70000 does.
// This list and the next must stay above the table of cases, which copies them while the file's
// globals are initialised in order.
const Lines music{
    "snd: load_module(people2.xm) -> module",
    "snd: play_module(module, 1) -> 3",
    "snd: set_timer_callbacks(10000, 0, count_frame, frame_idle, none) -> 1",
};
// A refused stop leads straight to the error line and the close: no snd_free_module call and no
// farewell come between them.
const Lines failed_stop{stop_line(0), "MIDAS error: snd_stop_module refused", "snd: close -> 1"};

// One run of the scripted program: the first members after the name are what goes in, the rest
// what must come out.
struct Case {
  const char* name;
  std::vector<std::string> arguments;
  // Words for SOUND_SCRIPT; empty means that every call succeeds.
  std::string script;
  // Empty where the run ends before it needs a key.
  std::string keys;
  Lines after_pictures;  // the whole transcript after the banner and the five report lines
  int exit_code;
  // Left empty, the palette is not checked, as in runs that end before the music is stopped and so
  // report none.
  const char* palette_at_exit = "";  // "black" after the fade, "lit" without it
};

// Cases whose end is not the point stop with a failing stop: it skips the fade.
const Case cases[] = {
    {"detected", {}, "", "\x1b",
     then({"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1"},
          then(music, {stop_line(1), "snd: free_module(module) -> 1", "snd: close -> 1",
                       farewell_line})),
     normal_exit_code, "black"},
    {"argument_shows_setup_screen", {"x"}, "stop=0", "\x1b",
     then({"snd: startup", "snd: setup_screen -> 1", "snd: refresh_rate -> 10000",
           "snd: init -> 1"},
          then(music, failed_stop)),
     255},
    {"failed_probe_shows_setup_screen", {}, "detect=0 stop=0", "\x1b",
     then({"snd: startup", "snd: detect -> 0", "snd: setup_screen -> 1",
           "snd: refresh_rate -> 10000", "snd: init -> 1"},
          then(music, failed_stop)),
     255},
    {"cancel_after_failed_probe", {}, "detect=0 screen=cancel", "",
     {"snd: startup", "snd: detect -> 0", "snd: setup_screen -> 0", "EXITED!"},
     viewer_left_exit_code},
    {"cancel_with_argument", {"x", "y"}, "screen=cancel", "",
     {"snd: startup", "snd: setup_screen -> 0", "EXITED!"}, viewer_left_exit_code},
    {"setup_screen_fails", {"x"}, "screen=fail", "",
     {"snd: startup", "snd: setup_screen -> 0", "MIDAS error: snd_setup_screen refused",
      "snd: close -> 1"},
     255},
    {"no_refresh_rate_then_esc", {}, "refresh=0", "\x1b" "x",
     {"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 0",
      "Couldn't read refresh rate. Defaulting to 70 Hz.", "Press RETURN to continue."},
     viewer_left_exit_code},
    {"no_refresh_rate_then_other_key", {}, "refresh=0 stop=0", "x\x1b",
     {"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 0",
      "Couldn't read refresh rate. Defaulting to 70 Hz.", "Press RETURN to continue.",
      "snd: init -> 1", "snd: load_module(people2.xm) -> module",
      "snd: play_module(module, 1) -> 3",
      "snd: set_timer_callbacks(70000, 0, count_frame, frame_idle, none) -> 1", stop_line(0),
      "MIDAS error: snd_stop_module refused", "snd: close -> 1"},
     255},
    {"init_fails", {}, "init=0", "\x1b",
     {"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 0",
      "MIDAS error: snd_init refused", "snd: close -> 1"},
     255},
    {"module_does_not_load", {}, "load=0", "\x1b",
     {"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1",
      "snd: load_module(people2.xm) -> null", "MIDAS error: snd_load_module refused",
      "snd: close -> 1"},
     255},
    {"module_does_not_play", {}, "play=0", "\x1b",
     {"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1",
      "snd: load_module(people2.xm) -> module", "snd: play_module(module, 1) -> 0",
      "MIDAS error: snd_play_module refused", "snd: close -> 1"},
     255},
    {"callbacks_refused", {}, "callbacks=0", "\x1b",
     {"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1",
      "snd: load_module(people2.xm) -> module", "snd: play_module(module, 1) -> 3",
      "snd: set_timer_callbacks(10000, 0, count_frame, frame_idle, none) -> 0",
      "MIDAS error: snd_set_timer_callbacks refused", "snd: close -> 1"},
     255},
    {"timer_never_ticks", {}, "ticks=0", "\x1b",
     then({"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1"},
          then(music, {"MIDAS error: Timer stopped: no tick for 2 seconds", "snd: close -> 1"})),
     255},
    {"stop_fails", {}, "stop=0", "\x1b",
     then({"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1"},
          then(music, failed_stop)),
     255, "lit"},
    {"free_fails", {}, "free=0", "\x1b",
     then({"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1"},
          then(music, {stop_line(1), "snd: free_module(module) -> 0",
                       "MIDAS error: snd_free_module refused", "snd: close -> 1"})),
     255, "lit"},
    {"close_fails", {}, "close=0", "\x1b",
     then({"snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 1"},
          then(music, {stop_line(1), "snd: free_module(module) -> 1", "snd: close -> 0",
                       "MIDAS error: snd_close refused", "snd: close -> 0"})),
     255, "lit"},
};

// Test names and failure messages show the case by its name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SequenceTest : public testing::TestWithParam<Case> {};

// The lists are compared element by element, so a missing, extra or reordered sound call fails the
// case just as a wrong line does.
TEST_P(SequenceTest, TranscriptAndExitCode) {
  const Case& c = GetParam();
  const DemoFolder folder;
  // The variable is passed even when the script is empty, so a SOUND_SCRIPT is set for each case
  // by the case itself.
  const ChildResult result =
      folder.run(SCRIPTED_PROGRAM, c.keys, c.arguments, {"SOUND_SCRIPT=" + c.script});
  EXPECT_THAT(lines_of(result.output), ElementsAreArray(then(start_up_lines(5), c.after_pictures)))
      << result.errors;
  // Checked on the raw output, because a list of lines need not show whether the last one was
  // ended.
  EXPECT_TRUE(result.output.ends_with('\n'));
  EXPECT_EQ(result.exit_code, c.exit_code) << result.errors;
  // Tests the first character: an empty string begins with its terminating zero and skips the
  // check.
  if (*c.palette_at_exit) {
    // The report goes to standard error at the process's end, so it is looked for there and never
    // disturbs the transcript.
    EXPECT_THAT(result.errors,
                testing::HasSubstr(std::string("snd: at exit the DAC is ") + c.palette_at_exit));
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, SequenceTest, testing::ValuesIn(cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// At 5 ticks a second a frame is composed well within a tick, so each turn of the loop
// lasts one tick and the frame count at the stop is the number of turns (one more when the
// first tick comes before the first turn has begun to wait).
struct KeysCase {
  const char* name;
  const char* keys;
  // Keys up to and including Esc, one for each turn.
  int turns;
};

void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }

class KeysPerTurnTest : public testing::TestWithParam<KeysCase> {};

TEST_P(KeysPerTurnTest, OneKeyIsTakenEachTurn) {
  const DemoFolder folder;
  // A refresh of 5000 milli-Hz makes a tick last 200 ms, so three turns take about 0.6 seconds.
  // The refused stop still logs the frame count, then ends the run without the fade.
  const ChildResult result =
      folder.run(SCRIPTED_PROGRAM, GetParam().keys, {}, {"SOUND_SCRIPT=refresh=5000 stop=0"});
  // The match keeps iterators into the searched string, so that string has to be a named one that
  // outlives it.
  std::smatch frame;
  const std::string output = result.output;
  // Fatal on failure, since the conversion below would throw on an empty group.
  ASSERT_TRUE(std::regex_search(output, frame, std::regex("stop_module\\(3\\) at frame ([0-9]+)")))
      << output;
  const int frames = std::stoi(frame[1]);
  // A loop that took all waiting keys in one turn would stop "ab" and Esc at about frame 1, below
  // the 3 required.
  EXPECT_GE(frames, GetParam().turns);
  // A turn that passed without taking a waiting key would push the count past this bound.
  EXPECT_LE(frames, GetParam().turns + 1);
}

// In the last case the keys after Esc must not count: a, b, c, d and Esc make 5. Its literal is
// split because e and f are hexadecimal digits and would otherwise be read as part of the \x1b
// escape.
INSTANTIATE_TEST_SUITE_P(Keys, KeysPerTurnTest,
                         testing::Values(KeysCase{"esc", "\x1b", 1},
                                         KeysCase{"two_keys_then_esc", "ab\x1b", 3},
                                         KeysCase{"keys_behind_esc", "abcd\x1b" "ef", 5}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
