#pragma once
// Screenshots: the exact frame as a 320 x 200 indexed PNG with the DAC's colours, and the same
// frame at 1600 x 1200 (each pixel a 5 x 6 block, pixel-exact 4:3), named with the local date,
// time and the tick.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The desktop's folder list, user-dirs.dirs: in $XDG_CONFIG_HOME, else in $HOME/.config (each
// only when set and absolute); empty when neither is.
std::filesystem::path user_dirs_file(const char* config_home, const char* home);

// The folder for screenshots: `chosen` when given, else the desktop's Pictures folder with
// "vantre" in it. The Pictures folder is $XDG_PICTURES_DIR when set and absolute, else the
// XDG_PICTURES_DIR line of `user_dirs` (the text of user-dirs.dirs: `XDG_PICTURES_DIR="$HOME/Bilder"`
// or an absolute path in quotes, the last line of it counting), else $HOME/Pictures. Empty when
// none of them is known.
std::filesystem::path screenshot_folder(const std::string& chosen, const char* xdg_pictures,
                                        std::string_view user_dirs, const char* home);

struct ScreenshotNames {
  std::string exact;     // vantre-20261224-081512-tick-001234.png
  std::string enlarged;  // vantre-20261224-081512-tick-001234-1600x1200.png
};

// The file names for a shot at local time `when`, of the frame at `tick` (left out when none).
ScreenshotNames screenshot_names(const std::tm& when, std::optional<int64_t> tick);

// Writes both files of `frame` (320 x 200 colour indices) through `dac` (768 6-bit levels) into
// `folder`, created when missing: both or neither, never replacing a file. Returns an empty
// string on success, else what went wrong, with the file's name and the system's reason.
std::string write_screenshot(const std::filesystem::path& folder, const ScreenshotNames& names,
                             const uint8_t* frame, const uint8_t* dac);
