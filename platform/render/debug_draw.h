// Debug lines: a development aid that shows rays (look-at tests, triggers) in the picture.
//
//   hh::Debug::DrawRay(camera->position(), camera->forward() * 2, {0, 1, 0});   // any time, any phase
//   hh::Debug::SetOverlay(true);                   // only then do the lines reach the picture
//
// A line is recorded always (cheap: a few floats under a lock) and lives for the frame it was
// drawn in and the next one, so a ray drawn in a physics step does not flicker on frames that
// run no step. Nothing else keeps it: without a renderer the record stays bounded by itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace hh::Debug {

// Records a line from `origin` to origin + dir (world metres) in `color` (RGB, 0..1).
void DrawRay(Vec3 origin, Vec3 dir, Vec3 color);
// Turns the debug overlay on or off for the whole program (off at start).
void SetOverlay(bool on);
// Whether the debug overlay is on.
bool OverlayOn();

// The lines to show in the running runtime's frame `frame`: those drawn in it or the one before.
std::vector<render::DebugLine> LinesFor(std::uint64_t frame);
// Forgets every recorded line (tests).
void ClearLines();

}  // namespace hh::Debug
