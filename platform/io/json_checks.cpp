/*
 * Checks JSON text for two things: nesting too deep and keys repeated within one object.
 * JsonDepthWithin scans characters without parsing. RepeatedJsonKeys runs the library's SAX
 * parser, whose events RepeatFinder forwards to a JsonRepeatTracker; the tracker keeps one frame
 * per open container, from which it names the place of each repeat. Events must arrive in document
 * order, since the array indexes and last keys in those frames form the path.
 */
#include "platform/io/json_checks.h"

#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

namespace hh {
namespace {

using Json = nlohmann::json;

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Escapes everything outside ASCII and replaces invalid UTF-8, where the default handler would
// throw.
std::string Quoted(const std::string& s) { return Json(s).dump(-1, ' ', true, Json::error_handler_t::replace); }

// Follows the parse (nlohmann's SAX parser keeps its own stack, it does not recurse).
class RepeatFinder : public nlohmann::json_sax<Json> {
public:
    JsonRepeatTracker tracker;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        tracker.ObjectStart();
        return true;
    }
    bool key(string_t& k) override {
        tracker.Key(k);
        return true;
    }
    bool end_object() override {
        tracker.End();
        return true;
    }
    bool start_array(std::size_t) override {
        tracker.ArrayStart();
        return true;
    }
    bool end_array() override {
        tracker.End();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        tracker.repeats.clear();  // not JSON: the parser's own message says why
        return false;
    }

private:
    bool Value() {
        tracker.Value();
        return true;
    }
};

}  // namespace

bool JsonDepthWithin(std::string_view text, int maxDepth, std::string* error) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets behind
            // it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" fails at the third bracket, and exactly two levels pass.
            if (++depth > maxDepth) {
                if (error)
                    *error = "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels at " +
                             LineAndColumn(text, i);
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Bracket kinds are not paired, and a stray closer at depth 0 is ignored; otherwise it
            // would allow an extra level later.
            --depth;
        }
    }
    return true;
}

std::vector<std::string> RepeatedJsonKeys(std::string_view text) {
    RepeatFinder finder;
    try {
        Json::sax_parse(text.begin(), text.end(), &finder);
    } catch (const Json::exception&) {
        return {};  // the parser reports it
    }
    return std::move(finder.tracker.repeats);
}

void JsonRepeatTracker::Key(const std::string& key) {
    if (stack_.empty()) return;
    Frame& f = stack_.back();
    // A key found three times gives two lines, one for each occurrence after the first.
    if (!f.keys.insert(key).second) repeats.push_back(Path() + ": key " + Quoted(key) + " appears more than once");
    f.lastKey.clear();  // a path stays one printable line whatever the file's keys hold
    for (char ch : key) f.lastKey += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ? '?' : ch;
}

std::string JsonRepeatTracker::Path() const {
    std::string path;
    // Leaves out the innermost frame, the object holding the key. For {"a":[{"b":1,"b":2}]} the
    // outer object gives "a" and the array "[0]", so the path is "a[0]".
    for (size_t i = 0; i + 1 < stack_.size(); ++i) {
        const Frame& f = stack_[i];
        if (f.isObject) path += (path.empty() ? "" : ".") + f.lastKey;
        else path += "[" + std::to_string(f.index) + "]";
    }
    return path.empty() ? "(top level)" : path;
}

}  // namespace hh
