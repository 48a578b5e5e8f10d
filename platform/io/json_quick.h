// A quick reader for the common case of JSON files the game loads many times (scene files): plain,
// well-formed text with no repeated keys. It builds exactly the tree nlohmann's parser builds, at a
// fraction of the cost, or declines.
//
//   nlohmann::json doc;
//   if (!hh::ParseJsonQuickly(text, hh::kMaxJsonDepth, &doc)) {
//       // the full parse: it says precisely what is wrong, or handles what the quick one skips
//   }
//
// It declines anything it is not sure of: a syntax error, a repeated key, nesting deeper than
// `maxDepth`, a \u escape, a byte outside ASCII, a byte-order mark, a number that does not convert
// cleanly. Declining is never an error; it only means the full parser has to look.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace hh {

// True with *out set when `text` is one JSON value the full parse would accept unchanged (depth
// within `maxDepth`, no key twice in an object); false, with *out untouched, otherwise.
bool ParseJsonQuickly(std::string_view text, int maxDepth, nlohmann::json* out);

}  // namespace hh
