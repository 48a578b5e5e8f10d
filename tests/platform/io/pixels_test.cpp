#include "platform/io/pixels.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace hh {
namespace {

// Four-byte pixels whose every byte differs, so a byte taken from the wrong place shows.
std::vector<uint8_t> Pixels4(size_t n) {
    std::vector<uint8_t> p(n * 4);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

// Counts around the 4- and 16-pixel steps of the fast loops, so their tails are taken too.
constexpr size_t kCounts[] = {0, 1, 3, 4, 5, 15, 16, 17, 31, 33, 1000};

TEST(IoPixels, ConversionsTakeEveryChannelFromItsPlace) {
    for (size_t n : kCounts) {
        const std::vector<uint8_t> in = Pixels4(n);
        std::vector<uint8_t> fromRgbx(n * 3 + 1, 0xEE), fromBgrx(n * 3 + 1, 0xEE);
        RgbxToRgb(in.data(), fromRgbx.data(), n);
        BgrxToRgb(in.data(), fromBgrx.data(), n);
        std::vector<uint8_t> swapped = in;
        SwapRedBlue(swapped.data(), n);
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(fromRgbx[i * 3 + c], in[i * 4 + c]) << n << " pixels, pixel " << i << " channel " << c;
                ASSERT_EQ(fromBgrx[i * 3 + c], in[i * 4 + 2 - c]) << n << " pixels, pixel " << i << " channel " << c;
            }
            const uint8_t want[4] = {in[i * 4 + 2], in[i * 4 + 1], in[i * 4], in[i * 4 + 3]};
            for (int c = 0; c < 4; ++c) ASSERT_EQ(swapped[i * 4 + c], want[c]) << n << " pixels, pixel " << i;
        }
        EXPECT_EQ(fromRgbx[n * 3], 0xEE) << "nothing written past " << n << " pixels";
        EXPECT_EQ(fromBgrx[n * 3], 0xEE) << "nothing written past " << n << " pixels";
    }
}

}  // namespace
}  // namespace hh
