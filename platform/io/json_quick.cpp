#include "platform/io/json_quick.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace hh {
namespace {

using Json = nlohmann::json;

class QuickReader {
public:
    QuickReader(std::string_view text, int maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool Read(Json* out) {
        Json root;
        if (!Document(&root)) return false;
        *out = std::move(root);
        return true;
    }

private:
    // No recursion: the open arrays and objects are kept on a list of our own. Pointers into a
    // parent stay valid while a child is read, since only the innermost container ever grows.
    bool Document(Json* root) {
        std::vector<Json*> open;
        Json* slot = root;  // where the next value goes
        for (;;) {
            SkipSpace();
            if (p_ == end_) return false;
            const char c = *p_;
            if (c == '{' || c == '[') {
                if (static_cast<int>(open.size()) + 1 > maxDepth_) return false;
                ++p_;
                *slot = c == '{' ? Json::object() : Json::array();
                open.push_back(slot);
                SkipSpace();
                if (p_ == end_) return false;
                if (*p_ == (c == '{' ? '}' : ']')) {
                    ++p_;
                    open.pop_back();
                } else {
                    slot = c == '{' ? Member(*open.back()) : Element(*open.back());
                    if (!slot) return false;
                    continue;
                }
            } else if (!Scalar(slot)) {
                return false;
            }
            // A value is complete: close what ends here, find where the next value goes.
            for (;;) {
                SkipSpace();
                if (open.empty()) return p_ == end_;
                if (p_ == end_) return false;
                Json& top = *open.back();
                const bool isObject = top.is_object();
                if (*p_ == ',') {
                    ++p_;
                    SkipSpace();
                    slot = isObject ? Member(top) : Element(top);
                    if (!slot) return false;
                    break;
                }
                if (*p_ != (isObject ? '}' : ']')) return false;
                ++p_;
                open.pop_back();
            }
        }
    }

    // Reads `"key" :` and makes the member's slot; nullptr on a repeated key or bad text.
    Json* Member(Json& object) {
        if (p_ == end_ || *p_ != '"') return nullptr;
        std::string key;
        if (!String(&key)) return nullptr;
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return nullptr;
        ++p_;
        auto [it, inserted] = object.get_ref<Json::object_t&>().emplace(std::move(key), nullptr);
        return inserted ? &it->second : nullptr;
    }

    static Json* Element(Json& array) {
        auto& a = array.get_ref<Json::array_t&>();
        a.emplace_back();
        return &a.back();
    }

    bool Scalar(Json* slot) {
        switch (*p_) {
            case '"': {
                std::string s;
                if (!String(&s)) return false;
                *slot = std::move(s);
                return true;
            }
            case 't': return Word("true", 4) && (*slot = true, true);
            case 'f': return Word("false", 5) && (*slot = false, true);
            case 'n': return Word("null", 4) && (*slot = nullptr, true);
            default: return Number(slot);
        }
    }

    bool Word(const char* word, size_t n) {
        if (static_cast<size_t>(end_ - p_) < n || std::string_view(p_, n) != std::string_view(word, n)) return false;
        p_ += n;
        return true;
    }

    // A string at p_ (on its opening quote). Plain ASCII and the short escapes only.
    bool String(std::string* out) {
        ++p_;
        const char* run = p_;
        for (;;) {
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out->append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            out->append(run, p_);
            if (++p_ == end_) return false;
            switch (*p_) {
                case '"': *out += '"'; break;
                case '\\': *out += '\\'; break;
                case '/': *out += '/'; break;
                case 'b': *out += '\b'; break;
                case 'f': *out += '\f'; break;
                case 'n': *out += '\n'; break;
                case 'r': *out += '\r'; break;
                case 't': *out += '\t'; break;
                default: return false;  // \u, or not an escape at all
            }
            run = ++p_;
        }
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? as the full parser reads it: an integer
    // with a sign is signed, without one unsigned; an integer too large for 64 bits, a fraction or
    // an exponent is a double.
    bool Number(Json* slot) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && Digit(*p_)) ++p_;
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (integer) {
            if (negative) {
                std::int64_t v;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    *slot = v;
                    return true;
                }
            } else {
                std::uint64_t v;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    *slot = v;
                    return true;
                }
            }
        }
        // As the full parser converts it: strtod on the token alone (a copy, so that it stops
        // where the token does). Whatever it does not read whole (a locale whose decimal point
        // is not '.') or reads as infinite is left to the full parser.
        const size_t n = size_t(p_ - start);
        char small[64];
        std::string large;
        char* token = small;
        if (n < sizeof small) {
            std::memcpy(small, start, n);
            small[n] = '\0';
        } else {
            large.assign(start, n);
            token = large.data();
        }
        char* end = nullptr;
        const double d = std::strtod(token, &end);
        if (end != token + n || !std::isfinite(d)) return false;
        *slot = d;
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    const char* p_;
    const char* end_;
    int maxDepth_;
};

}  // namespace

bool ParseJsonQuickly(std::string_view text, int maxDepth, nlohmann::json* out) {
    return QuickReader(text, maxDepth).Read(out);
}

}  // namespace hh
