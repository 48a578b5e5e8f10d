#include "platform/io/json_quick.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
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
        std::string_view key;
        std::string unescaped;
        if (!Key(&key, &unescaped)) return nullptr;
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return nullptr;
        ++p_;
        // The key goes straight from the text into the map's node.
        auto [it, inserted] = object.get_ref<Json::object_t&>().emplace(
            std::piecewise_construct, std::forward_as_tuple(key.data(), key.size()), std::forward_as_tuple());
        return inserted ? &it->second : nullptr;
    }

    // A key at p_ (on its opening quote): a view of the text itself when it has no escape (nearly
    // always), else its unescaped copy in *unescaped.
    bool Key(std::string_view* key, std::string* unescaped) {
        const char* start = p_ + 1;
        const char* q = PlainRun(start);
        if (q != end_ && *q == '"') {
            *key = std::string_view(start, size_t(q - start));
            p_ = q + 1;
            return true;
        }
        if (!String(unescaped)) return false;
        *key = *unescaped;
        return true;
    }

    static Json* Element(Json& array) {
        auto& a = array.get_ref<Json::array_t&>();
        // Nearly every array in a scene file holds one to three values (a position, a size, a
        // list of one component): room for three from the start saves the regrowths.
        if (a.empty()) a.reserve(3);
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
        for (;;) {
            const char* run = p_;
            p_ = PlainRun(p_);
            out->append(run, p_);
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\') return false;  // a control character or a byte outside ASCII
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
            ++p_;
        }
    }

    // Where the run of characters a string holds as they are ends: at a quote, a backslash, a
    // control character, a byte outside ASCII or the end of the text.
    const char* PlainRun(const char* p) const {
        while (p != end_ && kPlain[static_cast<unsigned char>(*p)]) ++p;
        return p;
    }

    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[size_t(c)] = c != '"' && c != '\\';
        return plain;
    }();

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? as the full parser reads it: an integer
    // with a sign is signed, without one unsigned; an integer too large for 64 bits, a fraction or
    // an exponent is a double.
    bool Number(Json* slot) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        // The digits as one integer, while they fit in 19 digits (below 2^64); leading zeros
        // add nothing to it.
        std::uint64_t mantissa = 0;
        int kept = 0;
        bool whole = true;  // every digit is in `mantissa`
        auto take = [&](char c) {
            if (kept == 0 && c == '0') return;
            if (kept == 19) {
                whole = false;
                return;
            }
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
            ++kept;
        };
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && Digit(*p_)) take(*p_++);
        bool integer = true;
        int exponent = 0;  // the value is mantissa * 10^exponent
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) {
                take(*p_++);
                --exponent;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            bool down = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) down = *p_++ == '-';
            if (p_ == end_ || !Digit(*p_)) return false;
            int e = 0;
            while (p_ != end_ && Digit(*p_)) {
                if (e < 100000) e = e * 10 + (*p_ - '0');  // far past any double either way
                ++p_;
            }
            exponent += down ? -e : e;
        }
        if (integer) {
            if (whole && !negative) {
                *slot = mantissa;
                return true;
            }
            if (whole && mantissa <= std::uint64_t(1) << 63) {
                *slot = mantissa == std::uint64_t(1) << 63 ? INT64_MIN : -std::int64_t(mantissa);
                return true;
            }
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
        double d;
        if (ExactDecimal(whole, mantissa, exponent, &d)) {
            *slot = negative ? -d : d;
            return true;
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
        d = std::strtod(token, &end);
        if (end != token + n || !std::isfinite(d)) return false;
        *slot = d;
        return true;
    }

    // mantissa * 10^exponent, when one rounding gives it: both factors are exact doubles (an
    // integer up to 2^53, a power of ten up to 10^22), so the one multiplication or division
    // rounds the true value once, as strtod does. Needs arithmetic in double width, not wider.
    static bool ExactDecimal(bool whole, std::uint64_t mantissa, int exponent, double* out) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (!whole || mantissa > std::uint64_t(1) << 53 || exponent < -22 || exponent > 22) return false;
        const double m = double(mantissa);
        *out = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
        return true;
#else
        (void)whole, (void)mantissa, (void)exponent, (void)out;
        return false;
#endif
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (p_ != end_) {
            const char c = *p_;
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++p_;
            if (c == '\n') SkipIndent();
        }
    }

    // Indented files: a line break is followed by a run of spaces, read eight bytes at a time.
    // In a word that is not all spaces, the first other byte is the lowest one of word ^ spaces
    // that is not zero (the lowest address on a little-endian machine).
    void SkipIndent() {
        constexpr std::uint64_t kSpaces = 0x2020202020202020u;
        while (end_ - p_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p_, sizeof word);
            const std::uint64_t other = word ^ kSpaces;
            if (other == 0) {
                p_ += 8;
                continue;
            }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            p_ += __builtin_ctzll(other) / 8;
#endif
            return;
        }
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
