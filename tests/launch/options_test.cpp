// The command line: help, version and refused options end before anything starts; every
// other argument reaches the demo, which opens the setup screen for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launch/options.h"
#include "support/demo_folder.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

const std::string usage_line = "usage: vantre [OPTION]... [setup]";
// Ends the refusals of a malformed command line; a well-formed --data whose folder cannot be used
// gets the system's reason instead.
const std::string usage_hint = usage_line + " (see vantre --help)";

// A display that cannot be reached: a run that got as far as the machine would end with 3.
const std::vector<std::string> no_display{"SDL_VIDEODRIVER=x11", "DISPLAY=:9999"};

// The folder is removed on return, when the child has ended, so tests can look only at its output,
// errors and exit code.
ChildResult run_in_empty_folder(const std::vector<std::string>& arguments) {
  const TempDir folder;
  return run_child({DEMO_PROGRAM, arguments, folder.path(), "", no_display});
}

// With the display out of reach, an exit code of 0 shows that the text was printed without
// starting the machine.
TEST(Options, HelpAndVersionPrintAndEndBeforeTheMachineStarts) {
  const ChildResult help = run_in_empty_folder({"--help"});
  EXPECT_EQ(help.exit_code, 0) << help.errors;
  EXPECT_THAT(help.output, StartsWith(usage_line + "\n"));
  EXPECT_THAT(help.output, HasSubstr("  --data DIR "));
  EXPECT_THAT(help.output, HasSubstr("  Esc "));
  EXPECT_THAT(help.output, HasSubstr("This program's data folder: " DATA_DIR "\n"));
  EXPECT_THAT(help.output, HasSubstr("\n  255  a sound-system failure"));
  EXPECT_EQ(help.errors, "");

  // Help is found beside another argument and prints the same text in its short form; below,
  // --version is found after "setup" as well.
  const ChildResult short_help = run_in_empty_folder({"-h", "setup"});
  EXPECT_EQ(short_help.exit_code, 0);
  EXPECT_EQ(short_help.output, help.output);

  const ChildResult version = run_in_empty_folder({"setup", "--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "vantre " VANTRE_VERSION "\n");
  EXPECT_EQ(version.errors, "");
}

// The settings the command line gives, as they come into force over the defaults.
Settings from_command_line(const LaunchOptions& options) {
  // The other sources of settings are passed empty, so what differs from the defaults came from
  // the command line. A warning fails the test that called.
  std::vector<std::string> warnings;
  const Settings settings = resolve_settings({}, {}, options.settings, warnings);
  EXPECT_THAT(warnings, testing::IsEmpty());
  return settings;
}

TEST(Options, SettingsAndTheDemosArguments) {
  std::vector<std::string> words{"vantre", "--fullscreen", "--window", "800x600", "-x",
                                 "--scale", "integer", "--aspect", "square", "--shots", "shots",
                                 "--volume", "30", "--mute", "--audio-device", "No Sound",
                                 "setup"};
  // The pointers lead into the strings of `words`, which must therefore stay alive and unchanged
  // for as long as argv or the demo's arguments are used.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  const LaunchOptions options = parse_options(static_cast<int>(argv.size()), argv.data());
  const Settings settings = from_command_line(options);
  EXPECT_TRUE(settings.display.fullscreen);
  EXPECT_EQ(settings.display.window, (WindowSize{800, 600}));
  EXPECT_EQ(settings.display.scaling, ScalingMode::integer);
  EXPECT_EQ(settings.display.aspect, PixelAspect::square);
  // Screenshots go where the viewer meant, whichever folder the data is read from.
  EXPECT_EQ(settings.display.shots_folder, (std::filesystem::current_path() / "shots").string());
  EXPECT_EQ(settings.volume, 30);
  EXPECT_TRUE(settings.muted);
  EXPECT_EQ(settings.sound.device, "No Sound");
  // The demo gets the program's name, "-x" and "setup", in their order and closed by a null as
  // argv is. Options and their values are taken out: "800x600" at index 3 does not come through.
  // The pointers themselves are compared, so these are the caller's own strings and no copies.
  EXPECT_THAT(options.demo_arguments, ElementsAre(argv[0], argv[4], argv[16], nullptr));
  EXPECT_EQ(options.data_folder, "");
  EXPECT_EQ(options.config_file, "");
  EXPECT_FALSE(options.no_config || options.print_config || options.list_audio_devices);

  // A count of 1 lets the parser see the program's name alone, although argv still holds the other
  // words.
  const LaunchOptions defaults = parse_options(1, argv.data());
  EXPECT_EQ(from_command_line(defaults), default_settings({}));
  EXPECT_THAT(defaults.settings, testing::IsEmpty());

  // A later option overrides an earlier one.
  std::vector<std::string> twice{"vantre", "--volume", "30", "--volume", "70", "--config",
                                 "a.conf", "--no-config", "--print-config",
                                 "--list-audio-devices"};
  // The results of the first parse have been checked by now, so argv can be filled anew.
  argv.clear();
  for (std::string& word : twice) argv.push_back(word.data());
  const LaunchOptions later = parse_options(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(from_command_line(later).volume, 70);
  // The parser keeps the file's name although --no-config follows it: both are handed on, and
  // neither cancels the other here.
  EXPECT_EQ(later.config_file, "a.conf");
  EXPECT_TRUE(later.no_config && later.print_config && later.list_audio_devices);
}

TEST(Options, EveryValueTakesBothGnuForms) {
  // The same four options with their values apart, joined by '=', and mixed. The folder "a=b" has
  // an '=' of its own, which must survive in both forms.
  const std::vector<std::vector<std::string>> forms{
      {"--window", "800x600", "--scale", "integer", "--aspect", "square", "--shots", "a=b"},
      {"--window=800x600", "--scale=integer", "--aspect=square", "--shots=a=b"},
      {"--window=800x600", "--scale", "integer", "--aspect=square", "--shots", "a=b"},
  };
  for (const std::vector<std::string>& form : forms) {
    std::vector<std::string> words{"vantre"};
    words.insert(words.end(), form.begin(), form.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    const LaunchOptions options = parse_options(static_cast<int>(argv.size()), argv.data());
    const Settings settings = from_command_line(options);
    EXPECT_EQ(settings.display.window, (WindowSize{800, 600})) << words[1];
    EXPECT_EQ(settings.display.scaling, ScalingMode::integer);
    EXPECT_EQ(settings.display.aspect, PixelAspect::square);
    // Only the first '=' parts the name from the value.
    EXPECT_EQ(settings.display.shots_folder, (std::filesystem::current_path() / "a=b").string());
    // Neither form may leave a value behind: a stray "integer" here would open the setup screen.
    EXPECT_THAT(options.demo_arguments, ElementsAre(argv[0], nullptr));
  }
}

// Exit code 2 sets these apart from a run that reached the machine, which would end with 3. A
// value left out is told as "needs", an empty or bad one as "takes ..., not". The numbers sit just
// past the limits: 63 where a side starts at 64, 101 where the volume ends at 100. "-1" after
// --volume is read as its value, not as an option, and "--bogus=1" is reported by its name alone.
TEST(Options, RefusedCommandLinesPrintOneLineAndExit2) {
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"--bogus"}, "vantre: unknown option '--bogus'; " + usage_hint},
      {{"setup", "--"}, "vantre: unknown option '--'; " + usage_hint},
      {{"--data"}, "vantre: --data needs a folder; " + usage_hint},
      {{"--data", ""}, "vantre: --data takes a folder, not ''; " + usage_hint},
      {{"--window"}, "vantre: --window needs WIDTHxHEIGHT, each side 64 to 16384; " + usage_hint},
      {{"--window", "640x"},
       "vantre: --window takes WIDTHxHEIGHT, each side 64 to 16384, not '640x'; " + usage_hint},
      {{"--fullscreen", "--window", "63x480", "setup"},
       "vantre: --window takes WIDTHxHEIGHT, each side 64 to 16384, not '63x480'; " + usage_hint},
      {{"--scale", "nearest"},
       "vantre: --scale takes sharp, pixel or integer, not 'nearest'; " + usage_hint},
      {{"--aspect", "16:10"}, "vantre: --aspect takes 4:3 or square, not '16:10'; " + usage_hint},
      {{"--shots", ""}, "vantre: --shots takes a folder, not ''; " + usage_hint},
      {{"--data="}, "vantre: --data takes a folder, not ''; " + usage_hint},
      {{"--window=640x"},
       "vantre: --window takes WIDTHxHEIGHT, each side 64 to 16384, not '640x'; " + usage_hint},
      {{"--bogus=1"}, "vantre: unknown option '--bogus'; " + usage_hint},
      {{"--fullscreen=yes"}, "vantre: --fullscreen takes no value; " + usage_hint},
      {{"--help=all"}, "vantre: --help takes no value; " + usage_hint},
      {{"--version=2"}, "vantre: --version takes no value; " + usage_hint},
      {{"--volume", "101"}, "vantre: --volume takes 0 to 100, not '101'; " + usage_hint},
      {{"--volume", "-1"}, "vantre: --volume takes 0 to 100, not '-1'; " + usage_hint},
      {{"--volume", "5%"}, "vantre: --volume takes 0 to 100, not '5%'; " + usage_hint},
      {{"--audio-device"},
       "vantre: --audio-device needs a device's name as vantre --list-audio-devices prints "
       "it; " + usage_hint},
      {{"--config", ""}, "vantre: --config takes a file, not ''; " + usage_hint},
      {{"--mute=yes"}, "vantre: --mute takes no value; " + usage_hint},
      {{"--no-config=1"}, "vantre: --no-config takes no value; " + usage_hint},
      {{"--data", "/nonexistent/data"},
       "vantre: --data /nonexistent/data: No such file or directory"},
      {{"--data", "/etc/passwd"}, "vantre: --data /etc/passwd: Not a directory"},
      {{"--data=/etc/passwd"}, "vantre: --data /etc/passwd: Not a directory"},
  };
  for (const auto& c : cases) {
    const ChildResult result = run_in_empty_folder(c.arguments);
    EXPECT_EQ(result.exit_code, 2) << c.line;
    EXPECT_EQ(result.output, "") << c.line;
    // Matches exactly one line, so a second message after the first would fail the row.
    EXPECT_THAT(lines_of(result.errors), ElementsAre(c.line));
  }
}

// The scripted sound system cancels the setup screen and refuses to start: the transcript
// shows whether the demo was given an argument. Options and their values are none.
TEST(Options, ArgumentsThatAreNoOptionsOpenTheSetupScreen) {
  // Cancelling the screen ends the program normally, with exit code 0.
  const std::vector<testing::Matcher<const std::string&>> setup_screen{
      "snd: startup", "snd: setup_screen -> 0", "EXITED!"};
  // Without an argument the demo detects the sound hardware itself. The script then makes init
  // fail, which ends the run with 255; the error's wording is left open, as only the path taken
  // matters.
  const std::vector<testing::Matcher<const std::string&>> detection{
      "snd: startup", "snd: detect -> 1", "snd: refresh_rate -> 10000", "snd: init -> 0",
      MatchesRegex("MIDAS error: .*"), "snd: close -> 1"};
  // "-x" reaches the demo, whereas an unknown word with two dashes is refused, as the test above
  // shows. The last two rows guard the values: "800x600" and "shots" must not count as arguments,
  // but the "x" after a complete --window must.
  const struct {
    std::vector<std::string> arguments;
    bool shows_setup_screen;
  } cases[] = {
      {{"setup"}, true},
      {{"-x"}, true},
      {{"--data", DATA_DIR, "setup"}, true},
      {{"--data", DATA_DIR}, false},
      {{"--fullscreen", "--window", "800x600", "--scale", "pixel", "--aspect", "square",
        "--shots", "shots"},
       false},
      {{"--window", "800x600", "x"}, true},
  };
  for (const auto& c : cases) {
    const TempDir folder;
    // Each row runs under the same script, which settles both the setup screen and init, so the
    // arguments alone decide which of the two transcripts appears.
    const ChildResult result =
        run_child({SCRIPTED_PROGRAM, c.arguments, folder.path(), "",
                   {"SOUND_SCRIPT=screen=cancel init=0", "SDL_VIDEODRIVER=dummy",
                    "SDL_AUDIODRIVER=dummy"}});
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // The start-up lines come first on either path; the sound system's calls after them make the
    // difference.
    EXPECT_THAT(lines_of(result.output),
                ElementsAreArray(then(start_up_lines(5),
                                      c.shows_setup_screen ? setup_screen : detection)))
        << result.errors;
    EXPECT_EQ(result.exit_code, c.shows_setup_screen ? 0 : 255);
  }
}

}  // namespace
