// Checks on JSON text made before a parser that recurses (or anything that walks the parsed tree,
// like printing a value for an error line) ever sees it.
//
//   std::string error;
//   if (!hh::JsonDepthWithin(text, hh::kMaxJsonDepth, &error)) return Fail(file + ": " + error);
//   for (const std::string& repeat : hh::RepeatedJsonKeys(text)) Fail(file + ": " + repeat);
#pragma once

#include <set>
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

// The same check fed from a parse already under way (a DOM parser's callback), so that the text
// is read once: forward each event in order; `repeats` gathers the lines RepeatedJsonKeys gives.
class JsonRepeatTracker {
public:
    void ObjectStart() { Open(true); }
    void ArrayStart() { Open(false); }
    void End() {
        if (!stack_.empty()) stack_.pop_back();
    }
    void Key(const std::string& key);
    void Value() { Element(); }  // a scalar

    std::vector<std::string> repeats;

private:
    struct Frame {
        bool isObject = false;
        std::set<std::string> keys;
        std::string lastKey;  // objects: the key whose value comes next, printable
        long index = -1;      // arrays: the element being read
    };
    void Element() {
        if (!stack_.empty() && !stack_.back().isObject) ++stack_.back().index;
    }
    void Open(bool isObject) {
        Element();
        stack_.push_back(Frame{isObject, {}, {}, -1});
    }
    // The path of the innermost open object, as "objects[2].components[0]".
    std::string Path() const;

    std::vector<Frame> stack_;
};

}  // namespace hh
