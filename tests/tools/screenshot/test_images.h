// Test pictures for the screenshot encoders: smooth gradients with a little noise and a few
// hard edges, like a dim rendered room, so both compression and orientation get exercised.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hh::shot::testing {

// Bottom-up RGB8 block, width*height*3 bytes. Deterministic for a given seed.
inline std::vector<uint8_t> MakeTestImage(int width, int height, uint32_t seed = 1) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int>(state >> 29) - 3;  // -3..4
            const size_t i = (static_cast<size_t>(y) * width + x) * 3;
            const bool panel = (x / 16 + y / 16) % 5 == 0;
            int r = 20 + x * 120 / width + noise, g = 15 + y * 90 / height + noise, b = panel ? 200 : 40 + noise;
            rgb[i] = static_cast<uint8_t>(r & 0xFF);
            rgb[i + 1] = static_cast<uint8_t>(g & 0xFF);
            rgb[i + 2] = static_cast<uint8_t>(b & 0xFF);
        }
    }
    return rgb;
}

// Rows reversed: bottom-up <-> top-down.
inline std::vector<uint8_t> FlipRows(const std::vector<uint8_t>& rgb, int width, int height) {
    std::vector<uint8_t> out(rgb.size());
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(y * stride));
    return out;
}

// The same pixels with a fourth byte each, as a read-back gives them; the fourth bytes vary, so
// anything that reads them instead of dropping them shows.
inline std::vector<uint8_t> ToRgbx(const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> out(rgb.size() / 3 * 4);
    for (size_t p = 0; p < rgb.size() / 3; ++p) {
        std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(p * 3), 3, out.begin() + static_cast<std::ptrdiff_t>(p * 4));
        out[p * 4 + 3] = static_cast<uint8_t>(p * 37 + 11);
    }
    return out;
}

}  // namespace hh::shot::testing
