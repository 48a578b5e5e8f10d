/*
 * Turns one TrueType face into a single-channel glyph atlas and lays out UTF-8 text with it. Load
 * reads the bytes and passes them to FromMemory, which packs a fixed set of code point ranges at
 * one pixel height and records a Glyph for each code point in ranges_. From then on the font is
 * only read: Measure, Layout and Wrap step through text with NextCodepoint, look glyphs up with
 * Find and scale the baked numbers by size / bakedSize_. Measure and Layout add up the same
 * advances, so a measured width matches the distance the pen travels.
 */
#include "platform/ui/font.h"

#include <cstdlib>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/io/files.h"

namespace hh {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kBakedSize = 48;      // pixels; larger HUD text is scaled up from here
// The packer gets the atlas from below these rows, so this number is added back to each glyph's y
// when its texture coordinates are made. A square of this side at the left edge is filled, and
// solidUv samples its corner texel.
constexpr int kSolidRows = 4;         // rows at the top of the atlas kept fully covered
constexpr std::uint32_t kReplacement = '?';

// What the HUD writes: ASCII, Latin-1, typographic punctuation (dashes, quotes, ellipsis),
// arrows for the control help.
struct CodeRange {
    std::uint32_t first, count;
};
// The last code points covered are 126, 255, 0x2027 and 0x2193. '?' has to stay inside one of the
// ranges, because Find falls back on it.
constexpr CodeRange kRanges[] = {{32, 95}, {160, 96}, {0x2010, 0x18}, {0x2190, 4}};

}  // namespace

// `*i` must be below s.size(). Each path moves it forward by at least one byte, which is what ends
// the loops in Measure and Layout on malformed text. The bytes E2 80 94 build up 2, then 0x80,
// then 0x2014, an em dash.
std::uint32_t NextCodepoint(std::string_view s, size_t* i) {
    auto byte = [&](size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t c = byte(*i);
    if (c < 0x80) {
        ++*i;
        return c;
    }
    // The leading bits give the number of bytes that follow: 110 means one, 1110 two, 11110 three.
    // Anything else, such as a stray continuation byte, is skipped alone, and so is the lead byte
    // of a sequence cut off by the end of the text.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || *i + size_t(extra) >= s.size()) {
        ++*i;
        return 0xFFFD;
    }
    std::uint32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        std::uint8_t b = byte(*i + size_t(k));
        // A continuation byte starts with the bits 10. The byte that breaks the pattern is not
        // consumed, so C3 41 gives U+FFFD and then 'A'.
        if ((b >> 6) != 0x2) {
            *i += size_t(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    *i += size_t(extra) + 1;
    return cp;
}

std::string Font::DefaultPath() {
    const char* env = std::getenv("HOLLOW_HOUSE_FONT");
    // A variable set to an empty value counts as unset.
    return env && *env ? std::string(env) : std::string(kDefaultFont);
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    std::string bytes, why;
    if (!ReadFile(path, &bytes, &why)) {
        *error = "cannot read the font file " + path + " (" + why + ")";
        return nullptr;
    }
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    auto font = FromMemory(std::move(data), error);
    if (!font) *error = path + ": " + *error;
    return font;
}

std::unique_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> data, std::string* error) {
    // stb_truetype trusts the tables it reads; the checks below keep an obviously broken or
    // truncated file away from it.
    if (data.size() < 12) {
        *error = "not a TrueType font (too short)";
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        *error = "not a TrueType font";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->data_ = std::move(data);
    font->bakedSize_ = kBakedSize;
    // `info` keeps a pointer into the font bytes, so it is set up again on the buffer the font now
    // owns; the metric and glyph queries below read through it.
    stbtt_InitFont(&info, font->data_.data(), offset);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    if (ascent - descent <= 0) {
        *error = "the font has no usable vertical metrics";
        return nullptr;
    }
    // Descent is negative in font units, so the difference is the full height. An ascent of 1900
    // and a descent of -500 give about 0.79 and 0.21, which add up to one pixel per pixel of size.
    float perPixel = 1.0f / float(ascent - descent);
    font->ascent_ = float(ascent) * perPixel;
    font->descent_ = float(-descent) * perPixel;

    std::vector<stbtt_packedchar> packed;
    // Sized in full before packing, because the pack ranges hold pointers into this array and
    // growing it later would leave them dangling.
    for (auto& r : kRanges) packed.resize(packed.size() + r.count);
    // The smaller atlas is tried first. Each try starts from blank pixels and rewrites `packed`,
    // so nothing of a failed try is kept.
    for (int size : {1024, 2048}) {
        std::vector<std::uint8_t> pixels(size_t(size) * size_t(size), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, pixels.data() + size_t(kSolidRows) * size_t(size), size, size - kSolidRows, size, 1,
                             nullptr))
            continue;
        stbtt_PackSetOversampling(&pc, 2, 2);
        std::vector<stbtt_pack_range> ranges;
        size_t at = 0;
        for (auto& r : kRanges) {
            stbtt_pack_range pr{};
            pr.font_size = kBakedSize;
            pr.first_unicode_codepoint_in_range = int(r.first);
            pr.num_chars = int(r.count);
            pr.chardata_for_range = packed.data() + at;
            ranges.push_back(pr);
            at += r.count;
        }
        // Missing glyphs are packed as empty boxes, so a face without arrows still packs.
        int ok = stbtt_PackFontRanges(&pc, font->data_.data(), 0, ranges.data(), int(ranges.size()));
        stbtt_PackEnd(&pc);
        if (!ok) continue;
        for (int y = 0; y < kSolidRows; ++y)
            for (int x = 0; x < kSolidRows; ++x) pixels[size_t(y) * size_t(size) + size_t(x)] = 255;
        font->atlas_ = std::move(pixels);
        font->atlasSize_ = size;
        break;
    }
    if (font->atlas_.empty()) {
        *error = "its glyphs do not fit a 2048 x 2048 atlas";
        return nullptr;
    }
    const float s = float(font->atlasSize_);
    size_t at = 0;
    for (auto& r : kRanges) {
        Range range{r.first, {}};
        for (std::uint32_t k = 0; k < r.count; ++k) {
            const stbtt_packedchar& p = packed[at + k];
            // Oversampling pads even an empty glyph (a space) with a box; it draws nothing.
            const int index = stbtt_FindGlyphIndex(&info, int(r.first + k));
            const bool visible = index != 0 && !stbtt_IsGlyphEmpty(&info, index);
            // Index 0 means the face lacks the character; its missing-glyph box counts as visible,
            // so the gap shows in the text.
            range.glyphs.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, float(p.x0) / s,
                                    float(p.y0 + kSolidRows) / s, float(p.x1) / s, float(p.y1 + kSolidRows) / s,
                                    p.xadvance, visible || index == 0});
        }
        at += r.count;
        font->ranges_.push_back(std::move(range));
    }
    return font;
}

const Font::Glyph* Font::Find(std::uint32_t cp) const {
    for (auto& r : ranges_)
        if (cp >= r.first && cp < r.first + r.glyphs.size()) return &r.glyphs[cp - r.first];
    // The test stops the fallback from calling itself more than once.
    if (cp != kReplacement) return Find(kReplacement);
    return nullptr;
}

float Font::Measure(std::string_view text, float size) const {
    float scale = size / bakedSize_, width = 0;
    for (size_t i = 0; i < text.size();) {
        std::uint32_t cp = NextCodepoint(text, &i);
        if (cp == '\n') break;
        if (const Glyph* g = Find(cp)) width += g->advance * scale;
    }
    return width;
}

void Font::Layout(std::string_view text, float size, Vec2 origin,
                  const std::function<void(const GlyphQuad&)>& emit) const {
    float scale = size / bakedSize_, pen = origin.x;
    for (size_t i = 0; i < text.size();) {
        std::uint32_t cp = NextCodepoint(text, &i);
        if (cp == '\n') break;
        const Glyph* g = Find(cp);
        if (!g) continue;
        if (g->visible && g->x1 > g->x0 && g->y1 > g->y0) {
            GlyphQuad q;
            // Glyph boxes are y down and layout is y up, so the box's lower edge y1 becomes the
            // quad's min.y. The texture's v1 goes with it below.
            q.min = {pen + g->x0 * scale, origin.y - g->y1 * scale};
            q.max = {pen + g->x1 * scale, origin.y - g->y0 * scale};
            q.uvMin = {g->u0, g->v1};
            q.uvMax = {g->u1, g->v0};
            emit(q);
        }
        pen += g->advance * scale;
    }
}

// Empty text gives one empty line, and so does a trailing '\n' after the text before it. A
// maxWidth of 0 or less breaks at '\n' alone.
std::vector<std::string> Font::Wrap(std::string_view text, float size, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t space = para.find(' ', i);
            std::string_view word = para.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // The test for an empty line lets an overlong word through; without it an empty line
            // would be pushed ahead of that word.
            if (!line.empty() && maxWidth > 0 && Measure(candidate, size) > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            if (space == std::string_view::npos) break;
            i = space + 1;
        }
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace hh
