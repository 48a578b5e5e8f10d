/*
 * Keeps a queue of adverts, each with a callback, and plays the one at the front. Present appends,
 * Advance and PointerDown finish the front entry through End, and AppendTo turns it into HUD
 * items. One elapsed counter serves the whole queue, so End zeroes it before the next advert's
 * turn.
 */
#include "app/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace hh {

// NaN is unequal to itself and becomes 5; anything under 0.5, negatives included, becomes 0.5.
// AppendTo divides by seconds_, so it must stay above zero.
AdOverlay::AdOverlay(float seconds) : seconds_(std::max(0.5f, seconds == seconds ? seconds : 5.0f)) {}

AdOverlay::~AdOverlay() = default;

void AdOverlay::Present(const std::string& placementId, std::function<void(AdResult)> end) {
    queue_.push_back({placementId, std::move(end)});
}

void AdOverlay::End(AdResult result) {
    if (queue_.empty()) return;
    // The entry leaves the queue before its callback runs, so a callback that calls Present or
    // active() sees the overlay already moved on.
    Shown done = std::move(queue_.front());
    queue_.pop_front();
    elapsed_ = 0;
    if (done.end) done.end(result);
}

void AdOverlay::Advance(float seconds) {
    // Written as a negation so that NaN is turned away too; added to elapsed_ it would keep the
    // advert from finishing.
    if (!active() || !(seconds > 0)) return;
    elapsed_ += seconds;
    if (elapsed_ >= seconds_) End(AdResult::Finished);
}

void AdOverlay::SkipButton(Vec2 reference, Vec2* centre, Vec2* size) {
    *size = {reference.x * 0.14f, reference.y * 0.09f};
    *centre = {reference.x * 0.8f, reference.y * 0.2f};
}

bool AdOverlay::PointerDown(Vec2 canvas, Vec2 reference) {
    if (!active()) return false;
    Vec2 c, s;
    SkipButton(reference, &c, &s);
    // Edges count as inside: on a 1000x500 canvas the button takes x 730 to 870 and y 77.5 to
    // 122.5.
    if (std::fabs(canvas.x - c.x) <= s.x / 2 && std::fabs(canvas.y - c.y) <= s.y / 2) End(AdResult::Skipped);
    return true;
}

void AdOverlay::AppendTo(HudList* list) const {
    if (!active()) return;
    const Vec2 ref{list->referenceWidth, list->referenceHeight};
    const Vec2 mid = ref * 0.5f;
    auto add = [&](HudShape shape, Vec2 centre, Vec2 size, Rgba color, std::string text = "", float fontSize = 0) {
        HudItem i;
        i.shape = shape;
        i.centre = centre;
        i.size = size;
        i.color = color;
        i.text = std::move(text);
        i.fontSize = fontSize;
        i.thickness = 3;
        i.source = "advert";
        list->items.push_back(std::move(i));
    };
    const float h = ref.y;
    add(HudShape::Fill, mid, ref, {0.02f, 0.02f, 0.03f, 0.92f});
    add(HudShape::Fill, {mid.x, h * 0.56f}, {ref.x * 0.62f, h * 0.56f}, {0.16f, 0.2f, 0.3f, 1});
    add(HudShape::Outline, {mid.x, h * 0.56f}, {ref.x * 0.62f, h * 0.56f}, {0.5f, 0.6f, 0.8f, 1});
    add(HudShape::Text, {mid.x, h * 0.7f}, {ref.x * 0.6f, h * 0.1f}, {1, 1, 1, 1}, "Advertisement", h * 0.065f);
    add(HudShape::Text, {mid.x, h * 0.55f}, {ref.x * 0.56f, h * 0.14f}, {0.85f, 0.88f, 0.95f, 1},
        "A word from our sponsors (simulated)", h * 0.04f);
    const float left = std::ceil(remaining());
    add(HudShape::Text, {mid.x, h * 0.42f}, {ref.x * 0.56f, h * 0.08f}, {0.95f, 0.85f, 0.5f, 1},
        "Reward in " + std::to_string(int(left)) + " s", h * 0.04f);
    // How much has played, as a bar under the picture.
    const float barW = ref.x * 0.56f, done = std::clamp(elapsed_ / seconds_, 0.0f, 1.0f);
    add(HudShape::Fill, {mid.x, h * 0.32f}, {barW, h * 0.012f}, {0.3f, 0.3f, 0.35f, 1});
    // Items are placed by centre, so to grow from a fixed left edge the centre moves by half the
    // filled width: a quarter of a bar 560 wide is 140 wide, centred 210 left of the middle.
    if (done > 0) add(HudShape::Fill, {mid.x - barW / 2 + barW * done / 2, h * 0.32f}, {barW * done, h * 0.012f},
                      {0.95f, 0.85f, 0.5f, 1});
    Vec2 c, s;
    SkipButton(ref, &c, &s);
    add(HudShape::Fill, c, s, {0.3f, 0.27f, 0.25f, 0.95f});
    add(HudShape::Outline, c, s, {0.8f, 0.75f, 0.7f, 1});
    add(HudShape::Text, c, s, {1, 1, 1, 1}, "Skip", s.y * 0.45f);
}

}  // namespace hh
