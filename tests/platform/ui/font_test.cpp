// The HUD font: loading (and refusing) font files, measuring, laying out and wrapping text.
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/font.h"

namespace hh {
namespace {

// Loads the font once for the whole suite and shares it between the tests, which see it only as
// const and so cannot change it for each other.
class FontTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        std::string error;
        // release() hands ownership to the raw static pointer, so TearDownTestSuite has to delete
        // it.
        font_ = Font::Load(Font::DefaultPath(), &error).release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    static const Font& font() { return *font_; }

private:
    static inline Font* font_ = nullptr;
};

TEST(FontFileTest, EnvironmentChoosesTheFontFile) {
    // The file need not exist: DefaultPath only reports the path, and nothing is loaded here.
    setenv("HOLLOW_HOUSE_FONT", "/tmp/elsewhere.ttf", 1);
    EXPECT_EQ(Font::DefaultPath(), "/tmp/elsewhere.ttf");
    setenv("HOLLOW_HOUSE_FONT", "", 1);
    EXPECT_EQ(Font::DefaultPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") << "empty means unset";
    // Besides checking the unset case, this keeps the made-up path out of later tests in the same
    // process that load Font::DefaultPath().
    unsetenv("HOLLOW_HOUSE_FONT");
    EXPECT_EQ(Font::DefaultPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

TEST(FontFileTest, BadFontsAreRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", &error), nullptr);
    // The message must name the path, so that a wrong setting can be found from the error alone.
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"too short", {0, 1, 0, 0}},
        {"text", std::vector<std::uint8_t>(200, 'a')},
        {"a truetype header and nothing else", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Emptied for every case, otherwise the message left by the previous one would satisfy the
        // check for a reason.
        error.clear();
        EXPECT_EQ(Font::FromMemory(c.bytes, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(FontTest, AtlasHoldsGlyphsAndASolidTexel) {
    const auto& atlas = font().atlas();
    // The atlas is square with one byte per texel. This is an ASSERT because the index computed
    // below relies on that size.
    ASSERT_EQ(atlas.size(), size_t(font().atlasSize()) * size_t(font().atlasSize()));
    Vec2 uv = font().solidUv();
    // Turns the 0 to 1 texture coordinate into a texel by scaling and cutting off the fraction: on
    // a 512 texel side, 0.25 gives 128. The index below then counts whole rows of atlasSize()
    // texels.
    size_t x = size_t(uv.x * float(font().atlasSize())), y = size_t(uv.y * float(font().atlasSize()));
    EXPECT_EQ(atlas[y * size_t(font().atlasSize()) + x], 255);
    size_t covered = size_t(std::count_if(atlas.begin(), atlas.end(), [](std::uint8_t v) { return v > 128; }));
    EXPECT_GT(covered, 10000u) << "the glyphs were baked";
}

TEST_F(FontTest, WidthsGrowWithTextAndScaleWithSize) {
    EXPECT_GT(font().Measure("WWWW", 32), font().Measure("iiii", 32));
    EXPECT_NEAR(font().Measure("Open the door", 64), 2 * font().Measure("Open the door", 32), 0.01f);
    EXPECT_EQ(font().Measure("", 32), 0);
    EXPECT_NEAR(font().Measure("ab\ncd", 32), font().Measure("ab", 32), 0.01f) << "one line only";
    // The three bytes are a single UTF-8 character, so the width is that of one question mark and
    // not three.
    EXPECT_NEAR(font().Measure("\xE4\xB8\x80", 32), font().Measure("?", 32), 0.01f) << "a missing glyph is '?'";
    EXPECT_GT(font().Ascent(32), font().Descent(32));
    // The size is the full height from the lowest descent to the highest ascent, so callers can
    // use it as the height of a line.
    EXPECT_NEAR(font().Ascent(32) + font().Descent(32), 32, 0.01f);
}

TEST_F(FontTest, LayoutPlacesEachVisibleGlyphAlongTheBaseline) {
    std::vector<GlyphQuad> quads;
    const Vec2 origin{100, 50};
    // Layout hands over the quads one at a time; they are copied so that neighbours can be
    // compared afterwards.
    font().Layout("Go on", 40, origin, [&](const GlyphQuad& q) { quads.push_back(q); });
    ASSERT_EQ(quads.size(), 4u) << "the space has no quad";
    const float width = font().Measure("Go on", 40);
    for (size_t i = 0; i < quads.size(); ++i) {
        const GlyphQuad& q = quads[i];
        EXPECT_LT(q.min.x, q.max.x);
        EXPECT_LT(q.min.y, q.max.y);
        // The few pixels of slack at both ends allow for glyphs whose ink reaches past their
        // advance width.
        EXPECT_GE(q.min.x, origin.x - 4);
        EXPECT_LE(q.max.x, origin.x + width + 4);
        EXPECT_LE(q.max.y, origin.y + font().Ascent(40) + 1) << "y grows upwards from the baseline";
        EXPECT_GE(q.min.y, origin.y - font().Descent(40) - 1);
        // The texture is stored top row first: the quad's top edge has the smaller v.
        EXPECT_GT(q.uvMin.y, q.uvMax.y);
        if (i > 0) {
            EXPECT_GT(q.min.x, quads[i - 1].min.x) << "left to right";
        }
    }
    // 'G' and 'o' sit on the baseline; nothing of them hangs far below it.
    EXPECT_NEAR(quads[1].min.y, origin.y, 3);
}

TEST_F(FontTest, WrapBreaksAtSpacesAndNewlines) {
    const float size = 32;
    // Measured rather than written as a number, so the first case does not depend on the font's
    // metrics: one pixel more than "one two" holds those words but not the third.
    const float twoWords = font().Measure("one two", size);
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Edge cases of the rule: a word wider than the limit stays whole, empty text still gives one
    // empty line, two newlines in a row keep the blank line between them, and a width of 0 turns
    // wrapping off while newlines remain breaks.
    const Case cases[] = {
        {"one two three", twoWords + 1, {"one two", "three"}},
        {"one two three", 10000, {"one two three"}},
        {"one\ntwo three", 10000, {"one", "two three"}},
        {"unbreakable", 5, {"unbreakable"}},
        {"", 100, {""}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"no width given", 0, {"no width given"}},
    };
    for (const Case& c : cases) EXPECT_EQ(font().Wrap(c.text, size, c.width), c.lines) << '"' << c.text << '"';
}

TEST(Utf8Test, DecodesAndSurvivesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> codepoints;
    };
    // The valid rows cover sequences of one to four bytes; 0xC3 0xA9 gives (0x03 << 6) | 0x29 =
    // 0xE9. In the broken rows each bad byte becomes one 0xFFFD and decoding resumes at the next
    // byte, so the '(' and the 'a' are not swallowed.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x80\x94", {0x2014}},
        {"\xF0\x9F\x94\x91", {0x1F511}},
        {"\xE2\x80", {0xFFFD, 0xFFFD}},        // cut short
        {"\xC3(", {0xFFFD, '('}},               // a continuation byte missing
        {"\xFF" "a", {0xFFFD, 'a'}},            // never valid
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        // The loop has no step of its own because NextCodepoint moves i. It must advance by at
        // least one byte even on broken input, or this would not end.
        for (size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, &i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

}  // namespace
}  // namespace hh
