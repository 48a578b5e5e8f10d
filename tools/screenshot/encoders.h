// Screenshot file encoders: PPM, raw, PNG and JPEG from the renderer's bottom-up RGB block.
//
//   std::vector<uint8_t> rgb;                       // width*height*3 bytes, bottom row first
//   target.ReadRgb(rgb);
//   auto ppm = hh::shot::EncodePpm(w, h, rgb);      // header + the block itself, no copy
//   std::vector<uint8_t> png;  hh::shot::EncodePng(w, h, rgb, png, &error);
//   std::vector<uint8_t> jpg;  hh::shot::EncodeJpeg(w, h, rgb, 75, jpg, &error);
//
// Our .ppm and .raw captures keep GL's row order, bottom row first (standard viewers show them
// upside down; our tools flip on load). PNG and JPEG are standard, top row first.
// Encoders keep per-thread state (a deflate compressor, a JPEG handle, scratch buffers), so they
// are cheap to call repeatedly and safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hh::shot {

// Bytes of a tightly packed RGB8 block of `width` x `height`; 0 when either is not positive or
// the block would exceed 2 GiB (more than any screen we capture).
size_t RgbBlockSize(int width, int height);

// "P6\n{width} {height}\n255\n" (17 bytes at 1920x1080).
std::vector<uint8_t> PpmHeader(int width, int height);

struct PpmParts {
    std::vector<uint8_t> header;       // empty on error
    std::span<const uint8_t> data;     // the input block, unchanged (bottom row first)
    std::string error;                 // why the input was refused, empty on success
};

// PPM as a header plus the block itself; refuses a block whose size is not width*height*3.
PpmParts EncodePpm(int width, int height, std::span<const uint8_t> bottomUpRgb);

// Standard 8-bit RGB PNG (rows flipped to top first, SUB filter, deflate level 1) into `out`,
// which is resized to the file's length. False with a reason for a size mismatch.
bool EncodePng(int width, int height, std::span<const uint8_t> bottomUpRgb, std::vector<uint8_t>& out,
               std::string* error = nullptr);

// Baseline JPEG, 4:2:0 chroma, `quality` 1..100, into `out`. False with a reason for a size
// mismatch, a side over 65535 pixels, a quality out of range or a codec failure.
bool EncodeJpeg(int width, int height, std::span<const uint8_t> bottomUpRgb, int quality, std::vector<uint8_t>& out,
                std::string* error = nullptr);

}  // namespace hh::shot
