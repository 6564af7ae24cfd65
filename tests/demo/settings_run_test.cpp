// The viewer's settings through whole runs of the program: remembered from one run to the next
// and overridden in their order, bad lines and unusable folders as warnings on standard error
// only, and a configured audio device that reaches the sound system's detection alone. The
// demo's own transcript on standard output is the same in every one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "demo/sequence.h"
#include "support/demo_folder.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

const int normal_exit_code = static_cast<int>(std::strlen(farewell_line)) + 1;

std::string text_of(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The value of `key` in a settings text, empty when it has no line.
std::string value_in(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(key + " = ")) return line.substr(key.size() + 3);
  }
  return "";
}

class SettingsRun : public testing::Test {
 protected:
  std::filesystem::path state_file() const { return homes / "state" / "vantre" / "vantre.state"; }
  std::filesystem::path settings_file() const {
    return homes / "config" / "vantre" / "vantre.conf";
  }
  std::vector<std::string> environment() const {
    return {"XDG_CONFIG_HOME=" + (homes / "config").string(),
            "XDG_STATE_HOME=" + (homes / "state").string()};
  }
  // A whole run of the real program to its farewell, its transcript checked.
  ChildResult run_show(std::vector<std::string> arguments,
                       std::vector<std::string> extra = {}) const {
    std::vector<std::string> env = environment();
    env.insert(env.begin(), extra.begin(), extra.end());
    const ChildResult result = folder.run(DEMO_PROGRAM, "\x1b", arguments, env);
    EXPECT_THAT(lines_of(result.output),
                ElementsAreArray(then(start_up_lines(5), {farewell_line})))
        << result.errors;
    EXPECT_EQ(result.exit_code, normal_exit_code);
    return result;
  }

  DemoFolder folder;
  TempDir homes;
};

TEST_F(SettingsRun, EachRunStartsFromTheLastAndEachSourceOverridesTheOneBefore) {
  const struct {
    std::vector<std::string> arguments;
    std::string settings_file;  // empty: none
    std::string volume, scale;  // remembered after the run
  } runs[] = {
      {{}, "", "100", "sharp"},
      {{"--volume", "30", "--scale", "pixel"}, "", "30", "pixel"},
      {{}, "", "30", "pixel"},                                       // read, kept
      {{}, "volume = 50\n", "50", "pixel"},                          // the file over the state
      {{"--volume", "70", "--scale", "integer"}, "volume = 50\n", "70", "integer"},
      {{"--mute"}, "", "70", "integer"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(testing::PrintToString(run.arguments) + " " + run.settings_file);
    std::filesystem::remove(settings_file());
    if (!run.settings_file.empty()) write_text(settings_file(), run.settings_file);
    const ChildResult result = run_show(run.arguments);
    EXPECT_EQ(result.errors, "");
    const std::string state = text_of(state_file());
    EXPECT_EQ(value_in(state, "volume"), run.volume) << state;
    EXPECT_EQ(value_in(state, "scale"), run.scale) << state;
    // The dummy driver's window: the default size, the place it was given.
    EXPECT_EQ(value_in(state, "window"), "640x480") << state;
    EXPECT_THAT(value_in(state, "window-position"), MatchesRegex("-?[0-9]+,-?[0-9]+")) << state;
  }
  EXPECT_EQ(value_in(text_of(state_file()), "mute"), "yes");

  // Nothing read or written: neither the file's bad line nor the state counts.
  write_text(settings_file(), "volume = loud\n");
  const std::string before = text_of(state_file());
  const ChildResult untouched = run_show({"--no-config", "--volume", "10"});
  EXPECT_EQ(untouched.errors, "");
  EXPECT_EQ(text_of(state_file()), before);

  // --config names another file, read instead of the usual one.
  const std::filesystem::path other = homes / "other.conf";
  write_text(other, "scale = pixel\n");
  run_show({"--config", other.string()});
  EXPECT_EQ(value_in(text_of(state_file()), "scale"), "pixel");
}

// A show ended by a signal that asks it to end leaves the window's state as the close would,
// whole and nothing beside it, and ends with the signal. The state's folder comes with the
// window's first refresh, which makes the state ready for such an end.
TEST_F(SettingsRun, AShowEndedBySighupSigintOrSigtermRemembersItsState) {
  // bash takes the last of two equal names in its environment: the settings' homes are set here.
  const std::string script =
      "set -m\n"  // a job of its own, so that SIGINT is not ignored in the background
      "XDG_CONFIG_HOME=\"$1/config\" XDG_STATE_HOME=\"$1/state\" \"$0\" --volume 30 "
      "--scale pixel --window 500x400 </dev/null >/dev/null &\n"
      "for i in $(seq 600); do [ -d \"$1/state/vantre\" ] && break; sleep 0.05; done\n"
      "sleep 0.5\nkill -\"$2\" $!\nwait $!\necho $?\n";
  for (const int signal_number : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal_number));
    std::filesystem::remove_all(homes / "state");
    const ChildResult result = run_child(
        {"/bin/bash",
         {"-c", script, DEMO_PROGRAM, homes.path().string(), std::to_string(signal_number)},
         folder.path(),
         "",
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}});
    EXPECT_EQ(result.output, std::to_string(128 + signal_number) + "\n") << result.errors;
    const std::string state = text_of(state_file());
    EXPECT_EQ(value_in(state, "volume"), "30") << state;
    EXPECT_EQ(value_in(state, "scale"), "pixel") << state;
    EXPECT_EQ(value_in(state, "window"), "500x400") << state;
    std::error_code error;
    const auto entries = std::distance(
        std::filesystem::directory_iterator(state_file().parent_path(), error),
        std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
  }
}

TEST_F(SettingsRun, BadLinesAndUnusableFoldersAreWarningsAndTheShowGoesOn) {
  write_text(settings_file(), "# mine\nscale = blurry\nbogus = 1\nvolume = 40\n");
  // A regular file where the state's folder would be: it can be neither read nor written.
  const std::filesystem::path blocked = homes / "blocked";
  write_text(blocked, "");
  const ChildResult result = run_show({}, {"XDG_STATE_HOME=" + blocked.string()});
  const std::string file = settings_file().string();
  EXPECT_THAT(lines_of(result.errors),
              ElementsAre("vantre: cannot read " + blocked.string() +
                              "/vantre/vantre.state: Not a directory; going on without it",
                          "vantre: " + file +
                              ":2: scale takes sharp, pixel or integer, not 'blurry'; using sharp",
                          "vantre: " + file + ":3: unknown setting 'bogus'; ignored",
                          MatchesRegex("vantre: the window's state is not remembered: cannot "
                                       "make .*/blocked/vantre: .*")));

  // A folder where the state file would be: it cannot be read, and it is left alone.
  std::filesystem::remove(settings_file());
  std::filesystem::create_directories(state_file());
  const ChildResult unreadable = run_show({});
  EXPECT_THAT(lines_of(unreadable.errors),
              ElementsAre("vantre: " + state_file().string() +
                              " is a directory, not a regular file; going on without it",
                          MatchesRegex("vantre: the window's state is not remembered: cannot "
                                       "write .*: it exists and is not a regular file")));
  EXPECT_TRUE(std::filesystem::is_directory(state_file()));
}

TEST_F(SettingsRun, ASettingsFileNamedOnTheCommandLineMustBeThere) {
  const ChildResult result = folder.run(
      DEMO_PROGRAM, "\x1b", {"--config", (homes / "missing.conf").string()}, environment());
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_THAT(lines_of(result.errors),
              ElementsAre("vantre: no settings file " + (homes / "missing.conf").string()));
}

TEST_F(SettingsRun, TheFileOfTheDefaultsIsASettingsFileThatChangesNothing) {
  const ChildResult printed = folder.run(DEMO_PROGRAM, "", {"--print-config"}, environment());
  EXPECT_EQ(printed.exit_code, 0);
  EXPECT_THAT(printed.output, HasSubstr("\n#volume = 100\n"));
  EXPECT_FALSE(std::filesystem::exists(state_file()));
  write_text(settings_file(), printed.output);
  EXPECT_EQ(run_show({}).errors, "");
}

TEST_F(SettingsRun, TheAudioDevicesAreListedByTheNamesTheSettingsTake) {
  const ChildResult listed =
      folder.run(DEMO_PROGRAM, "", {"--list-audio-devices"}, environment());
  EXPECT_EQ(listed.exit_code, 0);
  const std::vector<std::string> names = lines_of(listed.output);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "No Sound");
  // Each one plays the show as detection would.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run_show({"--audio-device", name}).errors, "");
  }
}

// Detection tries only the configured device; one that is not there fails it, and the set-up
// goes on as after any failed detection: the setup screen, which has no terminal here.
TEST_F(SettingsRun, AConfiguredDeviceThatIsNotThereFailsDetection) {
  write_text(settings_file(), "audio-device = Nowhere\n");
  const ChildResult result = folder.run(DEMO_PROGRAM, "\x1b", {}, environment());
  EXPECT_THAT(lines_of(result.output),
              ElementsAreArray(
                  then(start_up_lines(5), {"MIDAS error: No terminal for the setup screen"})));
  EXPECT_EQ(result.exit_code, 255);
}

// Over the scripted sound system: the same calls in the same order, with a device configured
// or not; detection alone knows of it.
TEST_F(SettingsRun, AConfiguredDeviceReplacesDetectionOnly) {
  const auto transcript = [&](std::vector<std::string> arguments) {
    std::vector<std::string> env = environment();
    env.push_back("SOUND_SCRIPT=stop=0");
    return lines_of(folder.run(SCRIPTED_PROGRAM, "\x1b", arguments, env).output);
  };
  const std::vector<std::string> detected = transcript({});
  std::vector<std::string> named = detected;
  for (std::string& line : named) {
    if (line == "snd: detect -> 1") line = "snd: detect 'Scripted output' -> 1";
  }
  EXPECT_NE(named, detected);
  EXPECT_EQ(transcript({"--audio-device", "Scripted output"}), named);
  write_text(settings_file(), "audio-device = Scripted output\nmixing-rate = 22050\n");
  EXPECT_EQ(transcript({}), named);
  // An argument still opens the setup screen instead of detection.
  const std::vector<std::string> setup = transcript({"setup"});
  EXPECT_EQ(transcript({"--audio-device", "Scripted output", "setup"}), setup);
}

}  // namespace
