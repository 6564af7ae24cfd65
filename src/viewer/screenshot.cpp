/*
 * Works out where screenshots go, what they are called, and writes one frame as a pair of PNG
 * files. The environment values and the text of user-dirs.dirs come in as arguments, and the
 * folder is found by falling through the sources until one gives a path. An empty path stands for
 * "not known" all the way up to write_screenshot, which refuses it. Errors travel as text, with an
 * empty string for success.
 */
#include "viewer/screenshot.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "pc/frame_size.h"
#include "pc/shown_colours.h"
#include "viewer/frame_png.h"
#include "viewer/picture_scaling.h"
#include "viewer/whole_file.h"

namespace {

constexpr int block_width = 5;  // 1600 x 1200: 4:3 with every screen pixel a whole block
constexpr int block_height = 6;

// An unset variable (null) and an empty one both count as not absolute, so callers need no check
// of their own.
bool absolute(const char* path) { return path && path[0] == '/'; }

// All blanks give an empty view; the test is needed because substr throws when it starts at npos.
std::string_view trimmed_start(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

// The folder a user-dirs.dirs line gives for `key`, as xdg-user-dirs writes and reads it:
// KEY="$HOME/rest", KEY="$HOME" or KEY="/absolute", a backslash quoting the next character.
// Empty when the line is about another key, malformed, or needs a home that is unknown.
std::filesystem::path user_dirs_value(std::string_view line, std::string_view key,
                                      const char* home) {
  line = trimmed_start(line);
  // A longer key with the same beginning gets past this test but fails at the '=' below, since its
  // next character is another letter.
  if (!line.starts_with(key)) return {};
  line = trimmed_start(line.substr(key.size()));
  if (!line.starts_with('=')) return {};
  line = trimmed_start(line.substr(1));
  if (!line.starts_with('"')) return {};
  line.remove_prefix(1);
  std::string folder;
  constexpr std::string_view home_prefix = "$HOME";
  // $HOME counts only as a whole word: "$HOME/Bilder" and "$HOME" pass, while "$HOMES/x" falls
  // through to the test for '/' and is refused.
  if (line.starts_with(home_prefix) &&
      (line.size() == home_prefix.size() || line[home_prefix.size()] == '/' ||
       line[home_prefix.size()] == '"')) {
    if (!absolute(home)) return {};
    folder = home;
    line.remove_prefix(home_prefix.size());
  } else if (!line.starts_with('/')) {
    return {};
  }
  // With home /home/a and `/Bilder"` left in the line, this builds /home/a/Bilder and returns at
  // the quote; whatever follows the quote is ignored.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') return folder;
    // Stepping over the backslash adds the next character unseen, so \" puts a quote in the name
    // and does not end it.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    folder += line[i];
  }
  return {};  // no closing quote
}

std::filesystem::path desktop_pictures(std::string_view user_dirs, const char* home) {
  std::filesystem::path found;
  while (!user_dirs.empty()) {
    const size_t end = user_dirs.find('\n');
    std::filesystem::path folder =
        user_dirs_value(user_dirs.substr(0, end), "XDG_PICTURES_DIR", home);
    // A later valid line replaces an earlier one, but a line that gives nothing leaves the earlier
    // folder in force.
    if (!folder.empty()) found = std::move(folder);
    // Without a newline the rest becomes empty, which ends the loop after an unterminated last
    // line.
    user_dirs = end == std::string_view::npos ? std::string_view{} : user_dirs.substr(end + 1);
  }
  return found;
}

std::filesystem::path pictures_folder(const char* xdg_pictures, std::string_view user_dirs,
                                      const char* home) {
  if (absolute(xdg_pictures)) return xdg_pictures;
  std::filesystem::path desktop = desktop_pictures(user_dirs, home);
  if (!desktop.empty()) return desktop;
  if (absolute(home)) return std::filesystem::path(home) / "Pictures";
  return {};
}

}  // namespace

std::filesystem::path user_dirs_file(const char* config_home, const char* home) {
  if (absolute(config_home)) return std::filesystem::path(config_home) / "user-dirs.dirs";
  if (absolute(home)) return std::filesystem::path(home) / ".config" / "user-dirs.dirs";
  return {};
}

std::filesystem::path screenshot_folder(const std::string& chosen, const char* xdg_pictures,
                                        std::string_view user_dirs, const char* home) {
  // A chosen folder is taken as it stands: it may be relative, and no "vantre" is added to it.
  if (!chosen.empty()) return chosen;
  const std::filesystem::path pictures = pictures_folder(xdg_pictures, user_dirs, home);
  // Empty has to stay empty: joined with "vantre" it would become a relative path in the current
  // directory.
  return pictures.empty() ? pictures : pictures / "vantre";
}

ScreenshotNames screenshot_names(const std::tm& when, std::optional<int64_t> tick) {
  char stem[64];
  std::strftime(stem, sizeof stem, "vantre-%Y%m%d-%H%M%S", &when);
  std::string base = stem;
  if (tick) {
    char tick_text[32];
    // Six digits is the least width, not a limit: tick 1234 gives -tick-001234, and a longer
    // number keeps all its digits.
    std::snprintf(tick_text, sizeof tick_text, "-tick-%06lld", static_cast<long long>(*tick));
    base += tick_text;
  }
  return {base + ".png", base + "-1600x1200.png"};
}

std::string write_screenshot(const std::filesystem::path& folder, const ScreenshotNames& names,
                             const uint8_t* frame, const uint8_t* dac) {
  if (folder.empty()) return "no folder for screenshots";
  std::error_code error;
  // The error-code form reports a failure instead of throwing, and a folder that already exists is
  // no error.
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  std::string failure;
  // Both images are encoded in memory before a file is opened, so an encoding failure leaves no
  // file behind.
  const std::string exact = frame_png(frame, shown_dac(dac), &failure);
  if (!failure.empty()) return failure;
  const std::array<uint32_t, 256> colours = shown_colour_table(dac);
  constexpr int width = frame_width * block_width;
  constexpr int height = frame_height * block_height;
  std::vector<uint32_t> enlarged(static_cast<size_t>(width) * height);
  scale_nearest({frame, &colours}, width, height, enlarged.data(), width);
  const std::string large = rgb_png(enlarged.data(), width, height, &failure);
  if (!failure.empty()) return failure;
  // Both are written before either takes its name, and a pair is never left half made.
  const std::string exact_path = folder / names.exact;
  const std::string large_path = folder / names.enlarged;
  WholeFile exact_file(exact_path, Replace::refused, &failure);
  if (!exact_file.open()) return exact_path + ": " + failure;
  WholeFile large_file(large_path, Replace::refused, &failure);
  if (!large_file.open()) return large_path + ": " + failure;
  if (!exact_file.write(exact, &failure)) return exact_path + ": " + failure;
  if (!large_file.write(large, &failure)) return large_path + ": " + failure;
  if (!exact_file.commit(true, &failure)) return exact_path + ": " + failure;
  // The exact file already has its final name here, so it is removed again. The error-code form
  // keeps remove from throwing, and the message returned is still the commit's.
  if (!large_file.commit(true, &failure)) {
    std::filesystem::remove(exact_path, error);
    return large_path + ": " + failure;
  }
  return {};
}
