// The DAC's write protocol on ports 0x3C8 / 0x3C9.
#include <gtest/gtest.h>

#include <array>

#include "pc/ports.h"
#include "pc/dac.h"

namespace {

using Rgb = std::array<int, 3>;

// Entry n starts at byte n * 3, so entry 10 is read from bytes 30 to 32.
Rgb dac_entry(int index) {
  const uint8_t* dac = vga_dac();
  return {dac[index * 3], dac[index * 3 + 1], dac[index * 3 + 2]};
}

void write_data(std::initializer_list<uint8_t> values) {
  for (uint8_t value : values) outp(0x3C9, value);
}

TEST(Dac, ThreeWritesFillAnEntryThenTheIndexMovesOn) {
  outp(0x3C8, 10);
  write_data({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(dac_entry(10), (Rgb{1, 2, 3}));
  EXPECT_EQ(dac_entry(11), (Rgb{4, 5, 6}));
  // The seventh write begins entry 12, so only its first component is known here.
  EXPECT_EQ(dac_entry(12)[0], 7);
}

TEST(Dac, IndexWrapsFrom255To0) {
  outp(0x3C8, 255);
  write_data({11, 12, 13, 21, 22, 23});
  EXPECT_EQ(dac_entry(255), (Rgb{11, 12, 13}));
  EXPECT_EQ(dac_entry(0), (Rgb{21, 22, 23}));
}

TEST(Dac, WritingTheIndexRestartsAtRed) {
  outp(0x3C8, 20);
  // Zeroes entries 20 and 21, so that a later write spilling into 21 shows.
  write_data({0, 0, 0, 0, 0, 0});
  outp(0x3C8, 20);
  write_data({1, 2});
  // Drops the unfinished triple; otherwise 7 would land in entry 20's blue and 8 and 9 in entry
  // 21.
  outp(0x3C8, 20);
  write_data({7, 8, 9});
  EXPECT_EQ(dac_entry(20), (Rgb{7, 8, 9}));
  EXPECT_EQ(dac_entry(21), (Rgb{0, 0, 0}));
}

TEST(Dac, KeepsTheLowSixBits) {
  const struct {
    uint8_t written;
    // High bits are masked off, not clamped: 64 gives 0, and 0xC5 (197) gives 197 - 192 = 5.
    int kept;
  } cases[] = {{0, 0}, {63, 63}, {64, 0}, {0x7F, 63}, {0x80, 0}, {0xC5, 5}, {0xFF, 63}};
  for (const auto& c : cases) {
    // Set on each pass, since three writes move the index on to 41.
    outp(0x3C8, 40);
    write_data({c.written, c.written, c.written});
    EXPECT_EQ(dac_entry(40), (Rgb{c.kept, c.kept, c.kept})) << "written " << int{c.written};
  }
}

}  // namespace
