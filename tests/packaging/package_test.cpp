// The Debian package that cpack makes: its file list, the libraries it asks for, icons of the
// sizes they claim, its copy of the program run from an unrelated folder, and lintian's verdict.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/sequence.h"
#include "support/demo_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

std::vector<std::string> expected_files() {
  std::vector<std::string> files{
      "./usr/bin/vantre",
      "./usr/bin/vantre-assets",
      "./usr/share/applications/vantre.desktop",
      "./usr/share/doc/vantre/README.md",
      "./usr/share/doc/vantre/changelog.gz",
      "./usr/share/doc/vantre/copyright",
      "./usr/share/man/man6/vantre.6.gz",
      "./usr/share/man/man1/vantre-assets.1.gz",
  };
  // vantre-capture is built, and so installed, only with FFmpeg's libraries.
  if (PACKAGE_HAS_CAPTURE) {
    files.push_back("./usr/bin/vantre-capture");
    files.push_back("./usr/share/man/man1/vantre-capture.1.gz");
  }
  for (const char* size : {"48x48", "64x64", "128x128", "256x256"})
    files.push_back(std::string("./usr/share/icons/hicolor/") + size + "/apps/vantre.png");
  for (const char* data : {"font3.bmp", "top.bmp", "logo.bmp", "tile.bmp", "skytile.bmp",
                           "pisara.dat", "people2.xm"})
    files.push_back(std::string("./usr/share/vantre/") + data);
  return files;
}

// The regular files of a `dpkg-deb -c` listing: lines of a mode beginning with '-', the
// name last.
std::vector<std::string> regular_files(const std::string& listing) {
  std::vector<std::string> files;
  for (const std::string& line : lines_of(listing)) {
    if (line.starts_with('-')) files.push_back(line.substr(line.rfind(' ') + 1));
  }
  return files;
}

// Width and height from a PNG file's header chunk.
std::pair<int, int> png_size(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto big_endian = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {big_endian(16), big_endian(20)};
}

// The package, made once for every test.
class Package : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new TempDir;
    const ChildResult cpack =
        run_child({CPACK_PROGRAM, {"-G", "DEB", "--config", CPACK_CONFIG, "-B", out_->path()},
                   out_->path(), "", {}}, 240);
    cpack_report_ = cpack.output + cpack.errors;
    if (cpack.exit_code != 0) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(out_->path()))
      if (entry.path().extension() == ".deb") package_ = entry.path();
  }
  static void TearDownTestSuite() {
    delete out_;
    out_ = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(package_.empty()) << cpack_report_; }

  static inline TempDir* out_ = nullptr;
  static inline fs::path package_;
  static inline std::string cpack_report_;
};

TEST_F(Package, HoldsTheInstallAndRunsFromAnyFolder) {
  const fs::path& package = package_;
  const TempDir out;
  const ChildResult listing = run_child({DPKG_DEB_PROGRAM, {"-c", package}, out.path(), "", {}});
  EXPECT_THAT(regular_files(listing.output), UnorderedElementsAreArray(expected_files()));
  const ChildResult depends =
      run_child({DPKG_DEB_PROGRAM, {"-f", package, "Depends"}, out.path(), "", {}});
  for (const char* library : {"libsdl2-2.0-0", "libxmp4", "libncurses", "libpng16-16"})
    EXPECT_THAT(depends.output, HasSubstr(library));

  const fs::path root = out.path() / "root";
  ASSERT_EQ(run_child({DPKG_DEB_PROGRAM, {"-x", package, root}, out.path(), "", {}}).exit_code, 0);
  for (int size : {48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(png_size(root / "usr/share/icons/hicolor" / name / "apps/vantre.png"),
              std::make_pair(size, size))
        << name;
  }

  const TempDir unrelated;
  const ChildResult show =
      run_child({(root / "usr/bin/vantre").string(), {}, unrelated.path(), "\x1b",
                 {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}});
  EXPECT_THAT(lines_of(show.output), ElementsAreArray(then(start_up_lines(5), {farewell_line})))
      << show.errors;
  EXPECT_EQ(show.exit_code, static_cast<int>(std::strlen(farewell_line)) + 1);
}

// No error and no warning (--fail-on names both: lintian's own default fails on errors only).
TEST_F(Package, PassesLintian) {
  if (std::strlen(LINTIAN_PROGRAM) == 0)
    GTEST_SKIP() << "lintian is not installed (scripts/packages/tests.txt lists it)";
  const ChildResult lintian = run_child(
      {LINTIAN_PROGRAM, {"--fail-on", "error,warning", package_.string()}, out_->path(), "", {}},
      240);
  EXPECT_EQ(lintian.exit_code, 0) << lintian.output << lintian.errors;
  EXPECT_THAT(lines_of(lintian.output), testing::Each(testing::Not(testing::StartsWith("W: "))));
}

}  // namespace
