// Screenshot file encoders: PPM, raw, PNG and JPEG from the renderer's bottom-up RGB block.
//
//   std::vector<uint8_t> rgb;                       // width*height*3 bytes, bottom row first
//   target.ReadRgb(rgb);
//   std::vector<uint8_t> ppm;  hh::shot::EncodePpm(w, h, rgb, ppm, &error);
//   std::vector<uint8_t> png;  hh::shot::EncodePng(w, h, rgb, png, &error);
//   std::vector<uint8_t> jpg;  hh::shot::EncodeJpeg(w, h, rgb, 75, jpg, &error);
//
// PPM, PNG and JPEG are standard, top row first. Our .raw captures keep GL's row order, bottom
// row first (raw consumers expect that block as it is).
// Encoders keep per-thread state (a deflate compressor, a JPEG handle, scratch buffers), so they
// are cheap to call repeatedly and safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/io/pixels.h"  // RgbxToRgb, for the writer

namespace hh::shot {

// How a block holds its pixels: 3 bytes each (red, green, blue), or 4 with a fourth byte that is
// ignored (the GPU's RGBA read-back as it comes).
enum class Pixels { Rgb, Rgbx };

// How hard the PNG encoder works: the smallest file it makes in good time, or the fastest (for a
// writer that is falling behind).
enum class PngEffort { Small, Fast };

// Bytes of a tightly packed RGB8 block of `width` x `height`; 0 when either is not positive or
// the block would exceed 2 GiB (more than any screen we capture).
size_t RgbBlockSize(int width, int height);

// "P6\n{width} {height}\n255\n" (17 bytes at 1920x1080).
std::vector<uint8_t> PpmHeader(int width, int height);

// The whole PPM file (header, then the rows top row first) into `out`, resized to the file's
// length. False with a reason for a block whose size is not width*height*3. (The screenshot
// writer writes the same bytes straight from the block, without this copy.)
bool EncodePpm(int width, int height, std::span<const uint8_t> bottomUpRgb, std::vector<uint8_t>& out,
               std::string* error = nullptr);

// Standard 8-bit RGB PNG (rows flipped to top first) into `out`, which is resized to the file's
// length. A few sampled bands of rows choose the deflate level: 2 for noise-like pictures, 6 for
// rendered ones, stored unfiltered when the sample packs smaller that way (dim flat rooms), else
// band by band (128 rows) unfiltered or with each row's filter of the smallest sum of signed
// residues, whichever a trial of some of the band's rows packs smaller. PngEffort::Fast makes the
// sample's choice for the whole picture and takes level 1 unless its rows go unfiltered. False
// with a reason for a block whose size does not match. With `threads` > 1 strips of rows are filtered and
// deflated on that many threads (this one and short-lived helpers) and joined into one stream.
bool EncodePng(int width, int height, std::span<const uint8_t> bottomUp, std::vector<uint8_t>& out,
               std::string* error = nullptr, Pixels layout = Pixels::Rgb, PngEffort effort = PngEffort::Small,
               int threads = 1);

// Baseline JPEG, 4:2:0 chroma, `quality` 1..100, into `out`. False with a reason for a size
// mismatch, a side over 65535 pixels, a quality out of range or a codec failure.
bool EncodeJpeg(int width, int height, std::span<const uint8_t> bottomUp, int quality, std::vector<uint8_t>& out,
                std::string* error = nullptr, Pixels layout = Pixels::Rgb);

}  // namespace hh::shot
