// The whole-file reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "bmp_fixture.h"
#include "gfx/load_file.h"

namespace {

TEST(LoadFile, ReadsEveryByte) {
  std::vector<uint8_t> bytes(1000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 29 + 13);
  bytes[0] = 0x1A;  // no text translation: end-of-file and line-end bytes are data
  bytes[1] = '\r';
  bytes[2] = '\n';
  TempFile file("data.dat", bytes);
  int32_t length = -1;
  testing::internal::CaptureStdout();
  uint8_t* buffer = load_file(file.c_str(), &length);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(length, 1000);
  EXPECT_EQ(0, std::memcmp(buffer, bytes.data(), bytes.size()));
  std::free(buffer);
}

TEST(LoadFile, AnEmptyFileGivesLengthZeroAndNoBuffer) {
  TempFile file("empty.dat", {});
  int32_t length = -1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(load_file(file.c_str(), &length), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(length, 0);
}

// Failures print one line, give no buffer and leave the caller's length as it was.
TEST(LoadFile, FailuresLeaveTheLengthAlone) {
  TempFile missing("missing.dat");
  TempFile huge("huge.dat", {});
  ASSERT_EQ(truncate(huge.c_str(), 3ll << 30), 0);  // sparse: longer than a 32-bit length holds
  const std::pair<const TempFile*, std::string> cases[] = {
      {&missing, "Couldn't open file " + missing.path + "!\n"},
      {&huge, "Couldn't read file " + huge.path + ": too large!\n"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file->path);
    int32_t length = 1234;
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_file(file->c_str(), &length), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), message);
    EXPECT_EQ(length, 1234);
  }
}

}  // namespace
