// One PNG encode of a 1080p picture, for instruction counts under callgrind, where the timed
// benchmarks' many iterations would take minutes:
//   valgrind --tool=callgrind build/default/bench/screenshot/png_once ours|libpng|none PICTURE.ppm
// `none` loads the picture and encodes nothing: subtract its count to get the encode's. Prints
// the encoded size. Ours runs on one thread, with the RGB block, as `BM_PngOurs/.../threads:1`.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/screenshot/encoders.h"

namespace {

void Count(png_structp png, png_bytep, png_size_t length) { *static_cast<size_t*>(png_get_io_ptr(png)) += length; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_once ours|libpng|none PICTURE.ppm\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (!in || magic != "P6" || w <= 0 || h <= 0 || max != 255) {
        std::fprintf(stderr, "png_once: %s is not a binary 8-bit PPM\n", argv[2]);
        return 1;
    }
    const size_t stride = static_cast<size_t>(w) * 3;
    std::vector<uint8_t> top(stride * static_cast<size_t>(h));
    if (!in.read(reinterpret_cast<char*>(top.data()), static_cast<std::streamsize>(top.size()))) return 1;
    size_t bytes = 0;
    if (mode == "ours") {
        std::vector<uint8_t> bottomUp(top.size()), out;
        for (int y = 0; y < h; ++y)
            std::memcpy(&bottomUp[static_cast<size_t>(y) * stride], &top[static_cast<size_t>(h - 1 - y) * stride], stride);
        if (!hh::shot::EncodePng(w, h, bottomUp, out)) return 1;
        bytes = out.size();
    } else if (mode == "libpng") {
        std::vector<png_bytep> rows(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = &top[static_cast<size_t>(y) * stride];
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) return 1;
        png_set_write_fn(png, &bytes, Count, nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, -1);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    } else if (mode != "none") {
        std::fprintf(stderr, "png_once: unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("%zu\n", bytes);
    return 0;
}
