#pragma once
// A folder holding the demo's data files as vantre-assets wrote them, for one run of the demo
// with that folder as its current directory.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

class DemoFolder : public TempDir {
 public:
  DemoFolder();
  void remove(const char* name);
  void replace(const char* name, const std::filesystem::path& with);
  void resize(const char* name, std::uintmax_t bytes);

  // Runs `program` here with SDL's dummy drivers.
  ChildResult run(const char* program, const std::string& keys,
                  std::vector<std::string> arguments = {},
                  std::vector<std::string> environment = {}) const;
};

// The pictures in the order the demo reads them.
extern const char* const picture_names[5];

// The banner and the report lines of the first `pictures` pictures.
std::vector<testing::Matcher<const std::string&>> start_up_lines(int pictures);

// `first` followed by `rest`.
std::vector<testing::Matcher<const std::string&>> then(
    std::vector<testing::Matcher<const std::string&>> first,
    const std::vector<testing::Matcher<const std::string&>>& rest);
