// The movable control layout and the button blocker.
//
// ButtonMove places the movement control from the prefs "Side" (x) and "UpDown" (y), in HUD pixels
// with z = 0, and points the joysticks' shared resting position at the same place, so drags are
// measured from where the control is drawn. The layout editor's arrow buttons nudge it by 10
// pixels and store the moved coordinate; reset stores and applies the defaults. Holding E puts
// only the resting position back at the default place (a desktop aid).
//
// ButtonBlocker makes one button unusable while the player stands in its trigger volume.
#pragma once

#include "platform/core/registry.h"
#include "platform/physics/colliders.h"
#include "platform/ui/ui.h"

namespace house {

class ButtonMove : public hh::Component {
public:
    HH_KIND(ButtonMove)

    hh::GameObject* Move = nullptr;        // the control as the layout editor shows it
    hh::GameObject* MoveInGame = nullptr;  // the control as play uses it

    void Start() override;
    void Update() override;
    // Sets the resting position a frame after scene start, once every joystick has recorded its own.
    hh::Routine Counter();

    void OnButtonPressUp();
    void OnButtonPressDown();
    void OnButtonPressLeft();
    void OnButtonPressRight();
    void OnButtonPressReset();

    static void Describe(hh::KindBuilder<ButtonMove>& k);

private:
    void Nudge(hh::Vec2 step);
    void Place(hh::Vec3 p);
};

class ButtonBlocker : public hh::Component {
public:
    HH_KIND(ButtonBlocker)

    hh::Button* buton = nullptr;  // the button made non-interactive while the player is inside

    void OnTriggerEnter(hh::Collider& other) override;
    void OnTriggerExit() override;

    static void Describe(hh::KindBuilder<ButtonBlocker>& k);
};

}  // namespace house
