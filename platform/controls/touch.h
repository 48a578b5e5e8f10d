// Touch controls: the look field, the movement joystick and a hold button.
//
// All three are HUD widgets (a "size" in canvas pixels, centred on their object) that take
// pointer presses through the HUD. The joystick's resting position is one value shared by the
// whole program: every joystick reads it, and the movable control layout writes it.
#pragma once

#include "platform/ui/ui.h"

namespace hh {

class TouchField : public Component, public PointerHandler {
public:
    HH_KIND(TouchField)
    WidgetRect rect;

    bool pressed() const { return pressed_; }
    int pointerId() const { return pointerId_; }
    // The pointer's movement since the last frame, in pixels; (0, 0) while not pressed.
    Vec2 dragDelta();

    void Update() override;
    void OnPointerDown(const Pointer& p) override;
    void OnPointerUp(const Pointer& p) override;
    Vec2 WidgetSize() const override { return rect.size; }
    static void Describe(KindBuilder<TouchField>& k);

private:
    void Compute();
    bool pressed_ = false;
    int pointerId_ = -1;
    Vec2 previous_;
    Vec2 delta_;
    std::uint64_t computedFrame_ = 0;
};

class Joystick : public Component, public PointerHandler {
public:
    HH_KIND(Joystick)
    int movementRange = 100;       // pixels the knob may leave the resting position per axis
    GameObject* Knob = nullptr;    // the knob's object; the joystick's own object when unset
    WidgetRect rect;

    // The resting position shared by every joystick (screen pixels, z = 0).
    static inline Vec3 restingPosition{};

    void Start() override;
    void OnPointerDown(const Pointer& p) override;
    void OnPointerUp(const Pointer& p) override;
    void OnPointerDrag(const Pointer& p) override;
    Vec2 WidgetSize() const override { return rect.size; }
    Vec2 axes() const { return axes_; }
    static void Describe(KindBuilder<Joystick>& k);

private:
    GameObject* knob() const { return Knob ? Knob : gameObject(); }
    void PlaceKnob(Vec2 offset);
    bool dragging_ = false;
    Vec2 axes_;
};

class HoldButton : public Component, public PointerHandler {
public:
    HH_KIND(HoldButton)
    WidgetRect rect;
    bool pressed() const { return pressed_; }
    void OnPointerDown(const Pointer&) override { pressed_ = true; }
    void OnPointerUp(const Pointer&) override { pressed_ = false; }
    Vec2 WidgetSize() const override { return rect.size; }
    static void Describe(KindBuilder<HoldButton>& k);

private:
    bool pressed_ = false;
};

void RegisterTouchKinds(Registry& r);

}  // namespace hh
