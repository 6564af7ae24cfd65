#include "viewer/screenshot.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "pc/frame_size.h"
#include "pc/shown_colours.h"
#include "viewer/frame_png.h"
#include "viewer/picture_scaling.h"

namespace {

constexpr int block_width = 5;  // 1600 x 1200: 4:3 with every screen pixel a whole block
constexpr int block_height = 6;

bool absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::filesystem::path screenshot_folder(const std::string& chosen, const char* xdg_pictures,
                                        const char* home) {
  if (!chosen.empty()) return chosen;
  if (absolute(xdg_pictures)) return std::filesystem::path(xdg_pictures) / "vantre";
  if (absolute(home)) return std::filesystem::path(home) / "Pictures" / "vantre";
  return {};
}

ScreenshotNames screenshot_names(const std::tm& when, std::optional<int64_t> tick) {
  char stem[64];
  std::strftime(stem, sizeof stem, "vantre-%Y%m%d-%H%M%S", &when);
  std::string base = stem;
  if (tick) {
    char tick_text[32];
    std::snprintf(tick_text, sizeof tick_text, "-tick-%06lld", static_cast<long long>(*tick));
    base += tick_text;
  }
  return {base + ".png", base + "-1600x1200.png"};
}

std::string write_screenshot(const std::filesystem::path& folder, const ScreenshotNames& names,
                             const uint8_t* frame, const uint8_t* dac) {
  if (folder.empty()) return "no folder for screenshots";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  const std::array<uint8_t, 768> palette = shown_dac(dac);
  std::string failure = write_frame_png((folder / names.exact).c_str(), frame, palette);
  if (!failure.empty()) return failure;
  const std::array<uint32_t, 256> colours = shown_colour_table(dac);
  constexpr int width = frame_width * block_width;
  constexpr int height = frame_height * block_height;
  std::vector<uint32_t> enlarged(static_cast<size_t>(width) * height);
  scale_nearest({frame, &colours}, width, height, enlarged.data(), width);
  return write_rgb_png((folder / names.enlarged).c_str(), enlarged.data(), width, height);
}
