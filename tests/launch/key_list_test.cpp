// The keys are one list: `vantre --help` prints it, and README's key table and the man page's
// KEYS section name the same keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "viewer/key_help.h"

namespace {

// "F12, Ctrl+F5, Print" as its keys, sorted with those of the other names.
std::vector<std::string> keys_of(const std::vector<std::string>& names) {
  std::vector<std::string> keys;
  for (const std::string& name : names) {
    std::string key;
    for (const char c : name + ",") {
      if (c != ',' && c != ' ') key.push_back(c);
      else if (c == ',') keys.push_back(std::exchange(key, {}));
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<std::string> listed_keys() {
  std::vector<std::string> names;
  for (const KeyHelp& key : key_help) names.push_back(key.keys);
  return keys_of(names);
}

// The first cells of the table under "| key | does |".
std::vector<std::string> readme_keys(const std::string& path) {
  std::ifstream readme(path);
  std::vector<std::string> names;
  std::string line;
  bool in_table = false;
  while (std::getline(readme, line)) {
    if (line == "| key | does |") in_table = true;
    else if (in_table && !line.starts_with("|")) break;
    else if (in_table && !line.starts_with("|---"))
      names.push_back(line.substr(2, line.find(" |", 2) - 2));
  }
  return keys_of(names);
}

// The head line after each ".TP" of the KEYS section, its macro and quotes dropped.
std::vector<std::string> man_page_keys(const std::string& path) {
  std::ifstream page(path);
  std::vector<std::string> names;
  std::string line;
  bool in_section = false;
  bool after_tp = false;
  while (std::getline(page, line)) {
    if (line.starts_with(".SH ")) in_section = line == ".SH KEYS";
    if (!in_section) continue;
    if (after_tp) {
      std::string name = line.substr(line.find(' ') + 1);
      std::erase(name, '"');
      names.push_back(name);
    }
    after_tp = line == ".TP";
  }
  return keys_of(names);
}

TEST(KeyList, ReadmeAndTheManPageNameTheKeysOfTheList) {
  const std::vector<std::string> keys = listed_keys();
  EXPECT_THAT(keys, testing::Contains("?"));
  EXPECT_THAT(readme_keys(README_SOURCE), testing::ElementsAreArray(keys));
  EXPECT_THAT(man_page_keys(MAN_PAGE_SOURCE), testing::ElementsAreArray(keys));
}

// Every run of spaces and line ends as one space.
std::string spaced(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!space || (!out.empty() && out.back() != ' ')) out.push_back(space ? ' ' : c);
  }
  return out;
}

TEST(KeyList, TheHelpTextPrintsEachKeyWithWhatItDoes) {
  const ChildResult help = run_child({DEMO_PROGRAM, {"--help"}});
  EXPECT_EQ(help.exit_code, 0);
  const std::string text = spaced(help.output);
  for (const KeyHelp& key : key_help)
    EXPECT_THAT(text, testing::HasSubstr(" " + std::string(key.keys) + " " + key.does + " "));
  for (const std::string& line : lines_of(help.output)) {
    for (const KeyHelp& key : key_help) {
      if (line.find(key.does) != std::string::npos) {
        EXPECT_LE(line.size(), 80u) << line;
      }
    }
  }
}

}  // namespace
