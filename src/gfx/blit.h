#pragma once
// Putting picture data into back_buffer. Colour index 0 is transparent for the masked forms.
// The picture blits clip to the frame and to the picture: nothing outside back_buffer is
// written and nothing outside the picture's pixels is read, whatever the caller passes.
#include <cstdint>

#include "gfx/image.h"

void copy_masked(uint8_t* destination, const uint8_t* source, uint32_t count);
void blend_add(uint8_t* destination, const uint8_t* source, uint32_t count);
void blit_opaque(const Image* image, int32_t x, int32_t y);
void blit_masked(const Image* image, int32_t x, int32_t y);
void blit_columns_masked(const Image* image, int32_t x, int32_t y, int32_t first_column,
                         int32_t column_count);
