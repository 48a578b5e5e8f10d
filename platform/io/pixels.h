// Pixel blocks as the GPU hands them back and image files want them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hh {

// `pixels` pixels of RGBX (or RGBA) into RGB: the fourth byte of each dropped.
void RgbxToRgb(const uint8_t* rgbx, uint8_t* rgb, size_t pixels);

}  // namespace hh
