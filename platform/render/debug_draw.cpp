#include "platform/render/debug_draw.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/core/runtime.h"

namespace hh::Debug {
namespace {

struct Recorded {
    render::DebugLine line;
    std::uint64_t frame;
};

// A loop that draws a ray per object per step must not grow the record without bound.
constexpr size_t kMaxLines = 16384;

std::mutex gMutex;
std::vector<Recorded> gLines;
std::atomic<bool> gOverlay{false};

std::uint64_t CurrentFrame() {
    Runtime* rt = Runtime::current();
    return rt ? rt->frameCount() : 0;
}

// Drops lines older than the frame before `frame`, and lines from the future: those of an earlier
// runtime whose frame count had gone further. Caller holds gMutex.
void Prune(std::uint64_t frame) {
    std::erase_if(gLines, [frame](const Recorded& r) { return r.frame + 1 < frame || r.frame > frame; });
}

}  // namespace

void DrawRay(Vec3 origin, Vec3 dir, Vec3 color) {
    const std::uint64_t frame = CurrentFrame();
    std::lock_guard lock(gMutex);
    if (!gLines.empty() && (gLines.front().frame + 1 < frame || gLines.back().frame > frame)) Prune(frame);
    if (gLines.size() >= kMaxLines) return;
    gLines.push_back({{origin, origin + dir, {color.x, color.y, color.z}}, frame});
}

void SetOverlay(bool on) { gOverlay = on; }
bool OverlayOn() { return gOverlay; }

std::vector<render::DebugLine> LinesFor(std::uint64_t frame) {
    std::lock_guard lock(gMutex);
    Prune(frame);
    std::vector<render::DebugLine> out;
    out.reserve(gLines.size());
    for (const Recorded& r : gLines) out.push_back(r.line);
    return out;
}

void ClearLines() {
    std::lock_guard lock(gMutex);
    gLines.clear();
}

}  // namespace hh::Debug
