// Joining raw deflate streams made separately (parts of one picture compressed on several threads)
// into one stream, as a PNG's single zlib stream needs.
//
//   std::vector<uint8_t> joined;
//   for (part in parts) if (!hh::shot::AppendDeflatePart(joined, part, isLast)) ... compress whole;
//
// A deflate stream ends with a block marked final; a decoder stops there. Every part but the last
// has that mark cleared and is closed with an empty stored block, which brings the stream to a
// byte boundary, so the next part's first block starts there as if it had always followed. No
// match of a later part reaches into an earlier one (each was compressed on its own), so the
// joined stream decodes to the parts' data back to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hh::shot {

// Where a complete raw deflate stream's final block begins and where the stream ends, in bits from
// the first byte (least significant bit first, as deflate counts them). False when `stream` is not
// a well-formed deflate stream (a bad block type or code, or cut short).
bool FindDeflateEnd(std::span<const uint8_t> stream, size_t* finalBlockBit, size_t* endBit);

// Appends the raw deflate stream `part` to `out`: as it is when `last`, else with its final mark
// cleared and an empty stored block after it (see above). False, with `out` as it was, when the
// part is not a well-formed stream.
bool AppendDeflatePart(std::vector<uint8_t>& out, std::span<const uint8_t> part, bool last);

}  // namespace hh::shot
