#include "gfx/bmp.h"

#include <cstdlib>

#include "gfx/little_endian.h"
#include "pc/data_file.h"

namespace {

// The fields of the file header and of the 40-byte info header that the reader needs.
struct BmpHeader {
  uint32_t pixel_offset;
  uint32_t info_length;
  int32_t width;
  int32_t height;
  uint32_t depth;
  uint32_t compression;
  uint32_t colours;  // 0 in the file already made 256
};

constexpr uint32_t header_length = 14 + 40;
constexpr int64_t max_pixels = 65536;  // pixel offsets are 16-bit quantities
constexpr int32_t max_side = 65535;

// True once a read has run past the end of the file or failed: the bytes read are not the file's.
bool stream_ended(FILE* file) { return std::feof(file) || std::ferror(file); }

// Ends a failed read: closes the file, drops the buffer this read allocated and prints the
// line, `format` taking the path and, where it has a second %s, the detail.
bool fail(FILE* file, Image* image, FILE* messages, const char* format, const char* path,
          const char* detail = "") {
  if (file) std::fclose(file);
  std::free(image->pixels);
  image->pixels = nullptr;
  std::fprintf(messages, format, path, detail);
  return false;
}

// The header from offset 2 to 53, front to back; false when the file ends inside it.
bool read_header(FILE* file, BmpHeader* header) {
  skip_bytes(file, 8);  // file length and reserved words
  header->pixel_offset = read_le(file, 4);
  header->info_length = read_le(file, 4);
  if (header->info_length != 40) return !stream_ended(file);  // the rest is laid out otherwise
  header->width = static_cast<int32_t>(read_le(file, 4));
  header->height = static_cast<int32_t>(read_le(file, 4));
  skip_bytes(file, 2);  // planes
  header->depth = read_le(file, 2);
  header->compression = read_le(file, 4);
  skip_bytes(file, 12);  // image length and the two resolutions
  header->colours = read_le(file, 4);
  skip_bytes(file, 4);  // important colours
  if (header->colours == 0) header->colours = 256;
  return !stream_ended(file);
}

// Writes why the picture lies outside the one layout this reader reads (uncompressed 8-bit
// bottom-up rows without padding right behind the colour table, at most 65536 pixels) into
// `reason`; false when it lies inside.
bool layout_fault(const BmpHeader& h, char* reason, size_t size) {
  const int64_t pixels = static_cast<int64_t>(h.width) * h.height;
  const uint64_t expected_offset = header_length + 4ull * h.colours;
  if (h.info_length != 40) {
    std::snprintf(reason, size, "info header of %u bytes, not 40", h.info_length);
  } else if (h.depth != 8) {
    std::snprintf(reason, size, "%u bits per pixel, not 8", h.depth);
  } else if (h.compression != 0) {
    std::snprintf(reason, size, "compression method %u", h.compression);
  } else if (h.width < 0) {
    std::snprintf(reason, size, "negative width %d", h.width);
  } else if (h.height < 0) {
    std::snprintf(reason, size, "top-down rows");
  } else if (h.width > max_side || h.height > max_side) {
    std::snprintf(reason, size, "%dx%d, a side over %d", h.width, h.height, max_side);
  } else if (pixels > max_pixels) {
    std::snprintf(reason, size, "%dx%d, over %d pixels", h.width, h.height,
                  static_cast<int>(max_pixels));
  } else if (h.width % 4 != 0) {
    std::snprintf(reason, size, "width %d needs row padding", h.width);
  } else if (h.colours > 256) {
    std::snprintf(reason, size, "%u colours, over 256", h.colours);
  } else if (h.pixel_offset != expected_offset) {
    std::snprintf(reason, size, "pixel data at offset %u, not %u behind the colour table",
                  h.pixel_offset, static_cast<unsigned>(expected_offset));
  } else {
    return false;
  }
  return true;
}

}  // namespace

void skip_bytes(FILE* file, int32_t count) {
  for (int32_t i = 0; i < count; ++i) std::fgetc(file);
}

bool read_bmp(const char* path, Image* image, FILE* messages) {
  image->pixels = nullptr;  // the caller's old buffer stays the caller's
  FILE* file = std::fopen(path, "rb");
  if (!file) return fail(nullptr, image, messages, "Error opening file %s.\n", path);

  // The second byte is read only when the first one is right.
  if (std::fgetc(file) != 0x42 || std::fgetc(file) != 0x4D) {
    return fail(file, image, messages, "%s is not a bitmap file.\n", path);
  }
  BmpHeader header{};
  if (!read_header(file, &header)) {
    return fail(file, image, messages, "%s: file ends early.\n", path);
  }
  char reason[96];
  if (layout_fault(header, reason, sizeof reason)) {
    return fail(file, image, messages, "%s: unsupported BMP (%s).\n", path, reason);
  }

  image->width = header.width;
  image->height = header.height;
  const int colours = static_cast<int>(header.colours);
  const uint32_t count = static_cast<uint32_t>(image->width) * static_cast<uint32_t>(image->height);
  std::fprintf(messages, "%s: %dx%d, colors: %d, size: %u B\n", path, image->width,
               image->height, colours, count);

  // A request for 0 bytes counts as no buffer.
  image->pixels = count ? static_cast<uint8_t*>(std::malloc(count)) : nullptr;
  if (!image->pixels) {
    return fail(file, image, messages, "Error allocating memory for file %s.\n", path);
  }

  // Colour table: blue, green, red, reserved; 8-bit levels become 6-bit DAC levels.
  for (int i = 0; i < colours; ++i) {
    const int blue = std::fgetc(file);
    const int green = std::fgetc(file);
    const int red = std::fgetc(file);
    std::fgetc(file);
    image->palette[3 * i] = static_cast<uint8_t>(red >> 2);
    image->palette[3 * i + 1] = static_cast<uint8_t>(green >> 2);
    image->palette[3 * i + 2] = static_cast<uint8_t>(blue >> 2);
  }

  // Rows come bottom row first; each goes to the row above the previous one.
  for (int32_t row = image->height - 1; row >= 0; --row) {
    uint8_t* line = image->pixels + static_cast<uint32_t>(row * image->width);
    for (int32_t column = 0; column < image->width; ++column) {
      line[column] = static_cast<uint8_t>(std::fgetc(file));
    }
  }
  if (stream_ended(file)) return fail(file, image, messages, "%s: file ends early.\n", path);
  std::fclose(file);
  return true;
}

void load_bmp(const char* path, Image* image) {
  // The show's files are regular files: anything else in a file's place (a FIFO would hold the
  // start in open()) is refused before it is opened.
  if (const char* kind = special_file_kind(path)) {
    std::printf(not_a_file_format, path, kind);
    std::exit(1);
  }
  if (!read_bmp(path, image, stdout)) std::exit(1);
}
