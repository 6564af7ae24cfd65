// The 8-bit BMP reader on files written field by field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "bmp_fixture.h"
#include "gfx/bmp.h"

namespace {

// Feeds read_bmp files built in memory and checks the pixels, the palette and the exact text it
// reports. read_with_messages collects that text, and with_path puts the file's path into the
// expected wording. small_picture is a readable base, from which the refusal cases change fields
// or cut off bytes. After a successful read the test owns the pixels and frees them; after a
// refusal the pointer must be null. The load_bmp tests come last: it prints to standard output and
// ends the process on failure, so its failures run in a child process.
struct Read {
  bool ok;
  std::string messages;
};

Read read_with_messages(const char* path, Image* image) {
  char* text = nullptr;
  size_t length = 0;
  FILE* sink = open_memstream(&text, &length);
  const bool ok = read_bmp(path, image, sink);
  // Closing the stream makes text and length final, so it must come before the string is built.
  // The buffer then has to be freed here, once it has been copied.
  std::fclose(sink);
  Read result{ok, std::string(text, length)};
  std::free(text);
  return result;
}

// `pattern` with every '@' replaced by the path.
std::string with_path(const std::string& pattern, const std::string& path) {
  std::string out;
  for (char c : pattern) {
    if (c == '@') {
      // The path is appended without being scanned again, so an '@' inside it stays as it is.
      out += path;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<uint8_t> sequence(size_t count, int step = 1) {
  std::vector<uint8_t> bytes(count);
  // The i / 256 term shifts each block of 256 bytes by one. Without it, rows 256 wide would all be
  // equal and a wrong row order would go unnoticed; with step 7, row 0 starts with 0 and row 1
  // with 1.
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * step + i / 256);
  return bytes;
}

// A picture the reader reads: 4 x 2, colours-used 0, a full table.
BmpFields small_picture() {
  // The 8 pixel bytes match the default 4 x 2, and the full table puts them at offset 54 + 1024 =
  // 1078.
  return BmpFields{.table = ramp_table(256), .pixels = sequence(8)};
}

void expect_palette_from_table(const Image& image, const std::vector<uint8_t>& table) {
  for (size_t i = 0; i < table.size() / 4; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    // The file stores blue, green, red and a reserved byte, while the palette holds red, green,
    // blue. Dropping two bits turns levels of 0 to 255 into 0 to 63.
    EXPECT_EQ(image.palette[3 * i], table[4 * i + 2] >> 2);
    EXPECT_EQ(image.palette[3 * i + 1], table[4 * i + 1] >> 2);
    EXPECT_EQ(image.palette[3 * i + 2], table[4 * i] >> 2);
  }
}

TEST(ReadBmp, ColourCountZeroFillsTheWholePalette) {
  const BmpFields fields = small_picture();
  TempFile file("zero.bmp", bmp_bytes(fields));
  Image image{};
  // 0xEE is above 63, the highest level the reader can store, so an entry it skipped cannot match
  // by chance.
  std::memset(image.palette, 0xEE, sizeof image.palette);
  const Read read = read_with_messages(file.c_str(), &image);
  ASSERT_TRUE(read.ok) << read.messages;
  EXPECT_EQ(read.messages, with_path("@: 4x2, colors: 256, size: 8 B\n", file.path));
  expect_palette_from_table(image, fields.table);
  std::free(image.pixels);
}

TEST(ReadBmp, ColourCountSixteenFillsSixteenEntriesAndPixelsFollowAt118) {
  const BmpFields fields{.colours_used = 16, .table = ramp_table(16), .pixels = sequence(8, 3)};
  const std::vector<uint8_t> bytes = bmp_bytes(fields);
  ASSERT_EQ(bytes.size(), 118u + 8u);
  TempFile file("sixteen.bmp", bytes);
  Image image{};
  std::memset(image.palette, 0xEE, sizeof image.palette);
  const Read read = read_with_messages(file.c_str(), &image);
  ASSERT_TRUE(read.ok) << read.messages;
  EXPECT_EQ(read.messages, with_path("@: 4x2, colors: 16, size: 8 B\n", file.path));
  expect_palette_from_table(image, fields.table);
  // Sixteen entries take 48 bytes; the reader must leave the palette behind them as it was.
  for (size_t i = 48; i < sizeof image.palette; ++i) ASSERT_EQ(image.palette[i], 0xEE) << i;
  const uint8_t rows[8] = {12, 15, 18, 21, 0, 3, 6, 9};  // file row 0 is the bottom row
  EXPECT_EQ(0, std::memcmp(image.pixels, rows, 8));
  std::free(image.pixels);
}

TEST(ReadBmp, PaletteLevelsBecomeSixBitLevels) {
  // One entry: blue 255, green 4, red 3.
  const BmpFields fields{.colours_used = 1, .table = {255, 4, 3, 77}, .pixels = sequence(8)};
  TempFile file("levels.bmp", bmp_bytes(fields));
  Image image{};
  const Read read = read_with_messages(file.c_str(), &image);
  ASSERT_TRUE(read.ok) << read.messages;
  EXPECT_EQ(image.palette[0], 0);   // red 3
  EXPECT_EQ(image.palette[1], 1);   // green 4
  EXPECT_EQ(image.palette[2], 63);  // blue 255
  std::free(image.pixels);
}

TEST(ReadBmp, TheLargestPictureIsReadWholeBottomRowFirst) {
  // 256 x 256 is exactly the limit of 65536 pixels, and the refusal cases go just over it with 512
  // x 129 = 66048.
  const BmpFields fields{.width = 256, .height = 256, .table = ramp_table(256),
                         .pixels = sequence(65536, 7)};
  TempFile file("large.bmp", bmp_bytes(fields));
  Image image{};
  image.pixels = reinterpret_cast<uint8_t*>(&image);  // an old pointer is overwritten, not freed
  const Read read = read_with_messages(file.c_str(), &image);
  ASSERT_TRUE(read.ok) << read.messages;
  EXPECT_EQ(read.messages, with_path("@: 256x256, colors: 256, size: 65536 B\n", file.path));
  ASSERT_EQ(image.width, 256);
  ASSERT_EQ(image.height, 256);
  EXPECT_EQ(image.pixels[65535], fields.pixels[255]);  // the first row's last byte
  EXPECT_EQ(image.pixels[0], fields.pixels[255 * 256]);
  for (int row = 0; row < 256; ++row) {
    ASSERT_EQ(0, std::memcmp(image.pixels + row * 256, &fields.pixels[(255 - row) * 256], 256))
        << "row " << row;
  }
  std::free(image.pixels);
}

struct Failure {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* messages;  // '@' stands for the path
};

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t length) {
  // Meant for lengths below the present one; a larger length would append zeros instead.
  bytes.resize(length);
  return bytes;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::vector<uint8_t> picture_with(void (*change)(BmpFields&)) {
  BmpFields fields = small_picture();
  change(fields);
  return bmp_bytes(fields);
}

TEST(ReadBmp, RefusesWhatItCannotReadWithOneLine) {
  const std::vector<uint8_t> good = bmp_bytes(small_picture());
  // Faults found in the headers give a single line. A zero side, or a file that ends after the
  // headers, is noticed only after the report line, so that line comes first. 65536 x 0 has no
  // pixels to exceed the pixel limit, which is why a side has a limit of its own.
  const std::vector<Failure> cases = {
      {"first byte", picture_with([](BmpFields& f) { f.signature = "XM"; }),
       "@ is not a bitmap file.\n"},
      {"second byte", picture_with([](BmpFields& f) { f.signature = "BA"; }),
       "@ is not a bitmap file.\n"},
      {"empty", {}, "@ is not a bitmap file.\n"},
      {"width 0", picture_with([](BmpFields& f) { f.width = 0; }),
       "@: 0x2, colors: 256, size: 0 B\nError allocating memory for file @.\n"},
      {"height 0", picture_with([](BmpFields& f) { f.height = 0; }),
       "@: 4x0, colors: 256, size: 0 B\nError allocating memory for file @.\n"},
      {"info header 124", picture_with([](BmpFields& f) { f.info_length = 124; }),
       "@: unsupported BMP (info header of 124 bytes, not 40).\n"},
      {"info header 12", picture_with([](BmpFields& f) { f.info_length = 12; }),
       "@: unsupported BMP (info header of 12 bytes, not 40).\n"},
      {"4 bits", picture_with([](BmpFields& f) { f.depth = 4; }),
       "@: unsupported BMP (4 bits per pixel, not 8).\n"},
      {"24 bits", picture_with([](BmpFields& f) { f.depth = 24; }),
       "@: unsupported BMP (24 bits per pixel, not 8).\n"},
      {"RLE8", picture_with([](BmpFields& f) { f.compression = 1; }),
       "@: unsupported BMP (compression method 1).\n"},
      {"negative width", picture_with([](BmpFields& f) { f.width = -4; }),
       "@: unsupported BMP (negative width -4).\n"},
      {"top-down", picture_with([](BmpFields& f) { f.height = -2; }),
       "@: unsupported BMP (top-down rows).\n"},
      {"padded rows", picture_with([](BmpFields& f) { f.width = 6; }),
       "@: unsupported BMP (width 6 needs row padding).\n"},
      {"over 65536 pixels", picture_with([](BmpFields& f) { f.width = 512; f.height = 129; }),
       "@: unsupported BMP (512x129, over 65536 pixels).\n"},
      {"wide and empty", picture_with([](BmpFields& f) { f.width = 65536; f.height = 0; }),
       "@: unsupported BMP (65536x0, a side over 65535).\n"},
      {"257 colours", picture_with([](BmpFields& f) { f.colours_used = 257; }),
       "@: unsupported BMP (257 colours, over 256).\n"},
      {"gap before the pixels", picture_with([](BmpFields& f) {
         f.colours_used = 16;
         f.table.resize(16 * 4);
         // Sixteen entries end at 54 + 64 = 118, but the header still names the offset that
         // follows a full table, so only the offset is at fault.
         f.pixel_offset = 1078;
       }),
       "@: unsupported BMP (pixel data at offset 1078, not 118 behind the colour table).\n"},
      {"ends in the header", cut(good, 30), "@: file ends early.\n"},
      {"ends in the colour table", cut(good, 54 + 100),
       "@: 4x2, colors: 256, size: 8 B\n@: file ends early.\n"},
      {"last pixel missing", cut(good, good.size() - 1),
       "@: 4x2, colors: 256, size: 8 B\n@: file ends early.\n"},
  };
  for (const Failure& failure : cases) {
    SCOPED_TRACE(failure.name);
    TempFile file("refused.bmp", failure.bytes);
    Image image{};
    // This pointer did not come from malloc, so the reader must not free it. It is also not null,
    // so a null afterwards shows that the reader wrote it.
    image.pixels = reinterpret_cast<uint8_t*>(&image);
    const Read read = read_with_messages(file.c_str(), &image);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.messages, with_path(failure.messages, file.path));
    EXPECT_EQ(image.pixels, nullptr);
  }
}

TEST(ReadBmp, AMissingFileCannotBeOpened) {
  // This constructor only makes the folder and the path; no file is created there.
  TempFile missing("missing.bmp");
  Image image{};
  const Read read = read_with_messages(missing.c_str(), &image);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.messages, with_path("Error opening file @.\n", missing.path));
}

// The reader never seeks: it reads a pipe as well as a file.
TEST(ReadBmp, ReadsAPipeFrontToBack) {
  const BmpFields fields = small_picture();
  const std::vector<uint8_t> bytes = bmp_bytes(fields);
  TempFile fifo("pipe.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs a
  // process of its own.
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    FILE* out = std::fopen(fifo.c_str(), "wb");
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // _exit skips the exit handlers and stdio buffers inherited from the parent, so pending test
    // output is not printed twice. Closing the file flushes its last bytes, so its result counts
    // towards the exit code.
    _exit(written && std::fclose(out) == 0 ? 0 : 1);
  }
  Image image{};
  const Read read = read_with_messages(fifo.c_str(), &image);
  int status = 0;
  // Waits only after the read, because the writer cannot finish until the pipe is opened and
  // drained.
  waitpid(writer, &status, 0);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(read.ok) << read.messages;
  const uint8_t rows[8] = {4, 5, 6, 7, 0, 1, 2, 3};
  EXPECT_EQ(0, std::memcmp(image.pixels, rows, 8));
  std::free(image.pixels);
}

TEST(LoadBmp, PrintsTheReportLineOnStandardOutput) {
  TempFile file("report.bmp", bmp_bytes(small_picture()));
  Image image{};
  testing::internal::CaptureStdout();
  load_bmp(file.c_str(), &image);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            with_path("@: 4x2, colors: 256, size: 8 B\n", file.path));
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(image.pixels[0], 4);
  std::free(image.pixels);
}

// load_bmp's line goes to standard output; the child sends it to standard error, where the
// death test looks.
void load_bmp_telling_stderr(const char* path) {
  // Redirects standard output for the rest of the process, so this may run only in the death
  // test's child.
  dup2(2, 1);
  Image image{};
  load_bmp(path, &image);
}

TEST(LoadBmpDeathTest, EveryFailureEndsTheProcessWithCodeOne) {
  TempFile missing("missing.bmp");
  TempFile not_bitmap("text.bmp", {'h', 'e', 'l', 'l', 'o'});
  TempFile top_down("top_down.bmp", picture_with([](BmpFields& f) { f.height = -2; }));
  const std::vector<uint8_t> good = bmp_bytes(small_picture());
  TempFile truncated("short.bmp", cut(good, good.size() - 3));
  const std::pair<const TempFile*, const char*> cases[] = {
      {&missing, "Error opening file @.\n"},
      {&not_bitmap, "@ is not a bitmap file.\n"},
      {&top_down, "@: unsupported BMP (top-down rows).\n"},
      {&truncated, "@: 4x2, colors: 256, size: 8 B\n@: file ends early.\n"},
  };
  // Text still buffered here would be copied into a forked child, could come out on the redirected
  // stream and would break the exact comparison.
  std::fflush(stdout);
  for (const auto& [file, messages] : cases) {
    // Eq compares the whole of the child's error output; a bare string would be taken as a regular
    // expression, in which the brackets and dots have a meaning.
    EXPECT_EXIT(load_bmp_telling_stderr(file->c_str()), testing::ExitedWithCode(1),
                testing::Eq(with_path(messages, file->path)));
  }
}

}  // namespace
