// The quick JSON reader either builds exactly the tree the full parser builds (value and number
// kind alike) or declines; it never accepts what the full checks refuse.
#include "platform/io/json_quick.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/json_checks.h"

namespace hh {
namespace {

using Json = nlohmann::json;

// operator== calls 1, 1u and 1.0 equal; the scene builder does not (it checks number kinds).
bool SameTree(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameTree(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) return std::memcmp(&a.get_ref<const double&>(), &b.get_ref<const double&>(), sizeof(double)) == 0;
    return a == b;
}

// What the full path makes of the text: the tree, or nothing when it would report an error.
bool FullParse(const std::string& text, Json* out) {
    if (!JsonDepthWithin(text, kMaxJsonDepth, nullptr)) return false;
    try {
        *out = Json::parse(text);
    } catch (const Json::exception&) {
        return false;
    }
    return RepeatedJsonKeys(text).empty();
}

// Quick acceptance implies the full parse accepts the same tree.
void ExpectAgrees(const std::string& text, bool* accepted = nullptr) {
    Json quick = "untouched", full;
    const bool q = ParseJsonQuickly(text, kMaxJsonDepth, &quick);
    if (accepted) *accepted = q;
    if (!q) {
        EXPECT_EQ(quick, Json("untouched")) << "a declined parse wrote its output: " << text.substr(0, 60);
        return;
    }
    ASSERT_TRUE(FullParse(text, &full)) << "accepted what the full parse refuses: " << text.substr(0, 60);
    EXPECT_TRUE(SameTree(quick, full)) << text.substr(0, 60) << "\nquick " << quick.dump() << "\nfull  " << full.dump();
}

TEST(JsonQuick, BuildsTheFullParsersTree) {
    const std::string accepted[] = {
        "{}", "[]", " \t\r\n{ \"a\" : [ ] , \"b\" : { } }\n", "0", "-0", "12", "-12", "3.25", "-0.5e-3", "1E5", "2e+2",
        "18446744073709551615",          // the largest unsigned
        "18446744073709551616",          // one more: a double
        "-9223372036854775808",          // the smallest signed
        "-9223372036854775809",          // one less: a double
        "0.1", "1e308", "1e-400", "4.9e-324", "true", "false", "null",  // below the normal doubles too
        "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"",
        "{\"z\": 1, \"a\": [1, -1, 1.0, \"x\", null, true, {\"k\": []}]}",
        "{\"k\\\"ey\": 1, \"tab\\t\": [\"v\\/w\"], \"\": 2}",  // escaped and empty keys
        std::string(512, '[') + std::string(512, ']'),
        std::string(100, '9'), "[-" + std::string(70, '1') + ".5e-3]",  // tokens longer than the copy kept on the stack
    };
    for (const std::string& text : accepted) {
        bool ok = false;
        ExpectAgrees(text, &ok);
        EXPECT_TRUE(ok) << "declined: " << text.substr(0, 60);
    }
}

TEST(JsonQuick, DeclinesWhatItIsNotSureOf) {
    const std::string declined[] = {
        "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[1 2]", "01", "-", "1.", ".5", "1e", "+1",
        "tru", "truex", "nul", "[1]]", "{} {}", "\"open", "'a'",
        "{\"a\": 1, \"a\": 2}",                       // a repeated key: the full checks name it
        "{\"o\": {\"k\": 1, \"k\": 1}}",
        "{\"a/\": 1, \"a\\/\": 2}",                     // the same key, once escaped
        std::string(513, '[') + std::string(513, ']'),  // too deep: the full checks say where
        "\"\\u0041\"", "\"\\x\"", "\"tab\there\"", "\"caf\xc3\xa9\"", "\"\xff\"",
        "\xEF\xBB\xBF{}",                             // a byte-order mark
        "1e400", "-1e400",                            // too large for a double
        std::string("[1,\0 2]", 7), "/* c */ {}",
    };
    for (const std::string& text : declined) {
        Json out = "untouched";
        EXPECT_FALSE(ParseJsonQuickly(text, kMaxJsonDepth, &out)) << "accepted: " << text.substr(0, 60);
        EXPECT_EQ(out, Json("untouched"));
    }
}

// Indentation is skipped a word at a time: runs of every width, ending in every kind of byte,
// near the end of the text too, read as the full parser reads them.
TEST(JsonQuick, IndentationOfEveryWidth) {
    for (int n = 0; n <= 17; ++n) {
        const std::string pad(size_t(n), ' ');
        const std::pair<std::string, bool> cases[] = {
            {"[\n" + pad + "1,\n" + pad + "\t2,\n" + pad + "\"a\"]\n" + pad, true},
            {"{\n" + pad + "\"k\":\n" + pad + "[\n" + pad + "]}", true},
            {"[\n" + pad + "x]", false},  // the first byte after the run is looked at
            {"[1\n" + pad, false},        // the run reaches the end of the text
        };
        for (const auto& [text, valid] : cases) {
            bool ok = false;
            ExpectAgrees(text, &ok);
            EXPECT_EQ(ok, valid) << n << " spaces: " << text;
        }
    }
}

// Plain decimals skip strtod where one multiplication or division is exact; every double must
// still be strtod's to the bit: at the edges of that shortcut, past them, and at random.
TEST(JsonQuick, DecimalsAreStrtodsToTheBit) {
    std::vector<std::string> tokens = {
        "0.0", "-0.0", "0e5", "-0e-5", "960.0", "0.1", "0.2", "0.3", "-0.7", "4.35", "2.5e-5", "-1.5E+3",
        "9007199254740992.0", "9007199254740993.0", "9007199254740991.5",  // around 2^53
        "9007199254740992e22", "9007199254740993e22", "1e22", "1e23", "1e-22", "1e-23",
        "1.7976931348623157e308", "2.2250738585072014e-308", "4.9e-324", "1e-400",
        "0.0000000000000000000001", "0.00000000000000000000001",  // 10^-22 and 10^-23 with zeros
        "123456789012345678.9", "1234567890123456789.0", "12345678901234567890.0",  // 19, 20 digits
        "0.1000000000000000000", "0.10000000000000000000", "5e-324", "2.4703282292062328e-324",
        "8.98846567431158e307", "1.00000000000000011102230246251565404236316680908203125",
    };
    std::mt19937_64 rng(53);
    auto digits = [&](size_t n, bool leading) {
        std::string d;
        for (size_t i = 0; i < n; ++i) d += char('0' + (i == 0 && leading ? 1 + rng() % 9 : rng() % 10));
        return d;
    };
    for (int i = 0; i < 50000; ++i) {
        std::string t = rng() % 2 ? "-" : "";
        t += rng() % 4 == 0 ? "0" : digits(1 + rng() % 17, true);
        const bool fraction = rng() % 4 != 0;
        if (fraction) t += "." + digits(1 + rng() % 18, false);
        if (!fraction || rng() % 3 == 0)
            t += std::string(rng() % 2 ? "e" : "E") + (rng() % 2 ? "-" : rng() % 2 ? "+" : "") + std::to_string(rng() % 30);
        tokens.push_back(t);
    }
    for (const std::string& t : tokens) {
        Json quick;
        ASSERT_TRUE(ParseJsonQuickly(t, kMaxJsonDepth, &quick)) << t;
        ASSERT_TRUE(quick.is_number_float()) << t;
        const double expected = std::strtod(t.c_str(), nullptr);
        const double got = quick.get<double>();
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << t << ": " << got << " against strtod's " << expected;
    }
}

// Every damaged copy of a real scene file: what the quick reader accepts, the full parse accepts
// as the same tree. One byte changed, dropped or doubled at a time, at random places.
TEST(JsonQuick, DamagedSceneFilesNeverSlipThrough) {
    std::ifstream in(std::string(HH_SOURCE_DIR) + "/scenes/00_main_menu.json", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string original = ss.str();
    bool ok = false;
    ExpectAgrees(original, &ok);
    EXPECT_TRUE(ok) << "a real scene file took the slow path";

    const std::string bytes = "{}[]\":,.-+eE0159tfnlu\\ \n\t\x01\x80/";
    std::mt19937 rng(19);
    int acceptedDamaged = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text = original;
        const size_t at = rng() % text.size();
        switch (rng() % 3) {
            case 0: text[at] = bytes[rng() % bytes.size()]; break;
            case 1: text.erase(at, 1); break;
            default: text.insert(at, 1, text[at]); break;
        }
        bool accepted = false;
        ExpectAgrees(text, &accepted);
        acceptedDamaged += accepted;
        if (HasFailure()) break;
    }
    // Changes inside strings and numbers keep the file valid: the comparison above had work to do.
    EXPECT_GT(acceptedDamaged, 20);
}

}  // namespace
}  // namespace hh
