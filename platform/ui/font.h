// The HUD's font: one TrueType face baked into a single-channel glyph atlas, and text layout.
//
//   std::string error;
//   auto font = hh::Font::Load(hh::Font::DefaultPath(), &error);   // nullptr and a reason
//   float w = font->Measure("Open", 32);                           // canvas pixels
//   font->Layout("Open", 32, {x, baselineY}, [&](const hh::GlyphQuad& q) { ... });
//
// Glyphs are baked once at a fixed pixel height (with oversampling, so scaled text stays smooth)
// and scaled when laid out. Text is UTF-8; characters the atlas lacks are drawn as '?'. Layout
// works in a y-up space (the HUD's canvas): the baseline sits at `origin.y`, glyphs rise above it.
// Nothing here touches OpenGL; the HUD painter uploads `atlas()` as a texture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace hh {

// One glyph placed by Layout: a rectangle in layout space (y up) and its texture coordinates.
struct GlyphQuad {
    Vec2 min, max;      // bottom left and top right, layout pixels
    Vec2 uvMin, uvMax;  // atlas coordinates 0..1 matching min and max (v grows downwards)
};

class Font {
public:
    // The font file: $HOLLOW_HOUSE_FONT when set, otherwise DejaVu Sans from fonts-dejavu-core.
    static std::string DefaultPath();
    // Reads and bakes a TrueType file; nullptr and a one-line reason when it cannot.
    static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
    // Bakes font data already in memory (tests, embedded fonts); nullptr and a reason when bad.
    static std::unique_ptr<Font> FromMemory(std::vector<std::uint8_t> data, std::string* error);

    // Width of one line of `text` at `size` pixels (`size`: from the font's highest ascender to
    // its lowest descender).
    float Measure(std::string_view text, float size) const;
    // Distance from the baseline up to the ascender and down to the descender, at `size`.
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }
    // Calls `emit` for every visible glyph of one line, the first glyph's origin at `origin`.
    void Layout(std::string_view text, float size, Vec2 origin, const std::function<void(const GlyphQuad&)>& emit) const;
    // Splits `text` into lines that fit `maxWidth` at `size`, breaking at spaces and at '\n'.
    // A single word wider than `maxWidth` keeps a line of its own.
    std::vector<std::string> Wrap(std::string_view text, float size, float maxWidth) const;

    // The baked glyphs: atlasSize() x atlasSize() coverage values, row 0 at the top. The
    // texel at (0, 0) is fully covered, so untextured rectangles can sample it.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    int atlasSize() const { return atlasSize_; }
    // UV of the fully covered texel.
    Vec2 solidUv() const { return {0.5f / float(atlasSize_), 0.5f / float(atlasSize_)}; }

    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen at the baked height, y down
        float u0, v0, u1, v1;
        float advance;         // at the baked height
        bool visible;          // draws ink (a space does not)
    };

private:
    Font() = default;
    const Glyph* Find(std::uint32_t codepoint) const;

    std::vector<std::uint8_t> data_;
    std::vector<std::uint8_t> atlas_;
    int atlasSize_ = 0;
    float bakedSize_ = 0;
    float ascent_ = 0, descent_ = 0;  // per pixel of size
    struct Range {
        std::uint32_t first;
        std::vector<Glyph> glyphs;
    };
    std::vector<Range> ranges_;
};

// Decodes the next UTF-8 code point of `s` at `*i` and advances `*i`; malformed bytes give U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, size_t* i);

}  // namespace hh
