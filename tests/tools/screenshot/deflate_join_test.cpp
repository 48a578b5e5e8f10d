/*
 * Checks that deflate streams compressed separately can be joined into one stream, and that broken
 * parts are refused. Compress makes each part a complete raw stream, and AppendDeflatePart adds
 * the parts to one buffer in order, with its last flag set only for the final one. A single
 * decoder then reads the whole buffer. Decoding stops at the first block marked final, so a mark
 * left inside the joined stream would show up as missing data and unused input. The refusal test
 * puts the same bad parts through FindDeflateEnd and AppendDeflatePart.
 */
#include "tools/screenshot/deflate_join.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <random>
#include <string>
#include <vector>

namespace hh::shot {
namespace {

// Produces raw deflate, without a zlib or gzip header. The buffer starts at the worst-case size,
// so compression always fits, and is then cut to the length really written.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, int level) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// Parts of every kind deflate makes (stored, fixed and dynamic blocks, several blocks, an empty
// part), compressed on their own and joined: the one stream must decode to them back to back,
// whatever bit the parts happen to end on.
TEST(DeflateJoin, JoinedPartsDecodeToTheirDataBackToBack) {
    // The fixed seed gives the same bytes on every run. All the generators share this engine, so
    // reordering the kinds below changes their contents.
    std::mt19937 rng(7);
    auto noise = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (uint8_t& b : v) b = static_cast<uint8_t>(rng());
        return v;
    };
    auto text = [&](size_t n) {
        std::vector<uint8_t> v(n);
        // The string has 26 characters and the index is taken modulo 26, so its terminating zero
        // is never picked. The random 0 to 2 keeps the text compressible without making it
        // strictly periodic.
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>("dim rooms, long corridors "[(i * 7 + rng() % 3) % 26]);
        return v;
    };
    const std::vector<std::vector<uint8_t>> kinds = {
        {}, {42}, text(10), text(300), noise(5000), text(700000), noise(100000), std::vector<uint8_t>(200000, 9)};
    for (int level : {0, 1, 6, 12}) {
        for (int round = 0; round < 6; ++round) {
            std::vector<std::vector<uint8_t>> parts;
            const int count = 2 + round % 3;
            // Steps through the kinds so that neighbours differ. At level 0, round 1 takes kinds
            // 3, 0 and 5, which puts the empty part between two texts.
            for (int i = 0; i < count; ++i) parts.push_back(kinds[(round * 3 + i * 5 + level) % kinds.size()]);
            std::vector<uint8_t> joined, expected;
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(AppendDeflatePart(joined, Compress(parts[i], level), i == count - 1))
                    << "level " << level << " round " << round << " part " << i;
                expected.insert(expected.end(), parts[i].begin(), parts[i].end());
            }
            libdeflate_decompressor* d = libdeflate_alloc_decompressor();
            // The spare byte leaves room for one byte too many, which the comparison below would
            // then catch.
            std::vector<uint8_t> decoded(expected.size() + 1);
            size_t inUsed = 0, outSize = 0;
            const libdeflate_result r = libdeflate_deflate_decompress_ex(d, joined.data(), joined.size(), decoded.data(),
                                                                         decoded.size(), &inUsed, &outSize);
            libdeflate_free_decompressor(d);
            ASSERT_EQ(r, LIBDEFLATE_SUCCESS) << "level " << level << " round " << round;
            EXPECT_EQ(inUsed, joined.size()) << "the joined stream ends where its last part does";
            decoded.resize(outSize);
            EXPECT_TRUE(decoded == expected) << "level " << level << " round " << round;
        }
    }
}

TEST(DeflateJoin, MalformedPartsAreRefusedAndLeaveTheOutputAsItWas) {
    const std::vector<uint8_t> good = Compress(std::vector<uint8_t>(5000, 3), 6);
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // A length of 5 would need the bytes 0xFA, 0xFF as its complement.
    std::vector<uint8_t> storedBadLength = {0x00, 0x05, 0x00, 0x00, 0x00};  // LEN 5, NLEN not its complement
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"reserved block type", {0x07}},
        {"cut in half", cut},
        {"stored length without its complement", storedBadLength},
        {"not final, then nothing", {0x02, 0x00}},
    };
    for (const auto& [name, part] : cases) {
        // Starts with content, so a refused part that had already written or removed something
        // would be noticed.
        std::vector<uint8_t> out = {1, 2, 3};
        size_t finalBit = 0, endBit = 0;
        EXPECT_FALSE(FindDeflateEnd(part, &finalBit, &endBit)) << name;
        EXPECT_FALSE(AppendDeflatePart(out, part, /*last=*/false)) << name;
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << name;
    }
}

}  // namespace
}  // namespace hh::shot
