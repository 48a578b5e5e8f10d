/*
 * Finds the exact bit where a raw deflate stream ends, and uses it to splice streams.
 * AppendDeflatePart asks FindDeflateEnd for the final block's first bit and the stream's end bit,
 * then edits the copied bytes at those places. To get there, FindDeflateEnd walks block by block
 * with one BitReader, whose position is the only progress kept. For coded blocks it builds two
 * HuffmanTables and skips over the symbols, so no output data is produced.
 */
#include "tools/screenshot/deflate_join.h"

#include <algorithm>
#include <cstring>

namespace hh::shot {
namespace {

// Deflate's bits, least significant first. Reads past the end give zeros and are caught by the
// callers' position checks.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : data_(data), limit_(data.size() * 8) {}

    // The shift below drops at most 7 bits of the 64 loaded, so 32 bits always remain.
    uint32_t Peek(int n) const {  // n <= 32
        const size_t byte = pos_ / 8;
        uint64_t word = 0;
        if (byte + 8 <= data_.size()) {
            std::memcpy(&word, data_.data() + byte, 8);  // little-endian: deflate's order
        } else {
            for (size_t i = 0; byte + i < data_.size() && i < 8; ++i) word |= uint64_t{data_[byte + i]} << (8 * i);
        }
        word >>= pos_ % 8;
        return static_cast<uint32_t>(word & ((uint64_t{1} << n) - 1));
    }
    uint32_t Read(int n) {
        const uint32_t v = Peek(n);
        pos_ += static_cast<size_t>(n);
        return v;
    }
    void Skip(size_t bits) { pos_ += bits; }
    void AlignToByte() { pos_ = (pos_ + 7) / 8 * 8; }
    size_t Position() const { return pos_; }
    // A position equal to the limit is fine: a stream may end on the last bit of its last byte.
    bool Overrun() const { return pos_ > limit_; }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0, limit_;
};

constexpr int kMaxCodeBits = 15;

// A canonical Huffman code as a lookup table on the next `bits` input bits: symbol | length << 16,
// or 0 where no code matches.
struct HuffmanTable {
    std::vector<uint32_t> entries;
    int bits = 0;

    // Every length must be at most kMaxCodeBits, as it indexes perLength unchecked.
    bool Build(const uint8_t* lengths, int count) {
        int perLength[kMaxCodeBits + 1] = {};
        for (int i = 0; i < count; ++i) ++perLength[lengths[i]];
        // Unused symbols have length 0; counting them would shift the first code computed for
        // length 1.
        perLength[0] = 0;
        bits = 0;
        for (int l = 1; l <= kMaxCodeBits; ++l)
            if (perLength[l]) bits = l;
        if (bits == 0) {  // no codes at all: allowed for distances (a block of literals only)
            entries.clear();
            return true;
        }
        int left = 1;                 // over-subscribed codes are malformed; incomplete ones are allowed
        for (int l = 1; l <= kMaxCodeBits; ++l) {
            // Counts the codes still free at each length: two 1-bit codes leave 0, and a third
            // would give -1.
            left = left * 2 - perLength[l];
            if (left < 0) return false;
        }
        uint32_t next[kMaxCodeBits + 2] = {};
        for (int l = 1, code = 0; l <= kMaxCodeBits; ++l) {
            // First code of each length. Lengths {1, 2, 2} give next[1] = 0 and next[2] = (0 + 1)
            // << 1 = 2, so the codes are 0, 10 and 11.
            code = (code + perLength[l - 1]) << 1;
            next[l] = static_cast<uint32_t>(code);
        }
        entries.assign(size_t{1} << bits, 0);
        for (int symbol = 0; symbol < count; ++symbol) {
            const int l = lengths[symbol];
            if (l == 0) continue;
            const uint32_t code = next[l]++;
            uint32_t reversed = 0;  // codes are sent most significant bit first
            for (int b = 0; b < l; ++b) reversed |= ((code >> b) & 1u) << (l - 1 - b);
            // Bits above a short code belong to whatever follows it, so the symbol goes in every
            // slot whose low l bits match. In a 2-bit table, code 0 of length 1 fills slots 0 and
            // 2.
            for (size_t r = reversed; r < entries.size(); r += size_t{1} << l)
                entries[r] = static_cast<uint32_t>(symbol) | static_cast<uint32_t>(l) << 16;
        }
        return true;
    }

    // The next symbol, or -1 for bits that match no code.
    int Decode(BitReader& in) const {
        // The table is empty in this case, so the lookup would read out of bounds.
        if (bits == 0) return -1;
        const uint32_t e = entries[in.Peek(bits)];
        if (e == 0) return -1;
        // Peek took the longest code's width; only the matched code's own length is consumed.
        in.Skip(e >> 16);
        return static_cast<int>(e & 0xFFFF);
    }
};

// For example, 265 has (265 - 261) / 4 = 1 extra bit and 284 has 5.
int LengthExtraBits(int symbol) { return symbol < 265 || symbol == 285 ? 0 : (symbol - 261) / 4; }
int DistanceExtraBits(int symbol) { return symbol < 4 ? 0 : symbol / 2 - 1; }

bool ReadDynamicTables(BitReader& in, HuffmanTable& literals, HuffmanTable& distances) {
    const int literalCount = static_cast<int>(in.Read(5)) + 257;
    const int distanceCount = static_cast<int>(in.Read(5)) + 1;
    const int lengthCodeCount = static_cast<int>(in.Read(4)) + 4;
    // The 5-bit fields can reach 288 and 32; this limit keeps both runs within the lengths array.
    if (literalCount > 286 || distanceCount > 30) return false;
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8_t lengthCodeLengths[19] = {};
    for (int i = 0; i < lengthCodeCount; ++i) lengthCodeLengths[kOrder[i]] = static_cast<uint8_t>(in.Read(3));
    HuffmanTable lengthCodes;
    if (!lengthCodes.Build(lengthCodeLengths, 19) || lengthCodes.bits == 0) return false;
    uint8_t lengths[286 + 30] = {};
    // Both alphabets' lengths form one sequence, so a repeat may run from the literals into the
    // distances.
    const int total = literalCount + distanceCount;
    for (int i = 0; i < total;) {
        if (in.Overrun()) return false;
        const int symbol = lengthCodes.Decode(in);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        int repeat = 0;
        uint8_t value = 0;
        if (symbol == 16) {
            if (i == 0) return false;
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(in.Read(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(in.Read(3));
        } else {
            repeat = 11 + static_cast<int>(in.Read(7));
        }
        // Checked before the fill, which would otherwise write past the declared lengths.
        if (i + repeat > total) return false;
        std::fill_n(lengths + i, repeat, value);
        i += repeat;
    }
    if (lengths[256] == 0) return false;  // a block must be able to end
    return literals.Build(lengths, literalCount) && distances.Build(lengths + literalCount, distanceCount);
}

// Walks one Huffman-coded block's symbols up to its end code, without producing its data.
bool SkipCodedBlock(BitReader& in, const HuffmanTable& literals, const HuffmanTable& distances) {
    for (;;) {
        // Past the end the reader yields zeros, which may decode as a literal again and again;
        // without this check the loop might never finish.
        if (in.Overrun()) return false;
        const int symbol = literals.Decode(in);
        if (symbol < 0 || symbol > 285) return false;
        if (symbol < 256) continue;
        if (symbol == 256) return true;
        in.Skip(static_cast<size_t>(LengthExtraBits(symbol)));
        const int distance = distances.Decode(in);
        if (distance < 0 || distance > 29) return false;
        in.Skip(static_cast<size_t>(DistanceExtraBits(distance)));
    }
}

}  // namespace

bool FindDeflateEnd(std::span<const uint8_t> stream, size_t* finalBlockBit, size_t* endBit) {
    BitReader in(stream);
    HuffmanTable literals, distances;
    for (;;) {
        // The final flag is the block's first bit, so this is also the position of the bit to
        // clear later.
        const size_t start = in.Position();
        const bool final = in.Read(1) != 0;
        const uint32_t type = in.Read(2);
        if (type == 0) {
            in.AlignToByte();
            const uint32_t length = in.Read(16), complement = in.Read(16);
            if ((length ^ 0xFFFFu) != complement) return false;
            // The length comes from the input and may lead past the end; the Overrun check after
            // the branches catches that.
            in.Skip(size_t{length} * 8);
        } else if (type == 1) {
            uint8_t lengths[288 + 32];
            std::fill_n(lengths, 144, 8);
            std::fill_n(lengths + 144, 112, 9);
            std::fill_n(lengths + 256, 24, 7);
            std::fill_n(lengths + 280, 8, 8);
            // Thirty-two 5-bit codes fill the distance code; SkipCodedBlock rejects symbols 30 and
            // 31 if they occur.
            std::fill_n(lengths + 288, 32, 5);
            if (!literals.Build(lengths, 288) || !distances.Build(lengths + 288, 32)) return false;
            if (!SkipCodedBlock(in, literals, distances)) return false;
        } else if (type == 2) {
            if (!ReadDynamicTables(in, literals, distances) || !SkipCodedBlock(in, literals, distances)) return false;
        } else {
            return false;
        }
        if (in.Overrun()) return false;
        if (final) {
            *finalBlockBit = start;
            *endBit = in.Position();
            return true;
        }
    }
}

bool AppendDeflatePart(std::vector<uint8_t>& out, std::span<const uint8_t> part, bool last) {
    // The last part is copied without being parsed, so a malformed one is not reported here.
    if (last) {
        out.insert(out.end(), part.begin(), part.end());
        return true;
    }
    size_t finalBit = 0, endBit = 0;
    if (!FindDeflateEnd(part, &finalBit, &endBit)) return false;
    const size_t base = out.size();
    // The stream's bits, then three zero bits (a stored block, not final), zeros to the byte
    // boundary, and the stored block's length 0 with its complement.
    const size_t usedBytes = (endBit + 7) / 8, headerBytes = (endBit + 3 + 7) / 8;
    // The zeros added here supply the stored block's header. With endBit 14, usedBytes is 2 but
    // headerBytes is 3, since the three header bits take bits 14 to 16.
    out.resize(base + headerBytes, 0);
    std::memcpy(out.data() + base, part.data(), usedBytes);
    // Clears whatever followed the end in the last copied byte, as those bits now belong to the
    // stored block's header. With endBit % 8 = 5 the mask is 0x1F.
    if (endBit % 8) out[base + endBit / 8] &= static_cast<uint8_t>((1u << (endBit % 8)) - 1);
    // Both bit positions count from the part's start, hence the offset by base, which covers bytes
    // already in the output.
    out[base + finalBit / 8] &= static_cast<uint8_t>(~(1u << (finalBit % 8)));
    static constexpr uint8_t kEmptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    out.insert(out.end(), kEmptyStored, kEmptyStored + 4);
    return true;
}

}  // namespace hh::shot
