// The exit statuses are one table: the man page lists the same codes, in the same order, as the
// table that the help text is made of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/exit_codes.h"

namespace {

// The codes of the man page's EXIT STATUS section: the ".B CODE" line after each ".TP".
std::vector<int> man_page_exit_codes(const std::string& path) {
  std::ifstream page(path);
  std::vector<int> codes;
  std::string line;
  bool in_section = false;
  bool after_tp = false;
  while (std::getline(page, line)) {
    if (line.rfind(".SH ", 0) == 0) in_section = line == ".SH EXIT STATUS";
    if (!in_section) continue;
    if (after_tp && line.rfind(".B ", 0) == 0) codes.push_back(std::stoi(line.substr(3)));
    after_tp = line == ".TP";
  }
  return codes;
}

TEST(ExitCodes, TheManPageListsTheTableOfTheHelpText) {
  std::vector<int> table;
  for (const ExitCodeMeaning& meaning : exit_code_meanings) table.push_back(meaning.code);
  EXPECT_THAT(man_page_exit_codes(MAN_PAGE_SOURCE), testing::ElementsAreArray(table));
}

}  // namespace
