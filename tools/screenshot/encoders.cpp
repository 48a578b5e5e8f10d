#include "tools/screenshot/encoders.h"

#include <libdeflate.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace hh::shot {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool CheckBlock(int width, int height, size_t size, std::string* error) {
    const size_t expected = RgbBlockSize(width, height);
    if (expected == 0) {
        SetError(error, "image size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
        return false;
    }
    if (size != expected) {
        SetError(error, "RGB block of " + std::to_string(size) + " bytes does not match " + std::to_string(width) +
                            "x" + std::to_string(height) + " (" + std::to_string(expected) + " bytes)");
        return false;
    }
    return true;
}

void PutBe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Per-thread PNG state: the compressor is costly to allocate and the filtered copy is ~6 MB at
// 1080p, which we do not want to page-fault in again for every capture.
struct PngScratch {
    libdeflate_compressor* compressor = nullptr;
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> compressed;  // sized to the bound once, so no per-call zero fill
    ~PngScratch() { libdeflate_free_compressor(compressor); }
};

struct JpegScratch {
    tjhandle handle = nullptr;
    unsigned char* buffer = nullptr;
    unsigned long capacity = 0;
    ~JpegScratch() {
        tjFree(buffer);
        if (handle) tjDestroy(handle);
    }
};

// One PNG row with the SUB filter: filter byte 1, then each byte minus the one three to its left
// (the same channel of the previous pixel). Sixteen bytes per step through vector types, which
// the compiler does not do by itself here (6x faster at 1080p).
void FilterRowSub(const uint8_t* src, uint8_t* dst, size_t stride) {
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    dst[0] = 1;
    uint8_t* d = dst + 1;
    const size_t head = std::min<size_t>(3, stride);
    for (size_t i = 0; i < head; ++i) d[i] = src[i];
    size_t i = head;
    for (; i + 16 <= stride; i += 16) {
        Bytes16 cur, left;
        std::memcpy(&cur, src + i, 16);
        std::memcpy(&left, src + i - 3, 16);
        const Bytes16 diff = cur - left;
        std::memcpy(d + i, &diff, 16);
    }
    for (; i < stride; ++i) d[i] = static_cast<uint8_t>(src[i] - src[i - 3]);
}

}  // namespace

size_t RgbBlockSize(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3u;
    if (bytes > (uint64_t{1} << 31)) return 0;
    return static_cast<size_t>(bytes);
}

std::vector<uint8_t> PpmHeader(int width, int height) {
    std::string text = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    return {text.begin(), text.end()};
}

bool EncodePpm(int width, int height, std::span<const uint8_t> bottomUpRgb, std::vector<uint8_t>& out,
               std::string* error) {
    if (!CheckBlock(width, height, bottomUpRgb.size(), error)) return false;
    out = PpmHeader(width, height);
    const size_t header = out.size(), stride = static_cast<size_t>(width) * 3;
    out.resize(header + bottomUpRgb.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + header + static_cast<size_t>(y) * stride,
                    bottomUpRgb.data() + static_cast<size_t>(height - 1 - y) * stride, stride);
    return true;
}

bool EncodePng(int width, int height, std::span<const uint8_t> bottomUpRgb, std::vector<uint8_t>& out,
               std::string* error) {
    if (!CheckBlock(width, height, bottomUpRgb.size(), error)) return false;
    thread_local PngScratch scratch;
    if (!scratch.compressor) scratch.compressor = libdeflate_alloc_compressor(1);
    if (!scratch.compressor) {
        SetError(error, "out of memory for the PNG compressor");
        return false;
    }

    // PNG stores the top row first, so filter our rows from the last one up.
    const size_t stride = static_cast<size_t>(width) * 3;
    const size_t filteredRow = stride + 1;
    scratch.filtered.resize(filteredRow * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        FilterRowSub(bottomUpRgb.data() + static_cast<size_t>(height - 1 - y) * stride,
                     scratch.filtered.data() + static_cast<size_t>(y) * filteredRow, stride);

    const size_t bound = libdeflate_zlib_compress_bound(scratch.compressor, scratch.filtered.size());
    if (bound > std::numeric_limits<int32_t>::max()) {
        SetError(error, "image too large for one PNG data chunk");
        return false;
    }
    if (scratch.compressed.size() < bound) scratch.compressed.resize(bound);
    const size_t compressed = libdeflate_zlib_compress(scratch.compressor, scratch.filtered.data(),
                                                       scratch.filtered.size(), scratch.compressed.data(), bound);
    if (compressed == 0) {
        SetError(error, "PNG compression failed");
        return false;
    }

    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr size_t kIhdrSize = 8 + 13 + 4, kIendSize = 12;
    const size_t idatAt = sizeof kSignature + kIhdrSize;
    out.resize(idatAt + 8 + compressed + 4 + kIendSize);
    uint8_t* p = out.data();
    std::memcpy(p, kSignature, sizeof kSignature);

    uint8_t* ihdr = p + sizeof kSignature;
    PutBe32(ihdr, 13);
    std::memcpy(ihdr + 4, "IHDR", 4);
    PutBe32(ihdr + 8, static_cast<uint32_t>(width));
    PutBe32(ihdr + 12, static_cast<uint32_t>(height));
    ihdr[16] = 8;  // bit depth
    ihdr[17] = 2;  // colour type: RGB
    ihdr[18] = 0;  // deflate
    ihdr[19] = 0;  // adaptive filtering (one filter type per row)
    ihdr[20] = 0;  // not interlaced
    PutBe32(ihdr + 21, libdeflate_crc32(0, ihdr + 4, 4 + 13));

    uint8_t* idat = p + idatAt;
    PutBe32(idat, static_cast<uint32_t>(compressed));
    std::memcpy(idat + 4, "IDAT", 4);
    std::memcpy(idat + 8, scratch.compressed.data(), compressed);
    PutBe32(idat + 8 + compressed, libdeflate_crc32(0, idat + 4, 4 + compressed));

    uint8_t* iend = idat + 8 + compressed + 4;
    PutBe32(iend, 0);
    std::memcpy(iend + 4, "IEND", 4);
    PutBe32(iend + 8, libdeflate_crc32(0, iend + 4, 4));
    return true;
}

bool EncodeJpeg(int width, int height, std::span<const uint8_t> bottomUpRgb, int quality, std::vector<uint8_t>& out,
                std::string* error) {
    if (!CheckBlock(width, height, bottomUpRgb.size(), error)) return false;
    if (width > 65535 || height > 65535) {
        SetError(error, "JPEG sides are limited to 65535 pixels");
        return false;
    }
    if (quality < 1 || quality > 100) {
        SetError(error, "JPEG quality " + std::to_string(quality) + " is outside 1..100");
        return false;
    }
    thread_local JpegScratch scratch;
    if (!scratch.handle) scratch.handle = tjInitCompress();
    if (!scratch.handle) {
        SetError(error, std::string("JPEG encoder unavailable: ") + tjGetErrorStr2(nullptr));
        return false;
    }
    // A buffer of the worst-case size, kept, so the codec never reallocates or copies.
    const unsigned long needed = tjBufSize(width, height, TJSAMP_420);
    if (scratch.capacity < needed) {
        tjFree(scratch.buffer);
        scratch.buffer = tjAlloc(static_cast<int>(needed));
        scratch.capacity = scratch.buffer ? needed : 0;
        if (!scratch.buffer) {
            SetError(error, "out of memory for the JPEG buffer");
            return false;
        }
    }
    unsigned char* jpeg = scratch.buffer;
    unsigned long size = scratch.capacity;
    // BOTTOMUP reads our rows in GL order, so no flipped copy is made.
    if (tjCompress2(scratch.handle, bottomUpRgb.data(), width, width * 3, height, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                    quality, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0) {
        SetError(error, std::string("JPEG encoding failed: ") + tjGetErrorStr2(scratch.handle));
        return false;
    }
    out.assign(jpeg, jpeg + size);
    return true;
}

}  // namespace hh::shot
