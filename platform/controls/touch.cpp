/*
 * Turns pointer presses on HUD widgets into values that the rest of the program can read. The
 * touch field is polled: a press stores the pointer's id and position, and Compute measures the
 * movement once per frame number, whether Update or dragDelta asks first. The joystick pushes
 * instead: a press or drag moves its knob and writes two axes into the shared input state, and a
 * release sets them back to zero.
 */
#include "platform/controls/touch.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hh {

namespace {
// Returns an empty string on success, otherwise the message. The rect is written only after both
// checks pass, so a bad value leaves the old size in place.
std::string ParseSize(WidgetRect& r, const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return "expected [width, height] in canvas pixels";
    r.size = {v[0].get<float>(), v[1].get<float>()};
    return "";
}
}  // namespace

// --- Touch field --------------------------------------------------------------------------------

void TouchField::Compute() {
    Runtime* rt = Runtime::current();
    std::uint64_t frame = rt ? rt->frameCount() : 0;
    // A second call in the same frame must return the stored delta. Measured again, it would start
    // from the updated previous_ and report no movement.
    if (frame == computedFrame_) return;
    computedFrame_ = frame;
    if (!pressed_) {
        delta_ = {};
        return;
    }
    // The finger that went down here, found by its id (not by its place in the list, which shifts
    // when another finger lifts); the mouse for the mouse's pointer. A finger no longer listed
    // has not moved.
    Vec2 current = previous_;
    if (pointerId_ < 0) {
        current = Input::MousePosition();
    } else {
        for (const Pointer& t : Input::Touches())
            if (t.id == pointerId_) current = t.position;
    }
    // With previous_ at (100, 50) and the pointer now at (112, 47), the delta is (12, -3).
    delta_ = current - previous_;
    previous_ = current;
}

Vec2 TouchField::dragDelta() {
    Compute();
    return delta_;
}

void TouchField::Update() { Compute(); }

void TouchField::OnPointerDown(const Pointer& p) {
    pressed_ = true;
    pointerId_ = p.id;
    // Measuring starts at the touch point, so a new press does not report the jump from where the
    // last drag ended.
    previous_ = p.position;
}

void TouchField::OnPointerUp(const Pointer&) { pressed_ = false; }

void TouchField::Describe(KindBuilder<TouchField>& k) {
    k.custom("size", "[w, h]", [](TouchField& t, const nlohmann::json& v, SceneResolver&) { return ParseSize(t.rect, v); });
    k.state("pressed", &TouchField::pressed_).state("pointerId", &TouchField::pointerId_);
}

// --- Joystick -----------------------------------------------------------------------------------

void Joystick::Start() { restingPosition = gameObject()->position(); }

void Joystick::PlaceKnob(Vec2 offset) {
    knob()->SetPosition(restingPosition + Vec3{offset.x, offset.y, 0});
}

void Joystick::OnPointerDown(const Pointer& p) {
    // Set before the call below, because OnPointerDrag ignores events while this is false. The
    // knob then jumps to the pointer on the press itself.
    dragging_ = true;
    OnPointerDrag(p);
}

void Joystick::OnPointerDrag(const Pointer& p) {
    if (!dragging_) return;
    // At least 1, since the axes are divided by it and std::clamp needs its low bound not above
    // its high one.
    float range = float(std::max(1, movementRange));
    // Each axis is clamped separately, so the knob's reach is a square. With range 100, a pointer
    // 130 right and 40.4 below the rest position gives offset (100, -40) and axes (1, -0.4).
    Vec2 offset{std::round(std::clamp(p.position.x - restingPosition.x, -range, range)),
                std::round(std::clamp(p.position.y - restingPosition.y, -range, range))};
    PlaceKnob(offset);
    axes_ = {offset.x / range, offset.y / range};
    Input::State().SetAxis("Horizontal", axes_.x);
    Input::State().SetAxis("Vertical", axes_.y);
}

void Joystick::OnPointerUp(const Pointer&) {
    dragging_ = false;
    PlaceKnob({});
    axes_ = {};
    Input::State().SetAxis("Horizontal", 0);
    Input::State().SetAxis("Vertical", 0);
}

void Joystick::Describe(KindBuilder<Joystick>& k) {
    k.field("movementRange", &Joystick::movementRange).field("Knob", &Joystick::Knob).optional();
    k.custom("size", "[w, h]", [](Joystick& j, const nlohmann::json& v, SceneResolver&) { return ParseSize(j.rect, v); });
    k.staticState("restingPosition", &Joystick::restingPosition);
}

void HoldButton::Describe(KindBuilder<HoldButton>& k) {
    k.custom("size", "[w, h]", [](HoldButton& b, const nlohmann::json& v, SceneResolver&) { return ParseSize(b.rect, v); });
    k.state("pressed", &HoldButton::pressed_);
}

void RegisterTouchKinds(Registry& r) {
    r.Add<TouchField>("platform/controls",
                      "A HUD area that reports how far a finger or the mouse dragged across it each frame.");
    r.Add<Joystick>("platform/controls",
                    "The on-screen movement pad: drives the movement axes from its resting position.");
    r.Add<HoldButton>("platform/controls", "A HUD button that reports whether it is being held down.");
}

}  // namespace hh
