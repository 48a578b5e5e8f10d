// The surface patterns of render::Material, made in code: no image files ship with the game.
//
//   std::vector<uint8_t> rgba = hh::render::BuildMaterialTexels(Material::Brick, kMaterialTextureSize);
//
// Every pattern tiles seamlessly (its noise repeats with the texture), so a wall of any length
// shows no seam. Most are neutral grey-to-white detail that the item's colour tints; brick and
// grass carry a little colour of their own (mortar is not the brick's colour, and a lawn is not
// one green), so tint those with a pale colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace hh::render {

// Texels a side of every material's texture (a power of two, for the mipmap chain).
inline constexpr int kMaterialTextureSize = 256;

// RGBA8 texels of `material`'s pattern, `size` x `size` (a power of two, at least 16), row 0 at
// v = 0. Plain gives plain white. Deterministic: the same call gives the same bytes.
std::vector<uint8_t> BuildMaterialTexels(Material material, int size);

}  // namespace hh::render
