#include "viewer/row_vectors.h"

#if ROW_VECTORS
#include <immintrin.h>

#include <type_traits>

#include "pc/frame_size.h"

#define AVX2 __attribute__((target("avx2")))

namespace {

#define AVX512 __attribute__((target("avx512bw")))

// The byte blend at one vector width V, whose intrinsics begin with P; at both widths the
// unpacks and the pack work within each 128-bit lane alike.
// mix_lanes: 16-bit lanes of bytes, x + ((y - x) * take + 128) / 256 rounded down, which is
// the portable blend's (x * (256 - take) + y * take + 128) / 256. The rounding multiply gives
// (d * take128 + 2^14) >> 15 for take128 = take x 128 (at most 32640): exactly
// (d * take + 128) >> 8 for every d in -255..255.
// mix_bytes: a and b blended byte by byte, the bytes that unpack low (0-7 of each 128-bit
// lane) by the lanes of `take_low`, the others by those of `take_high`, packed back into their
// places.
#define BYTE_MIXING(TARGET, V, P, SUFFIX)                                                   \
  TARGET inline V mix_lanes##SUFFIX(V x, V y, V take128) {                                 \
    return P##_add_epi16(x, P##_mulhrs_epi16(P##_sub_epi16(y, x), take128));               \
  }                                                                                        \
  TARGET inline V mix_bytes##SUFFIX(V a, V b, V take_low, V take_high) {                   \
    const V zero{};                                                                        \
    const V low = mix_lanes##SUFFIX(P##_unpacklo_epi8(a, zero), P##_unpacklo_epi8(b, zero), \
                                    take_low);                                             \
    const V high = mix_lanes##SUFFIX(P##_unpackhi_epi8(a, zero),                           \
                                     P##_unpackhi_epi8(b, zero), take_high);               \
    return P##_packus_epi16(low, high);                                                    \
  }

BYTE_MIXING(AVX2, __m256i, _mm256, )
BYTE_MIXING(AVX512, __m512i, _mm512, _wide)

AVX2 inline __m256i load(const void* from) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}

AVX2 inline void store(void* to, __m256i value) {
  _mm256_storeu_si256(static_cast<__m256i*>(to), value);
}

AVX512 inline __m512i load16(const uint32_t* from) { return _mm512_loadu_si512(from); }

// Two 256-bit halves as one register, `low` first. (Here and below the masked forms of the
// instructions, with every lane taken: the plain ones start from an undefined register, which
// GCC 12 warns of.)
AVX512 inline __m512i joined(__m256i low, __m256i high) {
  const __m512i zero = _mm512_setzero_si512();
  return _mm512_maskz_inserti64x4(0xFF, _mm512_maskz_inserti64x4(0xFF, zero, low, 0), high, 1);
}

// The colours of table[low] and table[high] (sixteen each) that the low five bits of each
// index pick.
AVX512 inline __m512i pick(__m512i low, __m512i index, __m512i high) {
  return _mm512_permutex2var_epi32(low, index, high);
}

// Lane by lane, `high` where `upper` is set, else `low`.
AVX512 inline __m512i choose(__mmask16 upper, __m512i low, __m512i high) {
  return _mm512_mask_blend_epi32(upper, low, high);
}

// A block of output pixels stored, or streamed: stored past the cache, into a place that
// `streamed` requires to be aligned to the vector's size.
template <bool streamed>
AVX2 inline void put_block(uint32_t* to, __m256i pixels) {
  if constexpr (streamed) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to), pixels);
  } else {
    store(to, pixels);
  }
}

template <bool streamed>
AVX512 inline void put_block(uint32_t* to, __m512i pixels) {
  if constexpr (streamed) {
    _mm512_stream_si512(reinterpret_cast<__m512i*>(to), pixels);
  } else {
    _mm512_storeu_si512(to, pixels);
  }
}

// `spread` given std::true_type where the rows are to stream and every one of them starts on a
// boundary of `bytes`, else std::false_type.
template <typename Spread, typename... Rows>
void streaming_where_aligned(bool streamed, size_t bytes, const Spread& spread,
                             const Rows*... rows) {
  if (streamed && ((reinterpret_cast<uintptr_t>(rows) % bytes == 0) && ...)) {
    spread(std::true_type{});
  } else {
    spread(std::false_type{});
  }
}

template <bool streamed>
AVX2 void spread_blocks(const uint32_t* line, const RowPlan::Block* blocks, size_t count,
                        uint32_t* row) {
  for (size_t b = 0; b < count; ++b) {
    put_block<streamed>(row + 8 * b, _mm256_permutevar8x32_epi32(
                                         load(line + blocks[b].first),
                                         load(blocks[b].offsets.data())));
  }
}

template <bool streamed>
AVX2 void spread_pair_blocks(const uint32_t* line, const uint32_t* other_line,
                             const RowPlan::Block* blocks, size_t count, uint32_t* row,
                             uint32_t* other_row) {
  for (size_t b = 0; b < count; ++b) {
    const __m256i offsets = load(blocks[b].offsets.data());
    put_block<streamed>(row + 8 * b,
                        _mm256_permutevar8x32_epi32(load(line + blocks[b].first), offsets));
    put_block<streamed>(other_row + 8 * b,
                        _mm256_permutevar8x32_epi32(load(other_line + blocks[b].first), offsets));
  }
}

// The offsets of a block of sixteen pick its pixels out of the sixteen places from `first`.
AVX512 inline __m512i wide_block(const uint32_t* line, const RowPlan::WideBlock& block,
                                 __m512i offsets) {
  return _mm512_maskz_permutexvar_epi32(0xFFFF, offsets, load16(line + block.first));
}

template <bool streamed>
AVX512 void wide_spread_blocks(const uint32_t* line, const RowPlan::WideBlock* blocks,
                               size_t count, uint32_t* row) {
  for (size_t b = 0; b < count; ++b) {
    put_block<streamed>(row + 16 * b,
                        wide_block(line, blocks[b], load16(blocks[b].offsets.data())));
  }
}

template <bool streamed>
AVX512 void wide_spread_pair_blocks(const uint32_t* line, const uint32_t* other_line,
                                    const RowPlan::WideBlock* blocks, size_t count,
                                    uint32_t* row, uint32_t* other_row) {
  for (size_t b = 0; b < count; ++b) {
    const __m512i offsets = load16(blocks[b].offsets.data());
    put_block<streamed>(row + 16 * b, wide_block(line, blocks[b], offsets));
    put_block<streamed>(other_row + 16 * b, wide_block(other_line, blocks[b], offsets));
  }
}

}  // namespace

namespace row_vectors {

bool available() { return __builtin_cpu_supports("avx2"); }

// A build with VANTRE_NARROW_SCALING never takes the wide loops, so that the AVX2 ones can be
// tested on a processor that has both.
bool wide_available() {
#ifdef VANTRE_NARROW_SCALING
  return false;
#else
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
}

// The permutes take each index's low five bits within a pair of registers (32 colours); bits
// 5, 6 and 7 then choose among the eight pairs' picks, halving them three times. Written out
// in full, so that the table and the picks stay in registers.
AVX512 void wide_look_up(const uint8_t* source, const uint32_t* colours, uint32_t* line) {
  const __m512i t0 = load16(colours), t1 = load16(colours + 16), t2 = load16(colours + 32),
                t3 = load16(colours + 48), t4 = load16(colours + 64), t5 = load16(colours + 80),
                t6 = load16(colours + 96), t7 = load16(colours + 112),
                t8 = load16(colours + 128), t9 = load16(colours + 144),
                t10 = load16(colours + 160), t11 = load16(colours + 176),
                t12 = load16(colours + 192), t13 = load16(colours + 208),
                t14 = load16(colours + 224), t15 = load16(colours + 240);
  const __m512i bit5 = _mm512_set1_epi32(32), bit6 = _mm512_set1_epi32(64),
                bit7 = _mm512_set1_epi32(128);
  for (size_t c = 0; c < frame_width; c += 16) {
    const __m512i i = _mm512_maskz_cvtepu8_epi32(
        0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + c)));
    const __mmask16 in5 = _mm512_test_epi32_mask(i, bit5);
    const __mmask16 in6 = _mm512_test_epi32_mask(i, bit6);
    const __mmask16 in7 = _mm512_test_epi32_mask(i, bit7);
    const __m512i low =
        choose(in6, choose(in5, pick(t0, i, t1), pick(t2, i, t3)),
               choose(in5, pick(t4, i, t5), pick(t6, i, t7)));
    const __m512i high =
        choose(in6, choose(in5, pick(t8, i, t9), pick(t10, i, t11)),
               choose(in5, pick(t12, i, t13), pick(t14, i, t15)));
    _mm512_storeu_si512(line + c, choose(in7, low, high));
  }
}

void spread_in_blocks(const uint32_t* line, const RowPlan::Block* blocks, size_t count,
                      uint32_t* row, bool streamed) {
  streaming_where_aligned(streamed, 32, [&](auto streams) {
    spread_blocks<streams()>(line, blocks, count, row);
  }, row);
}

void spread_pair_in_blocks(const uint32_t* line, const uint32_t* other_line,
                           const RowPlan::Block* blocks, size_t count, uint32_t* row,
                           uint32_t* other_row, bool streamed) {
  streaming_where_aligned(streamed, 32, [&](auto streams) {
    spread_pair_blocks<streams()>(line, other_line, blocks, count, row, other_row);
  }, row, other_row);
}

void wide_spread_in_blocks(const uint32_t* line, const RowPlan::WideBlock* blocks, size_t count,
                           uint32_t* row, bool streamed) {
  streaming_where_aligned(streamed, 64, [&](auto streams) {
    wide_spread_blocks<streams()>(line, blocks, count, row);
  }, row);
}

void wide_spread_pair_in_blocks(const uint32_t* line, const uint32_t* other_line,
                                const RowPlan::WideBlock* blocks, size_t count, uint32_t* row,
                                uint32_t* other_row, bool streamed) {
  streaming_where_aligned(streamed, 64, [&](auto streams) {
    wide_spread_pair_blocks<streams()>(line, other_line, blocks, count, row, other_row);
  }, row, other_row);
}

AVX512 void wide_blend(const uint8_t* x, const uint8_t* y, uint8_t* z, size_t blocks,
                       uint32_t take) {
  const __m512i take128 = _mm512_set1_epi16(static_cast<int16_t>(take << 7));
  for (size_t i = 0; i < 64 * blocks; i += 64) {
    _mm512_storeu_si512(z + i, mix_bytes_wide(_mm512_loadu_si512(x + i), _mm512_loadu_si512(y + i),
                                              take128, take128));
  }
}

AVX2 void blend(const uint8_t* x, const uint8_t* y, uint8_t* z, size_t blocks, uint32_t take) {
  const __m256i take128 = _mm256_set1_epi16(static_cast<int16_t>(take << 7));
  for (size_t i = 0; i < 32 * blocks; i += 32) {
    store(z + i, mix_bytes(load(x + i), load(y + i), take128, take128));
  }
}

// For each eight boundaries, the weights x 128 of the pixels' 16-bit lanes that unpack low
// (the bytes of pixels 0, 1, 4 and 5), then of those that unpack high (2, 3, 6 and 7).
std::vector<uint32_t> blend_weights(const std::vector<uint32_t>& weights) {
  constexpr size_t low[8] = {0, 0, 1, 1, 4, 4, 5, 5}, high[8] = {2, 2, 3, 3, 6, 6, 7, 7};
  std::vector<uint32_t> laid_out;
  for (size_t c = 0; c < weights.size(); c += 8) {
    for (const size_t* lanes : {low, high}) {
      for (size_t j = 0; j < 8; ++j) laid_out.push_back((weights[c + lanes[j]] << 7) * 0x10001u);
    }
  }
  return laid_out;
}

// Eight colours at a time: their blends with the next ones, then colours and blends
// interleaved, in order.
AVX2 void make_blended_line(const uint32_t* colours, const uint32_t* weights, uint32_t* line) {
  for (size_t c = 0; c < frame_width; c += 8) {
    const __m256i here = load(colours + c);
    const __m256i blends =
        mix_bytes(here, load(colours + c + 1), load(weights + 2 * c), load(weights + 2 * c + 8));
    const __m256i low = _mm256_unpacklo_epi32(here, blends);
    const __m256i high = _mm256_unpackhi_epi32(here, blends);
    store(line + 2 * c, _mm256_permute2x128_si256(low, high, 0x20));
    store(line + 2 * c + 8, _mm256_permute2x128_si256(low, high, 0x31));
  }
}

// Sixteen colours at a time, the weights of each eight as blend_weights lays them out joined
// into one register; the colours and blends interleaved by 128-bit lanes (each unpack holds
// two of each lane's four pairs).
AVX512 void wide_blended_line(const uint32_t* colours, const uint32_t* weights, uint32_t* line) {
  const __m512i first_half = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
  const __m512i second_half = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
  for (size_t c = 0; c < frame_width; c += 16) {
    const __m512i here = load16(colours + c);
    const __m512i take_low = joined(load(weights + 2 * c), load(weights + 2 * c + 16));
    const __m512i take_high = joined(load(weights + 2 * c + 8), load(weights + 2 * c + 24));
    const __m512i blends = mix_bytes_wide(here, load16(colours + c + 1), take_low, take_high);
    const __m512i low = _mm512_maskz_unpacklo_epi32(0xFFFF, here, blends);
    const __m512i high = _mm512_maskz_unpackhi_epi32(0xFFFF, here, blends);
    _mm512_storeu_si512(line + 2 * c, _mm512_permutex2var_epi64(low, first_half, high));
    _mm512_storeu_si512(line + 2 * c + 16, _mm512_permutex2var_epi64(low, second_half, high));
  }
}

AVX2 void stream_row(const uint32_t* from, uint32_t* to, size_t count) {
  const size_t to_boundary = (32 - reinterpret_cast<uintptr_t>(to) % 32) % 32 / sizeof *to;
  const size_t head = to_boundary < count ? to_boundary : count;
  size_t i = 0;
  for (; i < head; ++i) to[i] = from[i];
  for (; i + 8 <= count; i += 8)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(to + i), load(from + i));
  for (; i < count; ++i) to[i] = from[i];
}

void finish_streaming() { _mm_sfence(); }

}  // namespace row_vectors
#endif
