#include "platform/render/materials.h"

#include <algorithm>
#include <cmath>

namespace hh::render {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb Grey(float v) { return {v, v, v}; }
Rgb Scale(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Fract(float x) { return x - std::floor(x); }
float Smooth(float t) { return t * t * (3 - 2 * t); }
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Hash01(uint32_t x, uint32_t y, uint32_t seed) { return float(Hash(x, y, seed) & 0xFFFFFFu) / float(0x1000000); }

// Value noise that repeats every `period` cells across the unit square, so the texture tiles.
float Noise(float u, float v, int period, uint32_t seed) {
    const float x = Fract(u) * float(period), y = Fract(v) * float(period);
    const int x0 = int(x), y0 = int(y);
    const float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
    auto at = [&](int i, int j) {
        return Hash01(uint32_t((i % period + period) % period), uint32_t((j % period + period) % period), seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of noise from `period` cells up, each twice as fine and half as strong; 0..1.
float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, w = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += w * Noise(u, v, period << o, seed + uint32_t(o) * 101u);
        weight += w;
        w *= 0.5f;
    }
    return sum / weight;
}

// 1 inside a cell, falling to 0 in a gap of `gap` (cell units) at its edges.
float Inside(float f, float gap) {
    const float d = std::min(f, 1 - f);
    return Clamp01((d - gap * 0.5f) / (gap * 0.5f + 1e-4f));
}

// Faded paper with vertical stripes and a small repeating motif between them.
Rgb Wallpaper(float u, float v) {
    const float stripe = Fract(u * 6);
    const float band = stripe < 0.5f ? 0.92f : 0.8f;
    const float thin = std::abs(stripe - 0.5f) < 0.03f || stripe < 0.03f ? 0.7f : 1.0f;
    // A diamond of dots in the middle of each wide band.
    const float cx = Fract(u * 6) - 0.75f, cy = Fract(v * 6) - 0.5f;
    const float motif = stripe >= 0.5f && std::abs(cx) * 2.2f + std::abs(cy) < 0.22f ? 0.72f : 1.0f;
    const float stain = 0.82f + 0.18f * Fbm(u, v, 4, 3, 11);
    const float grain = 0.96f + 0.04f * Noise(u, v, 128, 12);
    return Grey(band * thin * motif * stain * grain);
}

// Lime plaster: uneven, with blotches and a few hairline cracks.
Rgb Plaster(float u, float v) {
    const float base = 0.78f + 0.2f * Fbm(u, v, 4, 4, 21);
    const float fine = 0.94f + 0.06f * Noise(u, v, 128, 22);
    const float crackField = std::abs(Fbm(u, v, 8, 3, 23) - 0.5f);
    const float crack = crackField < 0.012f ? 0.7f : 1.0f;
    return Grey(base * fine * crack);
}

// Wood grain running along u: rings warped by noise, darker late wood, pores.
float Grain(float u, float v, float rings, uint32_t seed) {
    const float warp = Fbm(u, v, 2, 3, seed) * 3.0f;
    const float ring = Fract(v * rings + warp);
    const float late = Smooth(Clamp01((ring - 0.65f) / 0.35f));
    const float pores = Noise(u * 0.25f, v, 256, seed + 5) > 0.85f ? 0.9f : 1.0f;
    return (0.92f - 0.25f * late) * pores;
}

// Planks across the repeat, grain along them (panelling, furniture, doors).
Rgb Wood(float u, float v) {
    const int planks = 4;
    const float pv = v * planks;
    const int plank = int(pv);
    const float shade = 0.85f + 0.15f * Hash01(uint32_t(plank), 0, 31);
    const float gap = Inside(Fract(pv), 0.03f);
    const float g = Grain(u + 0.37f * float(plank), v, 14, 32 + uint32_t(plank));
    return Scale(Grey(shade * g), 0.35f + 0.65f * gap);
}

// Long boards with staggered butt joints and dark gaps between them, worn in the middle.
Rgb Floorboards(float u, float v) {
    const int boards = 5;
    const float pv = v * boards;
    const int board = int(pv);
    const float shift = Hash01(uint32_t(board), 1, 41);
    const float along = Fract(u + shift);  // one joint a repeat, at a different place on every board
    const float joint = Inside(along, 0.012f);
    const float gap = Inside(Fract(pv), 0.06f);
    const float shade = 0.78f + 0.2f * Hash01(uint32_t(board), 2, 42);
    const float g = Grain(u + shift, v, 9, 43 + uint32_t(board));
    const float wear = 0.9f + 0.1f * Fbm(u, v, 4, 2, 44);
    return Grey(shade * g * wear * (0.3f + 0.7f * std::min(gap, joint)));
}

// Square glazed tiles with grout; every tile a slightly different shade, the glaze uneven.
Rgb Tiles(float u, float v) {
    const int n = 4;
    const float tu = u * n, tv = v * n;
    const int ti = int(tu), tj = int(tv);
    const float grout = std::min(Inside(Fract(tu), 0.06f), Inside(Fract(tv), 0.06f));
    const float shade = 0.88f + 0.1f * Hash01(uint32_t(ti), uint32_t(tj), 51);
    const float glaze = 0.95f + 0.05f * Noise(u, v, 32, 52);
    const float dirt = 0.85f + 0.15f * Fbm(u, v, 4, 3, 53);
    return Grey(Lerp(0.45f * dirt, shade * glaze, grout));
}

// Rough-cut blocks in courses of varying length, deep mortar joints.
Rgb Stone(float u, float v) {
    const int courses = 4;
    const float cv = v * courses;
    const int course = int(cv);
    const float offset = Hash01(uint32_t(course), 3, 61);
    const int blocks = 3;
    const float cu = Fract(u + offset) * blocks;
    const int block = int(cu);
    const float edgeWobble = 0.04f * (Noise(u, v, 16, 62) - 0.5f);
    const float joint = std::min(Inside(Fract(cv + edgeWobble), 0.08f), Inside(Fract(cu + edgeWobble), 0.05f));
    const float shade = 0.65f + 0.3f * Hash01(uint32_t(block + course * 7), 4, 63);
    const float rough = 0.75f + 0.25f * Fbm(u, v, 16, 3, 64);
    return Grey(Lerp(0.3f, shade * rough, joint));
}

// Blades of grass: fine streaks, mostly upright, in greens and straw.
Rgb Grass(float u, float v) {
    const float blades = Noise(u, v * 0.25f, 128, 71);
    const float clumps = Fbm(u, v, 4, 3, 72);
    const float straw = Clamp01((Fbm(u, v, 8, 2, 73) - 0.55f) * 4);
    const Rgb green{0.55f, 0.85f, 0.45f}, dry{0.85f, 0.8f, 0.5f};
    return Scale(Mix(green, dry, straw), (0.55f + 0.45f * blades) * (0.7f + 0.3f * clumps));
}

// Brushed sheet metal with long streaks, rivets at the corners and spots of rust.
Rgb Metal(float u, float v) {
    const float brushed = 0.85f + 0.1f * Noise(u * 0.03125f, v, 256, 81) + 0.05f * Noise(u, v, 64, 82);
    const float ru = Fract(u * 2) - 0.5f, rv = Fract(v * 2) - 0.5f;
    const float rivetD = std::hypot(std::abs(ru) - 0.44f, std::abs(rv) - 0.44f);
    const float rivet = rivetD < 0.025f ? 1.08f : rivetD < 0.032f ? 0.6f : 1.0f;
    const float rust = Clamp01((Fbm(u, v, 4, 4, 83) - 0.62f) * 5);
    const Rgb steel = Grey(brushed * rivet);
    return Mix(steel, Rgb{0.6f, 0.38f, 0.25f}, rust * 0.8f);
}

// A coarse weave: threads over and under in both directions.
Rgb Fabric(float u, float v) {
    const float n = 48;
    const float wu = Fract(u * n), wv = Fract(v * n);
    const bool over = (int(u * n) + int(v * n)) % 2 == 0;
    const float thread = over ? 0.75f + 0.25f * std::sin(wv * 3.14159f) : 0.75f + 0.25f * std::sin(wu * 3.14159f);
    const float slub = 0.92f + 0.08f * Noise(u, v * 0.125f, 64, 91);
    const float wear = 0.9f + 0.1f * Fbm(u, v, 4, 2, 92);
    return Grey(thread * slub * wear);
}

// Bricks in stretcher bond with pale mortar; each brick fired a little differently.
Rgb Brick(float u, float v) {
    const int rows = 8;
    const float rv = v * rows;
    const int row = int(rv);
    const float bu = u * 4 + (row % 2 ? 0.5f : 0.0f);
    const int brick = int(std::floor(bu));
    const float mortar = std::min(Inside(Fract(rv), 0.14f), Inside(Fract(bu), 0.07f));
    const float fired = Hash01(uint32_t(brick & 7), uint32_t(row), 101);
    const Rgb clay = Mix(Rgb{0.78f, 0.42f, 0.3f}, Rgb{0.55f, 0.3f, 0.24f}, fired);
    const Rgb face = Scale(clay, 0.8f + 0.2f * Fbm(u, v, 32, 2, 102));
    const Rgb lime = Grey(0.72f + 0.1f * Noise(u, v, 64, 103));
    return Mix(lime, face, mortar);
}

Rgb Pattern(Material m, float u, float v) {
    switch (m) {
        case Material::Plain: return Grey(1);
        case Material::Wallpaper: return Wallpaper(u, v);
        case Material::Plaster: return Plaster(u, v);
        case Material::Wood: return Wood(u, v);
        case Material::Floorboards: return Floorboards(u, v);
        case Material::Tiles: return Tiles(u, v);
        case Material::Stone: return Stone(u, v);
        case Material::Grass: return Grass(u, v);
        case Material::Metal: return Metal(u, v);
        case Material::Fabric: return Fabric(u, v);
        case Material::Brick: return Brick(u, v);
    }
    return Grey(1);
}

uint8_t ToByte(float x) { return uint8_t(std::lround(Clamp01(x) * 255.0f)); }

}  // namespace

std::vector<uint8_t> BuildMaterialTexels(Material material, int size) {
    size = std::max(16, size);
    std::vector<uint8_t> out(size_t(size) * size_t(size) * 4);
    const float inv = 1.0f / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb c = Pattern(material, (float(x) + 0.5f) * inv, (float(y) + 0.5f) * inv);
            uint8_t* p = &out[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = 255;
        }
    return out;
}

}  // namespace hh::render
