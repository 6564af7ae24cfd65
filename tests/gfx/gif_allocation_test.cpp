// The GIF reader when the heap refuses: this program replaces the heap's entry points with ones
// that can fail the nth request, forwarding everything else to the C library's allocator.
#include <dirent.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <vector>

#include "bmp_fixture.h"
#include "gfx/gif.h"
#include "gif_bytes.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
}

namespace {
int requests_until_failure = 0;  // 0: none fails

bool refuse() { return requests_until_failure > 0 && --requests_until_failure == 0; }
}  // namespace

extern "C" {
void* malloc(size_t size) { return refuse() ? nullptr : __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return refuse() ? nullptr : __libc_calloc(count, size); }
void* realloc(void* pointer, size_t size) {
  return refuse() ? nullptr : __libc_realloc(pointer, size);
}
void free(void* pointer) { __libc_free(pointer); }
}

namespace {

int open_descriptors() {
  int count = 0;
  DIR* folder = opendir("/proc/self/fd");
  while (readdir(folder)) ++count;
  closedir(folder);
  return count;
}

// Failing each request in turn: the file's own buffers, then the three work areas. A refused
// work area gives -4 with the palette and the size written; nothing is left allocated or open.
TEST(GifAllocation, EveryRefusedRequestIsReportedAndReleased) {
  GifFields f;
  f.data = pack_codes(2, {4, 1, 2, 3, 0, 5});
  TempFile temp("image.gif", gif_bytes(f));
  std::vector<uint8_t> pixels(4);
  std::vector<uint8_t> palette(768);
  int work_area_failures = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    int32_t width = 0;
    int32_t height = 0;
    palette[0] = 0xEE;
    const size_t in_use = mallinfo2().uordblks;
    const int descriptors = open_descriptors();
    requests_until_failure = nth;
    const int32_t result = load_gif(temp.c_str(), pixels.data(), palette.data(), &width, &height);
    const bool refused = requests_until_failure == 0;
    requests_until_failure = 0;
    EXPECT_EQ(mallinfo2().uordblks, in_use);
    EXPECT_EQ(open_descriptors(), descriptors);
    if (!refused) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 3, 0}));
      break;
    }
    ASSERT_TRUE(result == -1 || result == -4 || result == 1) << result;
    if (result == -4) {
      ++work_area_failures;
      EXPECT_EQ(width, 4);
      EXPECT_EQ(height, 1);
      EXPECT_EQ(palette[0], 0x80 >> 2);
    }
  }
  EXPECT_EQ(work_area_failures, 3);
}

}  // namespace
