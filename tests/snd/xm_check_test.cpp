// The checks before the player: a module cut short anywhere, or with nothing to play, is
// damaged, and the reason names the part. The cases change the test module's bytes in place.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "snd/xm_check.h"
#include "xm_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads `length` bytes from `at`, low byte first: 0x34 0x12 gives 0x1234. The index is not
// checked, so the bytes must lie inside the module, and at most 4 fit the result.
uint32_t le(const Bytes& xm, size_t at, int length) {
  uint32_t value = 0;
  for (int i = 0; i < length; ++i) value |= uint32_t{xm[at + static_cast<size_t>(i)]} << (8 * i);
  return value;
}

// Low byte first, as le reads it. On a four-byte field this changes one half: in the cases below,
// 0x7FFF at 62 sets the upper half of the header size at 60, and 10 at 60 the lower half.
void set_word(Bytes& xm, size_t at, uint16_t value) {
  xm[at] = static_cast<uint8_t>(value & 0xFF);
  xm[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The test module's layout: the header ends at 336, two patterns follow, then instrument 1.
constexpr size_t first_pattern = 336;
// A pattern is a nine-byte header, whose word at offset 7 gives the size of its packed cells, then
// those cells. With 20 packed bytes, pattern 1 would start at 336 + 9 + 20 = 365.
size_t second_pattern(const Bytes& xm) { return first_pattern + 9 + le(xm, first_pattern + 7, 2); }
size_t instrument(const Bytes& xm) {
  const size_t second = second_pattern(xm);
  return second + 9 + le(xm, second + 7, 2);
}
// The instrument opens with its own header size in four bytes, and the sample header lies that far
// on. The sizes are read from the current bytes, so a case must call this before it cuts or alters
// them.
size_t sample_header(const Bytes& xm) { return instrument(xm) + le(xm, instrument(xm), 4); }
void cut(Bytes& xm, size_t at) { xm.resize(at); }

TEST(XmCheck, FindsWhereTheModuleIsDamaged) {
  const struct {
    const char* name;
    std::function<void(Bytes&)> change;
    std::optional<std::string> damage;
  } cases[] = {
      {"intact", [](Bytes&) {}, std::nullopt},
      {"cut before the counts", [](Bytes& xm) { cut(xm, 70); }, "it ends inside its header"},
      {"cut inside the order table", [](Bytes& xm) { cut(xm, 200); },
       "it ends inside its header"},
      {"header larger than the file", [](Bytes& xm) { set_word(xm, 62, 0x7FFF); },
       "it ends inside its header"},
      {"header smaller than its counts", [](Bytes& xm) { set_word(xm, 60, 10); },
       "it ends inside its header"},
      {"song length 0", [](Bytes& xm) { set_word(xm, 64, 0); }, "its song is empty"},
      {"no channels", [](Bytes& xm) { set_word(xm, 68, 0); }, "it has no channels"},
      {"no patterns", [](Bytes& xm) { set_word(xm, 70, 0); }, "it has no patterns"},
      {"no instruments", [](Bytes& xm) { set_word(xm, 72, 0); }, "it has no instruments"},
      {"cut in pattern 0's header", [](Bytes& xm) { cut(xm, first_pattern + 5); },
       "it ends inside pattern 0"},
      {"cut in pattern 1's cells", [](Bytes& xm) { cut(xm, second_pattern(xm) + 10); },
       "it ends inside pattern 1"},
      {"pattern 0 packed larger than the file",
       [](Bytes& xm) { set_word(xm, first_pattern + 7, 0xFFFF); }, "it ends inside pattern 0"},
      {"cut in the instrument's header", [](Bytes& xm) { cut(xm, instrument(xm) + 100); },
       "it ends inside instrument 1"},
      {"cut in the sample header", [](Bytes& xm) { cut(xm, sample_header(xm) + 20); },
       "it ends inside instrument 1"},
      {"cut in the sample data", [](Bytes& xm) { cut(xm, xm.size() - 1); },
       "it ends inside the samples of instrument 1"},
      {"one instrument more than the file holds", [](Bytes& xm) { set_word(xm, 72, 2); },
       "it ends inside instrument 2"},
      {"a sample longer than the file",
       [](Bytes& xm) {
         // The sample header opens with the data's length. The data run to the file's last byte,
         // so one more already reaches past the end.
         const size_t length = sample_header(xm);
         set_word(xm, length, static_cast<uint16_t>(le(xm, length, 2) + 1));
       },
       "it ends inside the samples of instrument 1"},
      {"trailing bytes", [](Bytes& xm) { xm.push_back(0); }, std::nullopt},
      {"an older version: only the counts", [](Bytes& xm) {
         // The same one-byte cut is damage in a case above; with this version word it must pass,
         // since the samples are not looked at.
         set_word(xm, 58, 0x0102);
         cut(xm, xm.size() - 1);
       }, std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case edits its module in place, so each needs a fresh intact one.
    Bytes xm = make_test_xm();
    c.change(xm);
    EXPECT_EQ(xm_damage(xm.data(), xm.size()), c.damage) << c.name;
  }
}

}  // namespace
