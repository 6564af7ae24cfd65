#pragma once
// The size of a mode 13h frame: `screen`, `back_buffer` and every frame the tools write are
// 320 columns by 200 rows of colour indices, row-major.
#include <cstdint>

constexpr int32_t frame_width = 320;
constexpr int32_t frame_height = 200;
constexpr int32_t frame_size = frame_width * frame_height;  // 64000 bytes
