// Where screenshots go and what they are called.
#include <gtest/gtest.h>

#include "viewer/screenshot.h"

namespace {

// Runs tables of inputs through the functions that pick the screenshot folder, find the desktop's
// folder list and build the file names. The environment values, the list's text, the clock time
// and the tick all go in as arguments, so no case here sets a variable or writes a file. An empty
// result stands for no usable folder or path.
TEST(Screenshot, FolderFromTheOptionTheEnvironmentTheDesktopsListOrHome) {
  struct Case {
    // A non-empty option wins over everything and comes back as given: "shots" stays relative and
    // gets no "vantre" below it.
    const char* chosen;
    // Null stands for an unset variable. Null, empty and relative values all fall through to the
    // list.
    const char* xdg_pictures;
    // The text of the list itself, not the path of its file.
    const char* user_dirs;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"shots", "/p", "XDG_PICTURES_DIR=\"/u\"\n", "/h", "shots"},
      // The environment before the list.
      {"", "/p", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h", "/p/vantre"},
      {"", "", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h", "/h/Bilder/vantre"},
      {"", "relative", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h", "/h/Bilder/vantre"},
      // The list as xdg-user-dirs-update writes it, among the other folders and comments.
      {"", nullptr,
       "# This file is written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
       "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
       "/home/anna", "/home/anna/Bilder/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"/srv/pics\"", "/h", "/srv/pics/vantre"},
      {"", nullptr, "  XDG_PICTURES_DIR = \"$HOME/My Pictures\"\r", "/h",
       "/h/My Pictures/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"$HOME/Say \\\"cheese\\\"\"\n", "/h",
       "/h/Say \"cheese\"/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"$HOME\"\n", "/h", "/h/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/h", "/b/vantre"},
      // Lines the desktop would not take: the home's Pictures folder instead.
      {"", nullptr, "#XDG_PICTURES_DIR=\"/a\"\n", "/h", "/h/Pictures/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"Bilder\"\n", "/h", "/h/Pictures/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"$HOMEWORK/a\"\n", "/h", "/h/Pictures/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=$HOME/Bilder\n", "/h", "/h/Pictures/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\n", "/h", "/h/Pictures/vantre"},
      {"", nullptr, "XDG_PICTURES_DIRS=\"/a\"\n", "/h", "/h/Pictures/vantre"},
      {"", nullptr, "XDG_MUSIC_DIR=\"/a\"\n", "/h", "/h/Pictures/vantre"},
      {"", nullptr, "", "/h", "/h/Pictures/vantre"},
      // No home: an absolute line still counts, one through $HOME does not.
      {"", nullptr, "XDG_PICTURES_DIR=\"/a\"\n", nullptr, "/a/vantre"},
      {"", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, ""},
      {"", nullptr, "", nullptr, ""},
      {"", nullptr, "", "~", ""},
  };
  for (const Case& c : cases) {
    // The message prints null as "(unset)", so that a failing case tells an unset variable from an
    // empty one.
    EXPECT_EQ(screenshot_folder(c.chosen, c.xdg_pictures, c.user_dirs, c.home), c.folder)
        << (c.xdg_pictures ? c.xdg_pictures : "(unset)") << " | " << c.user_dirs << " | "
        << (c.home ? c.home : "(unset)");
  }
}

TEST(Screenshot, TheDesktopsListInItsConfigurationFolder) {
  EXPECT_EQ(user_dirs_file("/c", "/h"), "/c/user-dirs.dirs");
  EXPECT_EQ(user_dirs_file(nullptr, "/h"), "/h/.config/user-dirs.dirs");
  // A relative base folder counts as unset, so the path under the home is used.
  EXPECT_EQ(user_dirs_file("relative", "/h"), "/h/.config/user-dirs.dirs");
  EXPECT_EQ(user_dirs_file(nullptr, nullptr), "");
}

TEST(Screenshot, NamesCarryDateTimeAndTick) {
  std::tm when{};
  // The field counts years from 1900, so it holds 126 here and must come out as 2026.
  when.tm_year = 2026 - 1900;
  // Months count from 0: 11 is December and has to appear as 12 in the name.
  when.tm_mon = 11;
  when.tm_mday = 24;
  // Hour, minute and second are single digits on purpose: without zero padding 08:05:09 would not
  // give 080509.
  when.tm_hour = 8;
  when.tm_min = 5;
  when.tm_sec = 9;
  const ScreenshotNames names = screenshot_names(when, 1234);
  // The tick is padded to six digits, so 1234 becomes 001234.
  EXPECT_EQ(names.exact, "vantre-20261224-080509-tick-001234.png");
  EXPECT_EQ(names.enlarged, "vantre-20261224-080509-tick-001234-1600x1200.png");
  // Six digits are a minimum width: an eight-digit tick keeps all its digits.
  EXPECT_EQ(screenshot_names(when, 12345678).exact, "vantre-20261224-080509-tick-12345678.png");
  // Without a tick the whole "-tick-" part goes, not just the number.
  EXPECT_EQ(screenshot_names(when, std::nullopt).exact, "vantre-20261224-080509.png");
}

}  // namespace
