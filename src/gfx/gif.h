#pragma once
// The GIF reader, which nothing in the show calls, as in the original: the first image of a
// file whose image descriptor follows the global colour table directly (no extension block
// between), with no local colour table and no interlacing.
#include <cstdint>
#include <cstdio>

// Reads the global palette, the image's size and its LZW-coded pixels. Every output may be null.
// `palette` gets 256 entries of 6-bit levels (entries beyond the file's table are 0); `width` and
// `height` get the image's size; `pixels`, which must hold width x height bytes, gets one colour
// index a pixel in stream order. Without `pixels` it stops after the size. Results:
//    1  read (also without `pixels`); malformed image data ends the decode early, never writing
//       more than width x height pixels
//   -1  the file cannot be opened
//   -2  the file does not begin "GIF"; nothing of the caller's is written
//   -3  the LZW minimum code size is outside 2 to 9; the palette and the size are written
//   -4  a work area cannot be allocated; the palette and the size are written
// The file is closed before every result. One decode runs at a time.
int32_t load_gif(const char* path, uint8_t* pixels, uint8_t* palette, int32_t* width,
                 int32_t* height);

// The next code, 0 to 4095, from the data sub-blocks of gif_file at gif_code_size bits, least
// significant bit first; gif_end_code when the data ends (a zero-length sub-block or the end of
// the file) before a whole code.
int32_t read_gif_code();

// The first of two bytes plus 256 times the second, each as the character read returns it.
int32_t read_le16(FILE* file);

FILE* gif_open(const char* path);  // for reading without translation; null when it cannot
void gif_close(FILE* file);

// The decoder's state, set up afresh by each decode.
extern FILE* gif_file;
extern int32_t gif_code_size;   // bits a code, from the minimum code size + 1 up to 12
extern int32_t gif_code_limit;  // 2 to the gif_code_size: the width grows when gif_next_code gets there
extern int32_t gif_clear_code;  // 2 to the minimum code size
extern int32_t gif_end_code;
extern int32_t gif_first_free;  // the first code the table defines
extern int32_t gif_next_code;   // the next code the table will define
extern int32_t gif_bits_left;   // bits of gif_byte not yet used, 0 to 8
extern int32_t gif_block_left;  // bytes of the current sub-block not yet taken
extern uint8_t gif_block[257];
extern int32_t gif_block_pos;   // index of the next byte of gif_block to take
extern uint8_t gif_byte;
extern uint32_t gif_bits;       // the bits gathered for the code being assembled
