#include "gfx/gif.h"

#include <cstdlib>
#include <cstring>

#include "gfx/bmp.h"

FILE* gif_file;
int32_t gif_code_size;
int32_t gif_code_limit;
int32_t gif_clear_code;
int32_t gif_end_code;
int32_t gif_first_free;
int32_t gif_next_code;
int32_t gif_bits_left;
int32_t gif_block_left;
uint8_t gif_block[257];
int32_t gif_block_pos;
uint8_t gif_byte;
uint32_t gif_bits;

namespace {

constexpr uint32_t gif_code_mask[13] = {0,   1,   3,    7,    15,   31,  63,
                                        127, 255, 511, 1023, 2047, 4095};

// The work areas of one decode. The longest string a table defines, 4091 bytes, fits the stack.
constexpr int32_t gif_table_size = 4097;
uint8_t* gif_stack;
uint8_t* gif_suffix;
uint16_t* gif_prefix;

// Takes the next byte of the code stream into gif_byte, starting a new sub-block when the current
// one is used up. False when the data has ended: a zero-length sub-block or the end of the file.
// A sub-block cut short by the end of the file holds only the bytes that arrived.
bool take_gif_byte() {
  if (gif_block_left <= 0) {
    gif_block_pos = 0;
    const int length = std::fgetc(gif_file);
    gif_block_left = length > 0 ? static_cast<int32_t>(std::fread(gif_block, 1, static_cast<size_t>(length), gif_file)) : 0;
    if (gif_block_left == 0) return false;
  }
  gif_byte = gif_block[gif_block_pos++];
  --gif_block_left;
  return true;
}

// Empties the table: codes are minimum code size + 1 bits wide again.
void reset_gif_table(int32_t min_code_size) {
  gif_code_size = min_code_size + 1;
  gif_next_code = gif_first_free;
  gif_code_limit = 1 << gif_code_size;
}

// Decodes the code stream into `output`, writing at most `pixel_count` bytes. Malformed data ends
// the decode: a walk to a table entry the current table does not define, a cycle of prefixes,
// more pixels than the image holds.
void decode_gif(uint8_t* output, int64_t pixel_count, int32_t min_code_size) {
  gif_clear_code = 1 << min_code_size;
  gif_end_code = gif_clear_code + 1;
  gif_first_free = gif_clear_code + 2;
  reset_gif_table(min_code_size);
  gif_bits_left = 0;
  gif_block_left = 0;

  int32_t previous = 0;
  int32_t first_byte = 0;
  int64_t written = 0;
  for (;;) {
    int32_t code = read_gif_code();
    if (code == gif_end_code) return;
    if (code == gif_clear_code) {
      reset_gif_table(min_code_size);
      do code = read_gif_code();
      while (code == gif_clear_code);
      if (code == gif_end_code) return;
      if (code >= gif_next_code) code = 0;
      previous = first_byte = code;
      if (written == pixel_count) return;
      output[written++] = static_cast<uint8_t>(code);
      continue;
    }

    int32_t depth = 0;
    int32_t current = code;
    if (code >= gif_next_code) {
      current = previous;
      gif_stack[depth++] = static_cast<uint8_t>(first_byte);
    }
    while (current >= gif_first_free) {
      // An entry the current table does not define, or a string that would leave no room for
      // its root (only a cycle of prefixes makes one): malformed data.
      if (current >= gif_next_code || depth == gif_table_size - 1) return;
      gif_stack[depth++] = gif_suffix[current];
      current = gif_prefix[current];
    }
    gif_stack[depth++] = static_cast<uint8_t>(current);

    if (gif_next_code < gif_code_limit) {
      first_byte = current;
      gif_suffix[gif_next_code] = static_cast<uint8_t>(first_byte);
      gif_prefix[gif_next_code] = static_cast<uint16_t>(previous);
      ++gif_next_code;
      previous = code;
    }
    if (gif_next_code >= gif_code_limit && gif_code_size < 12) {
      gif_code_limit *= 2;
      ++gif_code_size;
    }
    while (depth > 0) {
      if (written == pixel_count) return;
      output[written++] = gif_stack[--depth];
    }
  }
}

// Allocates the three work areas, decodes and releases them; false when an allocation fails.
bool decode_gif_with_work_areas(uint8_t* output, int64_t pixel_count, int32_t min_code_size) {
  gif_stack = static_cast<uint8_t*>(std::malloc(gif_table_size));
  gif_suffix = static_cast<uint8_t*>(std::malloc(gif_table_size));
  gif_prefix = static_cast<uint16_t*>(std::malloc(gif_table_size * sizeof(uint16_t)));
  const bool allocated = gif_stack && gif_suffix && gif_prefix;
  if (allocated) decode_gif(output, pixel_count, min_code_size);
  std::free(gif_stack);
  std::free(gif_suffix);
  std::free(gif_prefix);
  gif_stack = gif_suffix = nullptr;
  gif_prefix = nullptr;
  return allocated;
}

}  // namespace

int32_t read_gif_code() {
  if (gif_bits_left == 0) {
    if (!take_gif_byte()) return gif_end_code;
    gif_bits_left = 8;
  }
  gif_bits = static_cast<uint32_t>(gif_byte) >> (8 - gif_bits_left);
  while (gif_code_size > gif_bits_left) {
    if (!take_gif_byte()) return gif_end_code;
    gif_bits += static_cast<uint32_t>(gif_byte) << gif_bits_left;
    gif_bits_left += 8;
  }
  gif_bits_left -= gif_code_size;
  return static_cast<int32_t>(gif_bits & gif_code_mask[gif_code_size]);
}

// Unlike read_le, each byte counts as the character read returns it: the end of the file
// adds -1, as the reader's interface gives it.
int32_t read_le16(FILE* file) {
  const int32_t low = std::fgetc(file);
  return low + 256 * std::fgetc(file);
}

FILE* gif_open(const char* path) { return std::fopen(path, "rb"); }

void gif_close(FILE* file) { std::fclose(file); }

int32_t load_gif(const char* path, uint8_t* pixels, uint8_t* palette, int32_t* width,
                 int32_t* height) {
  gif_file = gif_open(path);
  if (!gif_file) return -1;
  uint8_t signature[6] = {};
  std::fread(signature, 1, sizeof signature, gif_file);
  if (std::memcmp(signature, "GIF", 3) != 0) {
    gif_close(gif_file);
    return -2;
  }
  uint8_t screen[7] = {};
  std::fread(screen, 1, sizeof screen, gif_file);
  const int32_t palette_bytes = 3 << ((screen[4] & 7) + 1);
  if (palette) std::memset(palette, 0, 768);
  for (int32_t i = 0; i < palette_bytes; ++i) {
    const int level = std::fgetc(gif_file) >> 2;
    if (palette) palette[i] = static_cast<uint8_t>(level);
  }
  skip_bytes(gif_file, 5);  // the image separator, left and top
  const int32_t image_width = read_le16(gif_file);
  if (width) *width = image_width;
  const int32_t image_height = read_le16(gif_file);
  if (height) *height = image_height;
  if (!pixels) {
    gif_close(gif_file);
    return 1;
  }
  skip_bytes(gif_file, 1);  // the image's flags
  const int min_code_size = std::fgetc(gif_file);
  if (min_code_size < 2 || min_code_size > 9) {
    gif_close(gif_file);
    return -3;
  }
  const int64_t pixel_count =
      image_width > 0 && image_height > 0 ? static_cast<int64_t>(image_width) * image_height : 0;
  const bool decoded = decode_gif_with_work_areas(pixels, pixel_count, min_code_size);
  gif_close(gif_file);
  return decoded ? 1 : -4;
}
