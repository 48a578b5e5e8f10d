// Pixel blocks as the GPU hands them back and image files want them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hh {

// `pixels` pixels of RGBX (or RGBA) into RGB: the fourth byte of each dropped.
void RgbxToRgb(const uint8_t* rgbx, uint8_t* rgb, size_t pixels);
// `pixels` pixels of BGRX (or BGRA) into RGB: the fourth byte dropped, red and blue swapped.
void BgrxToRgb(const uint8_t* bgrx, uint8_t* rgb, size_t pixels);
// `pixels` 4-byte pixels with their first and third bytes swapped in place (BGRX <-> RGBX).
void SwapRedBlue(uint8_t* pixels4, size_t pixels);

}  // namespace hh
