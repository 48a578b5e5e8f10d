/*
 * Feeds generated pixel blocks, stored bottom row first, to EncodePpm, EncodePng and EncodeJpeg
 * and checks the bytes that come out. PNG and JPEG results go back through libpng and
 * libturbojpeg, and the decoded rows are compared with the input turned over by FlipRows, since
 * these decoders give the top row first. PNG must match exactly for the layouts, efforts and
 * thread counts tried, while JPEG only has to stay close. The refusal tests pass sizes, layouts
 * and qualities that do not fit and expect false with a message.
 */
#include "tools/screenshot/encoders.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <string>
#include <thread>

#include "tests/tools/screenshot/test_images.h"

namespace hh::shot {
namespace {

using testing::FlipRows;
using testing::MakeTestImage;
using testing::ToRgbx;

// Decodes a PNG with libpng; false with libpng's message on any defect (bad CRC included).
bool DecodePng(const std::vector<uint8_t>& file, int* width, int* height, std::vector<uint8_t>* topDownRgb,
               std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        *error = image.message;
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    // After the begin call, format says what the file itself stores. It is tested and not
    // assigned: assigning PNG_FORMAT_RGB would make libpng convert a palette, grey or alpha file
    // and hide the difference.
    if (image.format != PNG_FORMAT_RGB) {
        *error = "not stored as 8-bit RGB";
        // Leaving between begin and finish would keep libpng's read state alive, so it is freed
        // here. The finish call frees it by itself, whether it succeeds or fails.
        png_image_free(&image);
        return false;
    }
    topDownRgb->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, topDownRgb->data(), 0, nullptr)) {
        *error = image.message;
        return false;
    }
    return true;
}

TEST(Ppm, HeaderIsExactAndTheTopRowComesFirst) {
    const int w = 1920, h = 1080;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // The pattern repeats after 256 bytes and a row is 5760 bytes, 22 and a half repeats, so
    // neighbouring rows differ: row 0 starts with 0 and row 1079 with 128. A block written without
    // the flip would therefore fail the comparison below.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> ppm;
    std::string error;
    ASSERT_TRUE(EncodePpm(w, h, rgb, ppm, &error)) << error;
    const std::string expected = "P6\n1920 1080\n255\n";
    // The header is 3 + 10 + 4 = 17 bytes and the pixels are 1920 x 1080 x 3 = 6,220,800. The size
    // is asserted first because the iterators below step 17 bytes into the buffer.
    ASSERT_EQ(ppm.size(), 17u + 6220800u);
    EXPECT_EQ(std::string(ppm.begin(), ppm.begin() + 17), expected);
    // A PPM is top row first by its definition; our block from the GPU is bottom row first.
    EXPECT_TRUE(std::vector<uint8_t>(ppm.begin() + 17, ppm.end()) == FlipRows(rgb, w, h));
}

struct BadBlock {
    const char* name;
    int width, height;
    size_t bytes;
};
// Zero width goes with 0 bytes, so the byte count agrees and the dimension itself must be refused;
// 60 bytes would fit 10 x 2, so only the sign is wrong. 10 x 10 needs 300 bytes and 4 x 4 needs
// 48. The last needs 3 x 2^40 bytes, a product that would wrap to 0 in 32 bits.
const BadBlock kBadBlocks[] = {
    {"zero width", 0, 10, 0},        {"negative height", 10, -2, 60}, {"one byte short", 10, 10, 299},
    {"one byte long", 4, 4, 49},     {"absurd size", 1 << 20, 1 << 20, 12},
};

TEST(Encoders, RefuseBlocksThatDoNotMatchTheirSize) {
    for (const BadBlock& c : kBadBlocks) {
        std::vector<uint8_t> rgb(c.bytes, 0x55), out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(EncodePpm(c.width, c.height, rgb, out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Cleared between calls so that a message left by one encoder cannot pass for the next
        // one's.
        error.clear();
        EXPECT_FALSE(EncodePng(c.width, c.height, rgb, out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        error.clear();
        EXPECT_FALSE(EncodeJpeg(c.width, c.height, rgb, 75, out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // The same byte counts are wrong at four bytes a pixel too: 10 x 10 would need 400 and 4 x
        // 4 would need 64.
        for (bool png : {true, false}) {
            error.clear();
            EXPECT_FALSE(png ? EncodePng(c.width, c.height, rgb, out, &error, Pixels::Rgbx)
                             : EncodeJpeg(c.width, c.height, rgb, 75, out, &error, Pixels::Rgbx))
                << c.name << " as RGBX";
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
    // An RGB block handed over as RGBX is a quarter short.
    const std::vector<uint8_t> rgb(8 * 4 * 3, 1);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(EncodePng(8, 4, rgb, out, &error, Pixels::Rgbx));
    EXPECT_NE(error.find("RGBX"), std::string::npos) << error;
    EXPECT_FALSE(EncodeJpeg(8, 4, rgb, 75, out, &error, Pixels::Rgbx));
}

TEST(Jpeg, AnRgbxBlockEncodesExactlyLikeItsRgb) {
    // Neither side is a multiple of 16, the block size of 4:2:0 JPEG, so the right and bottom
    // edges end in partly filled blocks (161 = 10 x 16 + 1) and their padding is compared as well.
    const int w = 161, h = 91;
    const std::vector<uint8_t> rgb = MakeTestImage(w, h, 5);
    std::vector<uint8_t> fromRgb, fromRgbx;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(w, h, rgb, 75, fromRgb, &error)) << error;
    ASSERT_TRUE(EncodeJpeg(w, h, ToRgbx(rgb), 75, fromRgbx, &error, Pixels::Rgbx)) << error;
    EXPECT_TRUE(fromRgb == fromRgbx);
}

TEST(Png, DecodesLosslesslyTopRowFirst) {
    struct Size { int w, h; };
    for (Size s : {Size{1, 1}, Size{2, 3}, Size{37, 23}, Size{333, 217}, Size{640, 360}}) {
        const std::vector<uint8_t> rgb = MakeTestImage(s.w, s.h, static_cast<uint32_t>(s.w));
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(EncodePng(s.w, s.h, rgb, png, &error)) << error;
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        int w = 0, h = 0;
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(DecodePng(png, &w, &h, &decoded, &error)) << s.w << "x" << s.h << ": " << error;
        EXPECT_EQ(w, s.w);
        EXPECT_EQ(h, s.h);
        EXPECT_TRUE(decoded == FlipRows(rgb, s.w, s.h)) << "pixels differ at " << s.w << "x" << s.h;
    }
}

// Each kind of picture leads the encoder down a different path (no filter on flat areas, Up on
// vertical gradients, Paeth and Average on diagonal ones, Sub on horizontal ones, a mix on noise);
// odd widths exercise the byte-at-a-time tails of the vector filters.
TEST(Png, EveryKindOfPictureDecodesToItsPixels) {
    struct Picture {
        const char* name;
        uint8_t (*value)(int x, int y, int channel, uint32_t noise);
    };
    // Results are cut to a byte, so gradients wrap: the vertical one at y = 80, channel 1 is 280,
    // stored as 24. Noise takes the top byte because the low bits of such a generator repeat
    // quickly. Speckles appear when the top four bits are zero, about one byte in 16, over values
    // from 0 to 3.
    const Picture pictures[] = {
        {"flat", [](int, int, int c, uint32_t) { return static_cast<uint8_t>(20 + c); }},
        {"vertical gradient", [](int, int y, int c, uint32_t) { return static_cast<uint8_t>(y * 3 + c * 40); }},
        {"horizontal gradient", [](int x, int, int c, uint32_t) { return static_cast<uint8_t>(x * 5 + c); }},
        {"diagonal", [](int x, int y, int c, uint32_t) { return static_cast<uint8_t>((x + 2 * y) * (c + 1)); }},
        {"noise", [](int, int, int, uint32_t n) { return static_cast<uint8_t>(n >> 24); }},
        {"dark with speckles",
         [](int x, int y, int c, uint32_t n) { return static_cast<uint8_t>((n >> 28) == 0 ? 250 - c : (x ^ y) & 3); }},
    };
    struct Size { int w, h; };
    for (const Picture& picture : pictures) {
        // Row lengths in bytes are 3, 15, 51, 303, 2100 and 903, none a multiple of 16; 1 x 1 has
        // neither a left nor an upper neighbour to predict from.
        for (Size s : {Size{1, 1}, Size{5, 4}, Size{17, 9}, Size{101, 67}, Size{700, 130}, Size{301, 400}}) {
            std::vector<uint8_t> rgb(static_cast<size_t>(s.w) * s.h * 3);
            uint32_t state = 99;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    for (int c = 0; c < 3; ++c) {
                        state = state * 1664525u + 1013904223u;
                        rgb[(static_cast<size_t>(y) * s.w + x) * 3 + c] = picture.value(x, y, c, state);
                    }
            // The same picture as the read-back's RGBX (fourth byte noise) and through the fast
            // path a busy writer takes must decode to the same pixels.
            const std::vector<uint8_t> rgbx = ToRgbx(rgb);
            struct Form { const char* name; Pixels layout; PngEffort effort; int threads; };
            // The strips form asks for three threads at every size, including 1 x 1, where there
            // are fewer rows than threads.
            for (Form form : {Form{"RGB", Pixels::Rgb, PngEffort::Small, 1}, Form{"RGBX", Pixels::Rgbx, PngEffort::Small, 1},
                              Form{"fast", Pixels::Rgb, PngEffort::Fast, 1}, Form{"RGBX fast", Pixels::Rgbx, PngEffort::Fast, 1},
                              Form{"strips", Pixels::Rgbx, PngEffort::Small, 3}}) {
                std::vector<uint8_t> png, decoded;
                std::string error;
                ASSERT_TRUE(EncodePng(s.w, s.h, form.layout == Pixels::Rgb ? rgb : rgbx, png, &error, form.layout,
                                      form.effort, form.threads))
                    << picture.name << " " << form.name << ": " << error;
                int w = 0, h = 0;
                ASSERT_TRUE(DecodePng(png, &w, &h, &decoded, &error))
                    << picture.name << " " << form.name << " " << s.w << "x" << s.h << ": " << error;
                EXPECT_EQ(w, s.w);
                EXPECT_EQ(h, s.h);
                EXPECT_TRUE(decoded == FlipRows(rgb, s.w, s.h))
                    << picture.name << " " << form.name << " differs at " << s.w << "x" << s.h;
            }
        }
    }
}

// A 1080p capture in strips on several threads, as a writer with idle workers makes it: one valid
// stream, the same pixels, and about the size of the one-thread file.
TEST(Png, StripsOnSeveralThreadsMakeOneValidStream) {
    const int w = 1920, h = 1080;
    const std::vector<uint8_t> rgb = MakeTestImage(w, h, 77);
    std::vector<uint8_t> single, png, decoded;
    std::string error;
    ASSERT_TRUE(EncodePng(w, h, rgb, single, &error)) << error;
    for (int threads : {2, 4, 7}) {
        ASSERT_TRUE(EncodePng(w, h, rgb, png, &error, Pixels::Rgb, PngEffort::Small, threads)) << error;
        int dw = 0, dh = 0;
        ASSERT_TRUE(DecodePng(png, &dw, &dh, &decoded, &error)) << threads << " threads: " << error;
        EXPECT_TRUE(decoded == FlipRows(rgb, w, h)) << threads << " threads";
        EXPECT_LT(static_cast<double>(png.size()), 1.01 * static_cast<double>(single.size())) << threads << " threads";
    }
}

TEST(Png, ReusedAcrossSizesAndThreads) {
    // Per-thread scratch must neither leak between sizes nor be shared between threads.
    std::vector<std::thread> threads;
    // One slot per thread, sized before the threads start, so each writes its own string without a
    // lock and the checks run on the main thread after the joins.
    std::vector<std::string> failures(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 3; ++round) {
                // Threads work on different widths at the same time and each grows its picture
                // from round to round: thread 0 goes 50 x 40, 67 x 53, 84 x 66.
                const int w = 50 + 31 * t + 17 * round, h = 40 + 13 * round;
                const std::vector<uint8_t> rgb = MakeTestImage(w, h, static_cast<uint32_t>(t * 10 + round));
                std::vector<uint8_t> png, decoded;
                std::string error;
                int dw = 0, dh = 0;
                if (!EncodePng(w, h, rgb, png, &error) || !DecodePng(png, &dw, &dh, &decoded, &error))
                    failures[t] = error;
                else if (dw != w || dh != h || decoded != FlipRows(rgb, w, h))
                    failures[t] = "round " + std::to_string(round) + " decoded to different pixels";
            }
        });
    }
    for (auto& th : threads) th.join();
    for (const std::string& f : failures) EXPECT_EQ(f, "");
}

TEST(Jpeg, DecodesToTheRightSizeColoursAndOrientation) {
    // Red over blue as seen on screen: in our bottom-up block the blue rows come first.
    const int w = 160, h = 90;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // Rows 45 to 89 of the bottom-up block are the upper half on screen. Red and blue swap
            // roles between the halves, so a missing flip or swapped channels would both show.
            const bool top = y >= h / 2;
            p[0] = top ? 200 : 20;
            p[1] = static_cast<uint8_t>(40 + x / 4);
            p[2] = top ? 30 : 190;
        }
    std::vector<uint8_t> jpeg;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(w, h, rgb, 75, jpeg, &error)) << error;
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    tjhandle d = tjInitDecompress();
    ASSERT_NE(d, nullptr);
    int jw = 0, jh = 0, subsamp = -1, colorspace = -1;
    ASSERT_EQ(tjDecompressHeader3(d, jpeg.data(), jpeg.size(), &jw, &jh, &subsamp, &colorspace), 0);
    EXPECT_EQ(jw, w);
    EXPECT_EQ(jh, h);
    EXPECT_EQ(subsamp, TJSAMP_420);
    std::vector<uint8_t> topDown(static_cast<size_t>(w) * h * 3);
    ASSERT_EQ(tjDecompress2(d, jpeg.data(), jpeg.size(), topDown.data(), w, 0, h, TJPF_RGB, 0), 0);
    tjDestroy(d);

    const std::vector<uint8_t> expected = FlipRows(rgb, w, h);
    // Away from the colour edge, where 4:2:0 blurs chroma, colours stay close.
    double total = 0;
    int counted = 0, worst = 0;
    for (int y = 0; y < h; ++y) {
        // Leaves out rows 40 to 50, around the edge at row 45; the other 79 rows are compared byte
        // by byte.
        if (std::abs(y - h / 2) < 6) continue;
        for (size_t i = y * w * 3u; i < (y + 1) * w * 3u; ++i) {
            const int diff = std::abs(topDown[i] - expected[i]);
            total += diff;
            worst = std::max(worst, diff);
            ++counted;
        }
    }
    EXPECT_LT(total / counted, 3.0);
    EXPECT_LT(worst, 24);
    EXPECT_GT(topDown[0], 150) << "first decoded row is the top of the picture: red";
}

TEST(Jpeg, RefusesQualityOutOfRange) {
    const std::vector<uint8_t> rgb = MakeTestImage(8, 8);
    std::vector<uint8_t> out;
    // The values lie outside both ends of 1 to 100; the 8 x 8 block itself is valid, so only the
    // quality can cause the refusal.
    for (int q : {0, -5, 101}) {
        std::string error;
        EXPECT_FALSE(EncodeJpeg(8, 8, rgb, q, out, &error)) << q;
        EXPECT_NE(error.find(std::to_string(q)), std::string::npos) << error;
    }
    // Both ends of the range are accepted, and the error argument may be left out.
    EXPECT_TRUE(EncodeJpeg(8, 8, rgb, 1, out));
    EXPECT_TRUE(EncodeJpeg(8, 8, rgb, 100, out));
}

}  // namespace
}  // namespace hh::shot
