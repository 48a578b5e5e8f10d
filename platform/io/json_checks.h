// Checks on JSON text made before a parser that recurses (or anything that walks the parsed tree,
// like printing a value for an error line) ever sees it.
//
//   std::string error;
//   if (!hh::JsonDepthWithin(text, hh::kMaxJsonDepth, &error)) return Fail(file + ": " + error);
//   for (const std::string& repeat : hh::RepeatedJsonKeys(text)) Fail(file + ": " + repeat);
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

// Far deeper than any file the game reads (a scene's deepest object tree is a few dozen levels),
// far shallower than what exhausts a thread's stack.
constexpr int kMaxJsonDepth = 512;

// False with *error ("arrays and objects nest deeper than N levels at line L, column C") when the
// text opens more than `maxDepth` arrays and objects inside each other. A plain scan: no
// recursion, syntax errors are left to the parser.
bool JsonDepthWithin(std::string_view text, int maxDepth, std::string* error);

// One line per key that appears twice in one object, naming where:
//   objects[2].components[0]: key "size" appears more than once
// ("(top level)" for the outer object). Keys are compared after unescaping, so "a" and "\u0061"
// are the same key. Call on depth-checked text; text that is not valid JSON gives no lines (the
// parser reports it).
std::vector<std::string> RepeatedJsonKeys(std::string_view text);

}  // namespace hh
