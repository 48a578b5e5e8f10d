#include "tools/screenshot/encoders.h"

#include "tools/screenshot/deflate_join.h"

#include <libdeflate.h>
#include <turbojpeg.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

namespace hh::shot {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool CheckBlock(int width, int height, size_t size, Pixels layout, std::string* error) {
    const size_t rgb = RgbBlockSize(width, height);
    if (rgb == 0) {
        SetError(error, "image size " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
        return false;
    }
    const size_t expected = layout == Pixels::Rgbx ? rgb / 3 * 4 : rgb;
    if (size != expected) {
        SetError(error, std::string(layout == Pixels::Rgbx ? "RGBX" : "RGB") + " block of " + std::to_string(size) +
                            " bytes does not match " + std::to_string(width) + "x" + std::to_string(height) + " (" +
                            std::to_string(expected) + " bytes)");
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
    libdeflate_compressor* compressors[13] = {};  // by level, made when first used
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> compressed;  // sized to the bound once, so no per-call zero fill
    std::vector<uint8_t> zeroRow, candidate, sample, rowBuffers[2];
    std::vector<std::vector<uint8_t>> parts;  // strips' deflate streams (room for their bounds), kept
    std::vector<uint8_t> joined;
    ~PngScratch() {
        for (libdeflate_compressor* c : compressors) libdeflate_free_compressor(c);
    }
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

typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef int16_t Shorts8 __attribute__((vector_size(16)));

// PNG's five row filters over one row of `n` bytes (3 bytes a pixel): `cur` the row, `prev` the
// row above it (all zero for the top row), `d` the filtered bytes. The bytes "to the left" of the
// first pixel count as zero. Sixteen (Paeth: eight) bytes a step through vector types, which the
// compiler does not do by itself here.
enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

Bytes16 Load16(const uint8_t* p) {
    Bytes16 v;
    std::memcpy(&v, p, 16);
    return v;
}
void Store16(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, 16); }

void FilterSub(const uint8_t* cur, uint8_t* d, size_t n) {
    const size_t head = std::min<size_t>(3, n);
    for (size_t i = 0; i < head; ++i) d[i] = cur[i];
    size_t i = head;
    for (; i + 16 <= n; i += 16) Store16(d + i, Load16(cur + i) - Load16(cur + i - 3));
    for (; i < n; ++i) d[i] = static_cast<uint8_t>(cur[i] - cur[i - 3]);
}

void FilterUp(const uint8_t* cur, const uint8_t* prev, uint8_t* d, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) Store16(d + i, Load16(cur + i) - Load16(prev + i));
    for (; i < n; ++i) d[i] = static_cast<uint8_t>(cur[i] - prev[i]);
}

void FilterAverage(const uint8_t* cur, const uint8_t* prev, uint8_t* d, size_t n) {
    const size_t head = std::min<size_t>(3, n);
    for (size_t i = 0; i < head; ++i) d[i] = static_cast<uint8_t>(cur[i] - (prev[i] >> 1));
    size_t i = head;
    for (; i + 16 <= n; i += 16) {
        const Bytes16 a = Load16(cur + i - 3), b = Load16(prev + i);
        const Bytes16 floorMean = (a & b) + ((a ^ b) >> 1);  // (a + b) / 2 without overflowing a byte
        Store16(d + i, Load16(cur + i) - floorMean);
    }
    for (; i < n; ++i) d[i] = static_cast<uint8_t>(cur[i] - ((cur[i - 3] + prev[i]) >> 1));
}

uint8_t PaethOf(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

void FilterPaeth(const uint8_t* cur, const uint8_t* prev, uint8_t* d, size_t n) {
    const size_t head = std::min<size_t>(3, n);
    for (size_t i = 0; i < head; ++i) d[i] = static_cast<uint8_t>(cur[i] - prev[i]);  // a = c = 0: b
    size_t i = head;
    const auto widen = [](const uint8_t* p) {
        Bytes8 v;
        std::memcpy(&v, p, 8);
        return __builtin_convertvector(v, Shorts8);
    };
    for (; i + 8 <= n; i += 8) {
        const Shorts8 a = widen(cur + i - 3), b = widen(prev + i), c = widen(prev + i - 3);
        const Shorts8 pa0 = b - c, pb0 = a - c, pc0 = pa0 + pb0;
        const Shorts8 pa = pa0 < 0 ? -pa0 : pa0, pb = pb0 < 0 ? -pb0 : pb0, pc = pc0 < 0 ? -pc0 : pc0;
        const Shorts8 pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        const Bytes8 p8 = __builtin_convertvector(pred, Bytes8);
        Bytes8 x;
        std::memcpy(&x, cur + i, 8);
        const Bytes8 diff = x - p8;
        std::memcpy(d + i, &diff, 8);
    }
    for (; i < n; ++i) d[i] = static_cast<uint8_t>(cur[i] - PaethOf(cur[i - 3], prev[i], prev[i - 3]));
}

void ApplyFilter(Filter f, const uint8_t* cur, const uint8_t* prev, uint8_t* d, size_t n) {
    switch (f) {
        case kNone: std::memcpy(d, cur, n); break;
        case kSub: FilterSub(cur, d, n); break;
        case kUp: FilterUp(cur, prev, d, n); break;
        case kAverage: FilterAverage(cur, prev, d, n); break;
        case kPaeth: FilterPaeth(cur, prev, d, n); break;
    }
}

// The usual estimate of how well a filtered row compresses: the sum of its bytes read as signed
// (small residues either side of zero are what deflate codes cheaply). It runs five times a row,
// so it is worth doing well: |b| as a signed byte is min(b, -b) read unsigned, and SSE2 sums 16
// such bytes in one instruction.
uint64_t SignedMagnitude(const uint8_t* d, size_t n) {
    uint64_t total = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;  // two 64-bit partial sums
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i magnitude = _mm_min_epu8(v, _mm_sub_epi8(zero, v));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(magnitude, zero));
    }
    total = static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) +
            static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#else
    for (; i + 16 <= n; i += 16) {
        const Bytes16 v = Load16(d + i);
        const Bytes16 m = v < 128 ? v : Bytes16(-v);  // |v| as signed, 0..128
        // Pairwise widening keeps the partial sums in range: 16 bytes of at most 128 each.
        const Shorts8 lo = __builtin_convertvector(__builtin_shufflevector(m, m, 0, 1, 2, 3, 4, 5, 6, 7), Shorts8);
        const Shorts8 hi =
            __builtin_convertvector(__builtin_shufflevector(m, m, 8, 9, 10, 11, 12, 13, 14, 15), Shorts8);
        const Shorts8 sum = lo + hi;
        for (int k = 0; k < 8; ++k) total += static_cast<uint64_t>(sum[k]);
    }
#endif
    for (; i < n; ++i) total += d[i] < 128 ? d[i] : 256 - d[i];
    return total;
}

// The picture's rows as RGB, counted from the top: straight from an RGB block, or with the
// fourth byte of each pixel dropped into a row buffer when the block is RGBX.
struct RowSource {
    const uint8_t* block;
    size_t stride;  // RGB bytes a row
    int height;
    Pixels layout;

    const uint8_t* Get(int y, std::vector<uint8_t>& buffer) const {
        const size_t bottomUpRow = static_cast<size_t>(height - 1 - y);
        if (layout == Pixels::Rgb) return block + bottomUpRow * stride;
        buffer.resize(stride);
        RgbxToRgb(block + bottomUpRow * (stride / 3 * 4), buffer.data(), stride / 3);
        return buffer.data();
    }
};

// Filters picture rows [first, first + count) (counted from the top) into `out`: per row the
// filter byte, then the row. `adaptive`: each row gets the filter whose output looks smallest;
// otherwise rows are stored unfiltered (best on flat, dark pictures, where long runs repeat
// exactly from row to row).
void FilterRows(const RowSource& rows, int first, int count, bool adaptive, uint8_t* out, PngScratch& s) {
    const size_t stride = rows.stride, filteredRow = stride + 1;
    if (s.zeroRow.size() != stride) s.zeroRow.assign(stride, 0);
    s.candidate.resize(stride);
    const uint8_t* prev = first == 0 ? s.zeroRow.data() : rows.Get(first - 1, s.rowBuffers[(first - 1) & 1]);
    for (int y = first; y < first + count; ++y) {
        const uint8_t* cur = rows.Get(y, s.rowBuffers[y & 1]);
        uint8_t* d = out + static_cast<size_t>(y - first) * filteredRow;
        if (!adaptive) {
            d[0] = kNone;
            std::memcpy(d + 1, cur, stride);
            prev = cur;
            continue;
        }
        // Sub first: it is the usual winner on rendered rooms, so most rows need no copy.
        d[0] = kSub;
        FilterSub(cur, d + 1, stride);
        uint64_t best = SignedMagnitude(d + 1, stride);
        for (Filter f : {kNone, kUp, kAverage, kPaeth}) {
            ApplyFilter(f, cur, prev, s.candidate.data(), stride);
            const uint64_t m = SignedMagnitude(s.candidate.data(), stride);
            if (m < best) {
                best = m;
                d[0] = f;
                std::memcpy(d + 1, s.candidate.data(), stride);
            }
        }
        prev = cur;
    }
}

// A helper thread's own state (its compressor above all), made on the thread that uses it.
PngScratch& StripScratch() {
    thread_local PngScratch s;
    return s;
}

// Strips for several threads: no more than this many.
constexpr int kMaxPngThreads = 8;

libdeflate_compressor* CompressorFor(int level, PngScratch& s) {
    libdeflate_compressor*& c = s.compressors[level];
    if (!c) c = libdeflate_alloc_compressor(level);
    return c;
}

// How a picture's rows are stored: all unfiltered, all filtered, or chosen band by band.
enum class RowForm { Unfiltered, Filtered, ByBand };

// How a picture is stored: its deflate level and its rows' form.
struct PngPlan {
    int level;
    RowForm rows;
};

// Deflate levels. Rendered rooms need 6 to come in under libpng's default size (at a quarter of
// its time or less); on noisy pictures levels past 2 gain a percent or two at twice the time each;
// a hurried capture (the writer falling behind a held key) takes 1, the fastest, unless its rows
// go unfiltered.
constexpr int kRenderedLevel = 6, kNoisyLevel = 2, kHurriedLevel = 1;
// A sample that packs to more than this share of its size at level 1 is noise-like.
constexpr double kNoisyShare = 0.25;
// Bands of rows that choose their own form, and the rows of each that are compressed both ways
// to choose it (an eighth of the band, twice: about a quarter more deflate work).
constexpr int kFormBandRows = 128, kFormTrialRows = 16;

// Compresses `n` bytes at `level` with `s`'s compressor into `s.compressed`; the size, 0 on failure.
size_t Pack(const uint8_t* data, size_t n, int level, PngScratch& s) {
    libdeflate_compressor* c = CompressorFor(level, s);
    if (!c) return 0;
    const size_t bound = libdeflate_deflate_compress_bound(c, n);
    if (s.compressed.size() < bound) s.compressed.resize(bound);
    return libdeflate_deflate_compress(c, data, n, s.compressed.data(), bound);
}

// Whether rows [first, first + count) pack smaller filtered than unfiltered at `level`, judged by
// compressing them both ways.
bool FilteredPacksSmaller(const RowSource& rows, int first, int count, int level, PngScratch& s) {
    const size_t bytes = (rows.stride + 1) * static_cast<size_t>(count);
    s.sample.resize(bytes);
    FilterRows(rows, first, count, /*adaptive=*/true, s.sample.data(), s);
    const size_t filtered = Pack(s.sample.data(), bytes, level, s);
    FilterRows(rows, first, count, /*adaptive=*/false, s.sample.data(), s);
    const size_t unfiltered = Pack(s.sample.data(), bytes, level, s);
    return !(unfiltered != 0 && unfiltered < filtered);
}

// Rows [first, first + count) in the plan's form into `out`. By band, each band of kFormBandRows
// (counted from the picture's top, so the result does not depend on how rows are split between
// threads) takes the form its middle rows pack smaller in.
void FilterStrip(const RowSource& rows, int first, int count, const PngPlan& plan, uint8_t* out, PngScratch& s) {
    if (plan.rows != RowForm::ByBand) return FilterRows(rows, first, count, plan.rows == RowForm::Filtered, out, s);
    const size_t filteredRow = rows.stride + 1;
    for (int band = first; band < first + count;) {
        const int end = std::min((band / kFormBandRows + 1) * kFormBandRows, first + count);
        const int bandRows = end - band, trialRows = std::min(kFormTrialRows, bandRows);
        const bool filtered =
            FilteredPacksSmaller(rows, band + (bandRows - trialRows) / 2, trialRows, plan.level, s);
        FilterRows(rows, band, bandRows, filtered, out + filteredRow * static_cast<size_t>(band - first), s);
        band = end;
    }
}

// Picks the plan from a few bands of rows: first how well they pack at level 1 (noise or a
// rendered room), then, for rendered pictures, whether they pack smaller unfiltered or filtered
// at level 6. Unfiltered rows beat every filter on flat, dark pictures (whole runs of the same
// pixels repeat from row to row), while filters win on texture and noise, and the cheap estimates
// of filter cost cannot tell the two apart. When the sample says unfiltered, the whole picture is
// (a dim room: the fastest form, too); else each band chooses for itself, by compressing a few of
// its rows both ways (textured rooms have flat parts: a dark ceiling). A hurried picture makes
// the sample's choice for the whole picture and, filtered, takes the fastest level.
PngPlan ChoosePlan(const RowSource& rows, PngEffort effort, PngScratch& s) {
    constexpr int kBands = 4, kBandRows = 16;
    const size_t filteredRow = rows.stride + 1;
    const int height = rows.height, bandRows = std::min(kBandRows, height);
    const size_t bandBytes = filteredRow * static_cast<size_t>(bandRows);
    s.sample.resize(bandBytes * kBands);
    auto fill = [&](bool adaptive) {
        for (int band = 0; band < kBands; ++band) {
            const int top = std::clamp((2 * band + 1) * height / (2 * kBands) - bandRows / 2, 0, height - bandRows);
            FilterRows(rows, top, bandRows, adaptive, s.sample.data() + static_cast<size_t>(band) * bandBytes, s);
        }
    };
    fill(true);
    const size_t quick = Pack(s.sample.data(), s.sample.size(), 1, s);
    if (quick == 0 || static_cast<double>(quick) > kNoisyShare * static_cast<double>(s.sample.size()))
        return {effort == PngEffort::Fast ? kHurriedLevel : kNoisyLevel, RowForm::Filtered};
    const size_t filtered = Pack(s.sample.data(), s.sample.size(), kRenderedLevel, s);
    fill(false);
    const size_t unfiltered = Pack(s.sample.data(), s.sample.size(), kRenderedLevel, s);
    if (unfiltered != 0 && unfiltered < filtered) return {kRenderedLevel, RowForm::Unfiltered};
    if (effort == PngEffort::Small) return {kRenderedLevel, RowForm::ByBand};
    return {kHurriedLevel, RowForm::Filtered};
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
    if (!CheckBlock(width, height, bottomUpRgb.size(), Pixels::Rgb, error)) return false;
    out = PpmHeader(width, height);
    const size_t header = out.size(), stride = static_cast<size_t>(width) * 3;
    out.resize(header + bottomUpRgb.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + header + static_cast<size_t>(y) * stride,
                    bottomUpRgb.data() + static_cast<size_t>(height - 1 - y) * stride, stride);
    return true;
}

bool EncodePng(int width, int height, std::span<const uint8_t> bottomUp, std::vector<uint8_t>& out,
               std::string* error, Pixels layout, PngEffort effort, int threads) {
    if (!CheckBlock(width, height, bottomUp.size(), layout, error)) return false;
    thread_local PngScratch scratch;
    const size_t stride = static_cast<size_t>(width) * 3;
    const RowSource rows{bottomUp.data(), stride, height, layout};
    const PngPlan plan = ChoosePlan(rows, effort, scratch);
    libdeflate_compressor* compressor = CompressorFor(plan.level, scratch);
    if (!compressor) {
        SetError(error, "out of memory for the PNG compressor");
        return false;
    }
    const size_t filteredRow = stride + 1;
    scratch.filtered.resize(filteredRow * static_cast<size_t>(height));
    const size_t bound = libdeflate_zlib_compress_bound(compressor, scratch.filtered.size());
    if (bound > std::numeric_limits<int32_t>::max()) {
        SetError(error, "image too large for one PNG data chunk");
        return false;
    }
    if (scratch.compressed.size() < bound) scratch.compressed.resize(bound);

    size_t compressed = 0;
    const int strips = std::min(std::clamp(threads, 1, kMaxPngThreads), height / kFormBandRows);
    if (strips > 1) {
        // Strips of rows filtered and deflated on their own threads, then joined into the one
        // zlib stream a PNG holds. Each strip starts without the previous one's history, which
        // costs a fraction of a percent in size.
        scratch.parts.resize(static_cast<size_t>(strips));
        std::vector<size_t> sizes(static_cast<size_t>(strips), 0);  // 0: the strip failed
        // By pointer: inside the lambda the name `scratch` would be each helper thread's own.
        PngScratch* const shared = &scratch;
        auto strip = [&, shared](int i) {
            // Whole bands to each strip, so a band chooses its form the same way on any thread.
            auto edge = [&](int k) { return k == strips ? height : height * k / strips / kFormBandRows * kFormBandRows; };
            const int first = edge(i), count = edge(i + 1) - first;
            PngScratch& own = i == 0 ? *shared : StripScratch();
            uint8_t* filtered = shared->filtered.data() + filteredRow * static_cast<size_t>(first);
            FilterStrip(rows, first, count, plan, filtered, own);
            libdeflate_compressor* c = CompressorFor(plan.level, own);
            if (!c) return;
            const size_t n = filteredRow * static_cast<size_t>(count);
            std::vector<uint8_t>& part = shared->parts[static_cast<size_t>(i)];
            const size_t partBound = libdeflate_deflate_compress_bound(c, n);
            if (part.size() < partBound) part.resize(partBound);
            sizes[static_cast<size_t>(i)] = libdeflate_deflate_compress(c, filtered, n, part.data(), partBound);
        };
        std::vector<std::thread> helpers;
        helpers.reserve(static_cast<size_t>(strips - 1));
        for (int i = 1; i < strips; ++i) {
            try {
                helpers.emplace_back(strip, i);
            } catch (const std::system_error&) {
                strip(i);  // no thread to be had (a process at its limit): this one does the strip
            }
        }
        strip(0);
        for (std::thread& t : helpers) t.join();

        // The zlib stream: header (deflate, 32 KiB window, default level), the joined strips, and
        // the Adler-32 of all the filtered data.
        std::vector<uint8_t>& z = scratch.joined;
        z.assign({0x78, 0x9C});
        bool joined = std::find(sizes.begin(), sizes.end(), size_t{0}) == sizes.end();
        for (int i = 0; i < strips && joined; ++i)
            joined = AppendDeflatePart(z, {scratch.parts[static_cast<size_t>(i)].data(), sizes[static_cast<size_t>(i)]},
                                       i == strips - 1);
        if (joined && z.size() + 4 <= bound) {
            uint8_t adler[4];
            PutBe32(adler, libdeflate_adler32(1, scratch.filtered.data(), scratch.filtered.size()));
            z.insert(z.end(), adler, adler + 4);
            std::memcpy(scratch.compressed.data(), z.data(), z.size());
            compressed = z.size();
        }
    } else {
        FilterStrip(rows, 0, height, plan, scratch.filtered.data(), scratch);
    }
    if (compressed == 0)  // one thread, or a strip that could not be joined: the whole at once
        compressed = libdeflate_zlib_compress(compressor, scratch.filtered.data(), scratch.filtered.size(),
                                              scratch.compressed.data(), bound);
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

bool EncodeJpeg(int width, int height, std::span<const uint8_t> bottomUp, int quality, std::vector<uint8_t>& out,
                std::string* error, Pixels layout) {
    if (!CheckBlock(width, height, bottomUp.size(), layout, error)) return false;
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
    // The codec reads RGBX as it is: the fourth byte is skipped, not copied out first.
    const bool rgbx = layout == Pixels::Rgbx;
    if (tjCompress2(scratch.handle, bottomUp.data(), width, width * (rgbx ? 4 : 3), height, rgbx ? TJPF_RGBX : TJPF_RGB,
                    &jpeg, &size, TJSAMP_420, quality, TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0) {
        SetError(error, std::string("JPEG encoding failed: ") + tjGetErrorStr2(scratch.handle));
        return false;
    }
    out.assign(jpeg, jpeg + size);
    return true;
}

}  // namespace hh::shot
