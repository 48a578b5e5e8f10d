// The player's own actions on top of the first-person controller: the run burst, the crouch
// toggle and touch look.
//
// Run and Crouch are bound to on-screen buttons ("onClick": [..., "Run", "OnButtonPress"]); both
// write the controller's run speed directly and the last writer wins. TouchScript sits on the
// player object next to the controller and feeds it the touch field's drag every frame.
#pragma once

#include "platform/controls/first_person.h"
#include "platform/controls/touch.h"
#include "platform/core/registry.h"
#include "platform/physics/colliders.h"

namespace house {

class Run : public hh::Component {
public:
    HH_KIND(Run)

    hh::FirstPersonController* Player = nullptr;  // whose run speed the burst changes

    void Start() override;
    // Starts a 1-second burst at speed 6; ignored while one is running.
    void OnButtonPress();
    hh::Routine Counter();

    static void Describe(hh::KindBuilder<Run>& k);

private:
    bool isRunning = false;
};

class Crouch : public hh::Component {
public:
    HH_KIND(Crouch)

    // The player's capsule; its object also carries the first-person controller and is the one
    // whose local scale changes.
    hh::CharacterController* Player = nullptr;

    void Start() override;
    // Toggles between standing and crouched.
    void OnButtonPress();

    static void Describe(hh::KindBuilder<Crouch>& k);

private:
    bool isTrue = false;  // crouched
};

class TouchScript : public hh::Component {
public:
    HH_KIND(TouchScript)

    hh::TouchField* TouchField = nullptr;  // source of the drag delta

    void Update() override;

    static void Describe(hh::KindBuilder<TouchScript>& k);

private:
    hh::FirstPersonController* controller_ = nullptr;  // on this object
};

}  // namespace house
