#pragma once
// The row plan's loops written for AVX2, for processors that have it, and the wide ones for
// AVX-512 with its byte and word instructions, where the processor has that too; each gives
// the same bytes as the plan's portable loops. Where the compiler builds x86-64 code and the
// loader can ask the processor (not in the TSan build, whose runtime is not up when that is
// asked at start-up), ROW_VECTORS is 1; elsewhere there are none.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/row_plan.h"

#if defined(__x86_64__) && !defined(VANTRE_PORTABLE_SCALING)
#define ROW_VECTORS 1
#else
#define ROW_VECTORS 0
#endif

#if ROW_VECTORS
namespace row_vectors {

// Whether the processor has AVX2.
bool available();

// Whether it has AVX-512 with its byte and word instructions, for the wide loops below.
bool wide_available();

// A screen row's frame_width colour indices to their colours, sixteen at a time; wide: the whole
// table of 256 colours held in sixteen 512-bit registers, each colour picked by permutes and
// selected by the index's top three bits, instead of a load per pixel.
void wide_look_up(const uint8_t* source, const uint32_t* colours, uint32_t* line);

// Eight output pixels at a time: eight neighbouring places of the line loaded at once, then
// permuted into the pixels' order. With `streamed`, where each row starts on a boundary of a
// block's bytes, its blocks are stored past the cache.
void spread_in_blocks(const uint32_t* line, const RowPlan::Block* blocks, size_t count,
                      uint32_t* row, bool streamed);

// The same for two lines and their rows at once, each block's offsets loaded once.
void spread_pair_in_blocks(const uint32_t* line, const uint32_t* other_line,
                           const RowPlan::Block* blocks, size_t count, uint32_t* row,
                           uint32_t* other_row, bool streamed);

// The same sixteen output pixels at a time; wide.
void wide_spread_in_blocks(const uint32_t* line, const RowPlan::WideBlock* blocks, size_t count,
                           uint32_t* row, bool streamed);
void wide_spread_pair_in_blocks(const uint32_t* line, const uint32_t* other_line,
                                const RowPlan::WideBlock* blocks, size_t count, uint32_t* row,
                                uint32_t* other_row, bool streamed);

// z = x blended with y by `take` (0..255) byte by byte, rounded, over `blocks` blocks of 32
// bytes.
void blend(const uint8_t* x, const uint8_t* y, uint8_t* z, size_t blocks, uint32_t take);

// The same 64 bytes at a time, over `blocks` blocks of 64 bytes; wide.
void wide_blend(const uint8_t* x, const uint8_t* y, uint8_t* z, size_t blocks, uint32_t take);

// Each boundary's weight (0..255, frame_width of them) laid out for make_blended_line.
std::vector<uint32_t> blend_weights(const std::vector<uint32_t>& weights);

// A screen row's line from its frame_width colours and the one after them: each colour, then
// its blend with the next by that boundary's weight (as blend_weights lays them out).
void make_blended_line(const uint32_t* colours, const uint32_t* weights, uint32_t* line);

// The same, sixteen colours at a time; wide.
void wide_blended_line(const uint32_t* colours, const uint32_t* weights, uint32_t* line);

// `count` pixels from `from` to `to`, those from the first 32-byte boundary of `to` on in whole
// blocks of 32 bytes by stores that bypass the cache, the others by plain stores.
void stream_row(const uint32_t* from, uint32_t* to, size_t count);

// Orders the streamed stores (here and in the spreads) before every store that follows.
void finish_streaming();

}  // namespace row_vectors
#endif
