// The viewer's settings as text: the order in which the sources override each other, the bad
// lines of a file, the remembered state and the commented file of the defaults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "viewer/settings_paths.h"
#include "viewer/settings_text.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const SoundChoices sound{{22050, 44100, 48000},
                         {"8-bit mono", "16-bit stereo"},
                         {"nearest", "linear"},
                         {512, 1024},
                         {"", 44100, "16-bit stereo", "linear", 1024}};

std::string shown(const char* key, const Settings& settings) {
  return setting_key(key)->show(settings);
}

TEST(Settings, EachSourceOverridesTheOnesBeforeIt) {
  // An empty text: the source does not name the key.
  const struct {
    const char* key;
    std::string state, file, command_line;
    std::string in_force;
  } cases[] = {
      {"volume", "", "", "", "100"},
      {"volume", "40", "", "", "40"},
      {"volume", "40", "60", "", "60"},
      {"volume", "40", "60", "80", "80"},
      {"volume", "40", "", "80", "80"},
      {"volume", "", "60", "", "60"},
      {"scale", "pixel", "integer", "", "integer"},
      {"window", "800x600", "", "1024x768", "1024x768"},
      {"fullscreen", "yes", "no", "", "no"},
      {"mute", "", "", "yes", "yes"},
      {"window-position", "-1280,40", "", "", "-1280,40"},
      {"aspect", "square", "", "", "square"},
      // A bad value leaves what came before it in force.
      {"scale", "pixel", "blurry", "", "pixel"},
      {"volume", "", "loud", "", "100"},
      {"mixing-rate", "", "22050", "", "22050"},
      {"mixing-rate", "", "44000", "", "44100"},
      // The state keeps only what it remembers; the file may set everything.
      {"shots", "/state/shots", "", "", ""},
      {"shots", "/state/shots", "/file/shots", "", "/file/shots"},
      {"audio-device", "Card", "", "", ""},
      {"audio-device", "", "USB Audio (hw:1,0)", "", "USB Audio (hw:1,0)"},
      {"audio-device", "", "USB Audio", "No Sound", "No Sound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.state + " / " + c.file + " / " + c.command_line);
    const auto line = [&](const std::string& value) {
      return value.empty() ? "" : std::string(c.key) + " = " + value + "\n";
    };
    const std::vector<SettingsText> files{{"state", line(c.state), true},
                                          {"file", line(c.file), false}};
    std::vector<SettingAssignment> command_line;
    if (!c.command_line.empty()) command_line.push_back({c.key, c.command_line});
    std::vector<std::string> warnings;
    const Settings settings = resolve_settings(sound, files, command_line, warnings);
    EXPECT_EQ(shown(c.key, settings), c.in_force);
  }
}

TEST(Settings, ABadLineIsOneWarningAndChangesNothing) {
  const struct {
    std::string line;
    bool remembered_only;
    std::string warning;  // empty: the line is good or skipped
  } cases[] = {
      {"# a comment = with an equals sign", false, ""},
      {"   \t", false, ""},
      {"  #volume = 5", false, ""},
      {"bogus = 1", false, "f:1: unknown setting 'bogus'; ignored"},
      {"Volume = 5", false, "f:1: unknown setting 'Volume'; ignored"},
      {"volume", false, "f:1: 'volume' is no 'key = value' line; ignored"},
      {"= 5", false, "f:1: unknown setting ''; ignored"},
      {"volume = 101", false, "f:1: volume takes 0 to 100, not '101'; using 100"},
      {"volume = 5%", false, "f:1: volume takes 0 to 100, not '5%'; using 100"},
      {"volume = +5", false, "f:1: volume takes 0 to 100, not '+5'; using 100"},
      {"volume =", false, "f:1: volume takes 0 to 100, not ''; using 100"},
      {"scale = Sharp", false, "f:1: scale takes sharp, pixel or integer, not 'Sharp'; using sharp"},
      {"fullscreen = maybe", false, "f:1: fullscreen takes yes or no, not 'maybe'; using no"},
      {"window = 63x480", false,
       "f:1: window takes WIDTHxHEIGHT, each side 64 to 16384, not '63x480'; using the default"},
      {"window-position = 10;10", false,
       "f:1: window-position takes X,Y, each -32768 to 32767, not '10;10'; using the default"},
      {"window-position = 40000,0", false,
       "f:1: window-position takes X,Y, each -32768 to 32767, not '40000,0'; using the default"},
      {"mixing-rate = 44.1k", false,
       "f:1: mixing-rate takes 22050, 44100 or 48000, not '44.1k'; using 44100"},
      {"output = 24-bit stereo", false,
       "f:1: output takes 8-bit mono or 16-bit stereo, not '24-bit stereo'; using 16-bit stereo"},
      {"quality = cubic", false,
       "f:1: quality takes nearest or linear, not 'cubic'; using linear"},
      {"buffer = 1000", false, "f:1: buffer takes 512 or 1024, not '1000'; using 1024"},
      {"shots =", false, "f:1: shots takes a folder, not ''; using the default"},
      {"shots = /x", true, "f:1: 'shots' is not remembered from one run to the next; ignored"},
      {"audio-device = Card", true,
       "f:1: 'audio-device' is not remembered from one run to the next; ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Settings settings = default_settings(sound);
    std::vector<std::string> warnings;
    apply_settings_text({"f", c.line, c.remembered_only}, sound, settings, warnings);
    EXPECT_EQ(settings, default_settings(sound));
    if (c.warning.empty()) {
      EXPECT_THAT(warnings, IsEmpty());
    } else {
      EXPECT_THAT(warnings, ElementsAre(c.warning));
    }
  }
}

TEST(Settings, LinesAreReadAsTheViewerWroteThem) {
  const std::string text =
      "# vantre\r\n"
      "  scale   =   pixel  \r\n"
      "\n"
      "volume=30\n"
      "shots = /home/a/my = shots\n"
      "audio-device = USB Audio  (hw:1,0)\n"
      "bogus\n"
      "mute = on\n"
      "volume = 40";  // the last line without its end, the later of two lines winning
  Settings settings = default_settings(sound);
  std::vector<std::string> warnings;
  apply_settings_text({"/home/a/.config/vantre/vantre.conf", text, false}, sound, settings,
                      warnings);
  EXPECT_EQ(settings.display.scaling, ScalingMode::pixel);
  EXPECT_EQ(settings.volume, 40);
  EXPECT_TRUE(settings.muted);
  EXPECT_EQ(settings.display.shots_folder, "/home/a/my = shots");
  EXPECT_EQ(settings.sound.device, "USB Audio  (hw:1,0)");
  EXPECT_THAT(warnings, ElementsAre("/home/a/.config/vantre/vantre.conf:7: 'bogus' is no "
                                    "'key = value' line; ignored"));
}

Settings remembered_example() {
  Settings settings = default_settings(sound);
  settings.display.fullscreen = true;
  settings.display.window = WindowSize{1234, 567};
  settings.display.place = WindowPlace{-1280, 32};
  settings.display.scaling = ScalingMode::integer;
  settings.display.aspect = PixelAspect::square;
  settings.volume = 70;
  settings.muted = true;
  return settings;
}

TEST(Settings, TheRememberedStateComesBackAsItWasWritten) {
  Settings settings = remembered_example();
  settings.display.shots_folder = "/not/remembered";
  settings.sound.device = "Not remembered";
  const std::string state = remembered_state_text(settings);
  Settings read = default_settings(sound);
  std::vector<std::string> warnings;
  apply_settings_text({"state", state, true}, sound, read, warnings);
  EXPECT_EQ(read, remembered_example());
  EXPECT_THAT(warnings, IsEmpty());
  // Nothing to remember of a window whose size and place were never chosen: no line for them.
  EXPECT_EQ(remembered_state_text(default_settings(sound)),
            "fullscreen = no\nscale = sharp\naspect = 4:3\nvolume = 100\nmute = no\n");
}

// A state file cut short anywhere (by whatever wrote it, not by the program: its writes are
// whole) costs at most its last line, with one warning, and never more.
TEST(Settings, AStateCutShortCostsItsLastLineAtMost) {
  const Settings whole = remembered_example();
  const std::string state = remembered_state_text(whole);
  for (size_t length = 0; length <= state.size(); ++length) {
    const std::string cut = state.substr(0, length);
    SCOPED_TRACE(cut);
    Settings read = default_settings(sound);
    std::vector<std::string> warnings;
    apply_settings_text({"state", cut, true}, sound, read, warnings);
    EXPECT_LE(warnings.size(), 1u);
    // Every line that is there whole has come back.
    const std::string whole_lines = cut.substr(0, cut.rfind('\n') + 1);
    for (const SettingKey& key : setting_keys()) {
      const std::string line = std::string(key.name) + " = " + key.show(whole) + "\n";
      if (key.remembered && whole_lines.find(line) != std::string::npos) {
        EXPECT_EQ(key.show(read), key.show(whole)) << key.name;
      }
    }
  }
}

// The file of the defaults, every setting uncommented, is read without a warning and sets
// every setting to its default.
TEST(Settings, TheFileOfTheDefaultsSetsEachKeyToItsDefault) {
  const std::string text = default_settings_text(sound);
  std::string uncommented;
  int keys = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const bool setting = line.size() > 1 && line[0] == '#' && line[1] != ' ' &&
                         line.find(" = ") != std::string::npos;
    keys += setting;
    uncommented += (setting ? line.substr(1) : line) + "\n";
  }
  // The keys whose default is no value (the window's size and place, the screenshots' folder,
  // the audio device) stay commented: a line without a value would be a bad one.
  EXPECT_EQ(keys, static_cast<int>(setting_keys().size()) - 4);
  Settings read = remembered_example();
  read.display.window.reset();
  read.display.place.reset();
  std::vector<std::string> warnings;
  apply_settings_text({"defaults", uncommented, false}, sound, read, warnings);
  EXPECT_THAT(warnings, IsEmpty());
  EXPECT_EQ(read, default_settings(sound));
  for (const SettingKey& key : setting_keys()) {
    EXPECT_NE(text.find("\n#" + std::string(key.name) + " ="), std::string::npos) << key.name;
  }
}

TEST(Settings, FilesLiveInTheXdgBaseDirectories) {
  const struct {
    const char* xdg;
    const char* home;
    std::string settings, state;
  } cases[] = {
      {"/x", "/home/a", "/x/vantre/vantre.conf", "/x/vantre/vantre.state"},
      {nullptr, "/home/a", "/home/a/.config/vantre/vantre.conf",
       "/home/a/.local/state/vantre/vantre.state"},
      // A relative or empty base directory does not count, as the XDG rules say.
      {"relative", "/home/a", "/home/a/.config/vantre/vantre.conf",
       "/home/a/.local/state/vantre/vantre.state"},
      {"", "/home/a", "/home/a/.config/vantre/vantre.conf",
       "/home/a/.local/state/vantre/vantre.state"},
      {nullptr, nullptr, "", ""},
      {nullptr, "home", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(settings_file_path(c.xdg, c.home), c.settings);
    EXPECT_EQ(state_file_path(c.xdg, c.home), c.state);
  }
}

}  // namespace
