// Where screenshots go and what they are called.
#include <gtest/gtest.h>

#include "viewer/screenshot.h"

namespace {

TEST(Screenshot, FolderFromTheOptionThePicturesFolderOrHome) {
  EXPECT_EQ(screenshot_folder("shots", "/p", "/h"), "shots");
  EXPECT_EQ(screenshot_folder("", "/p", "/h"), "/p/vantre");
  EXPECT_EQ(screenshot_folder("", nullptr, "/h"), "/h/Pictures/vantre");
  EXPECT_EQ(screenshot_folder("", "", "/h"), "/h/Pictures/vantre");
  EXPECT_EQ(screenshot_folder("", "relative", "/h"), "/h/Pictures/vantre");
  EXPECT_EQ(screenshot_folder("", nullptr, nullptr), "");
  EXPECT_EQ(screenshot_folder("", nullptr, "~"), "");
}

TEST(Screenshot, NamesCarryDateTimeAndTick) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 24;
  when.tm_hour = 8;
  when.tm_min = 5;
  when.tm_sec = 9;
  const ScreenshotNames names = screenshot_names(when, 1234);
  EXPECT_EQ(names.exact, "vantre-20261224-080509-tick-001234.png");
  EXPECT_EQ(names.enlarged, "vantre-20261224-080509-tick-001234-1600x1200.png");
  EXPECT_EQ(screenshot_names(when, 12345678).exact, "vantre-20261224-080509-tick-12345678.png");
  EXPECT_EQ(screenshot_names(when, std::nullopt).exact, "vantre-20261224-080509.png");
}

}  // namespace
