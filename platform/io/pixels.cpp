/*
 * Repacks 4-byte pixels, either into 3-byte RGB or in place with red and blue exchanged. On x86
 * each public function asks HasShuffles and takes the SSSE3 path if it can; otherwise, and on
 * other processors, portable loops do the work. The block loops handle whole groups of pixels and
 * leave the remainder to scalar code, so the count need not be a multiple of the group size.
 */
#include "platform/io/pixels.h"

#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace hh {
namespace {

// Four pixels per step through 32-bit words on little-endian machines; `r` and `b` are where red
// and blue sit in each 4-byte pixel (0 and 2, or 2 and 0).
void DropFourthByteWords(const uint8_t* in, uint8_t* rgb, size_t pixels, int r, int b) {
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Only this order can use the word loop: R, G, B already sit in sequence in each word, so
        // shifts and masks suffice. With r == 2 the byte loop below does every pixel.
        if (r == 0)
            for (; i + 4 <= pixels; i += 4) {
                // memcpy lets both buffers start at any address, which a cast to uint32_t* would
                // not.
                uint32_t p[4];
                std::memcpy(p, in + i * 4, 16);
                // In memory order the three words hold R0 G0 B0 R1, then G1 B1 R2 G2, then B2 R3
                // G3 B3.
                const uint32_t w[3] = {(p[0] & 0xFFFFFFu) | (p[1] << 24), ((p[1] >> 8) & 0xFFFFu) | (p[2] << 16),
                                       ((p[2] >> 16) & 0xFFu) | (p[3] << 8)};
                std::memcpy(rgb + i * 3, w, 12);
            }
    }
    for (; i < pixels; ++i) {
        rgb[i * 3 + 0] = in[i * 4 + r];
        rgb[i * 3 + 1] = in[i * 4 + 1];
        rgb[i * 3 + 2] = in[i * 4 + b];
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels per step with byte shuffles: a 1080p read-back takes about 0.4 ms instead of
// the word loop's 3 ms, and the game waits for it every captured frame. `r` and `b` as for
// DropFourthByteWords.
__attribute__((target("ssse3"))) void DropFourthByteShuffled(const uint8_t* in, uint8_t* rgb, size_t pixels, int r,
                                                             int b) {
    // An index of -1 makes the shuffle write a zero byte, so each result is 12 colour bytes and 4
    // zeros, ready to be merged with OR.
    const __m128i pick = r == 0 ? _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1)
                                : _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const uint8_t* at = in + i * 4;
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), pick);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)), pick);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32)), pick);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48)), pick);
        // Four runs of 12 bytes packed into three full registers.
        uint8_t* out = rgb + i * 3;
        // 64 bytes in give 48 out: all of a with 4 bytes of b, the other 8 of b with 8 of c, the
        // last 4 of c with all of d.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    // The last 0 to 15 pixels. Here `b` is the parameter again, not the register of that name
    // inside the loop.
    DropFourthByteWords(in + i * 4, rgb + i * 3, pixels - i, r, b);
}

// Indices 3, 7, 11 and 15 stay in place, so the fourth byte of each pixel survives. Each block is
// loaded whole before it is stored, which makes working in place possible.
__attribute__((target("ssse3"))) void SwapRedBlueShuffled(uint8_t* p, size_t pixels) {
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(p + i * 4);
        _mm_storeu_si128(at, _mm_shuffle_epi8(_mm_loadu_si128(at), swap));
    }
    for (; i < pixels; ++i) std::swap(p[i * 4], p[i * 4 + 2]);
}

// The target attribute compiles SSSE3 code whatever the build flags, so this check must come
// before any call to it: a processor without SSSE3 would stop on an illegal instruction. The
// static asks once.
bool HasShuffles() {
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles;
}
#endif

}  // namespace

void RgbxToRgb(const uint8_t* rgbx, uint8_t* rgb, size_t pixels) {
#if defined(__x86_64__) || defined(__i386__)
    if (HasShuffles())
        return DropFourthByteShuffled(rgbx, rgb, pixels, 0, 2);
#endif
    DropFourthByteWords(rgbx, rgb, pixels, 0, 2);
}

void BgrxToRgb(const uint8_t* bgrx, uint8_t* rgb, size_t pixels) {
#if defined(__x86_64__) || defined(__i386__)
    if (HasShuffles())
        return DropFourthByteShuffled(bgrx, rgb, pixels, 2, 0);
#endif
    DropFourthByteWords(bgrx, rgb, pixels, 2, 0);
}

void SwapRedBlue(uint8_t* pixels4, size_t pixels) {
#if defined(__x86_64__) || defined(__i386__)
    if (HasShuffles()) return SwapRedBlueShuffled(pixels4, pixels);
#endif
    for (size_t i = 0; i < pixels; ++i) std::swap(pixels4[i * 4], pixels4[i * 4 + 2]);
}

}  // namespace hh
