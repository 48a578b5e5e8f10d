// The crate pile in front of the vent, and the vent held by four screws.
//
// Crates: each accepted press clears the next crate in a fixed order (counter decides, not the crate
// the player looks at); clearing the fifth activates VentController, which the scene uses to make the
// vent reachable, then the pile and its prompt go away.
// Vent: with the screwdriver, each press takes out one screw through the one-second routine Counter;
// the fourth screw destroys the prompt, then the cover and the screwdriver's icon.
//
// Both keep the press latch isTrigger: set by a completed move, cleared by the next passing look-at
// test, so a move needs the player to be looking at the target again.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

class Crates : public hh::Component {
public:
    HH_KIND(Crates)

    hh::GameObject* Crate1 = nullptr;  // crates as they stand; hidden when moved, in this order
    hh::GameObject* Crate2 = nullptr;
    hh::GameObject* Crate3 = nullptr;
    hh::GameObject* Crate4 = nullptr;
    hh::GameObject* Crate5 = nullptr;
    hh::GameObject* Crates1 = nullptr;  // what stands in place of crate N once it is moved
    hh::GameObject* Crates2 = nullptr;
    hh::GameObject* Crates3 = nullptr;
    hh::GameObject* Crates4 = nullptr;
    hh::GameObject* Crates5 = nullptr;
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at hit

public:
    hh::GameObject* VentController = nullptr;  // activated by the fifth move

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    // Moves the next crate, unless the latch is still set from the last move.
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Crates>& k);

private:
    int counter = 0;         // crates moved so far, 0 to 4
    bool isTrigger = false;  // press latch
};

class Vent : public hh::Component {
public:
    HH_KIND(Vent)

    hh::RaycastHit vision;             // last look-at hit
    hh::GameObject* Canvas = nullptr;  // the prompt; destroyed when the fourth screw starts

private:
    int Count = 0;  // screws removed among the first three, 0 to 3

public:
    hh::Animation* Screwdriver = nullptr;  // screwdriver animation of screw 1..4 ("Scene")
    hh::Animation* Screwdriver2 = nullptr;
    hh::Animation* Screwdriver3 = nullptr;
    hh::Animation* Screwdriver4 = nullptr;
    hh::GameObject* Vents = nullptr;  // the cover; destroyed when the fourth screw ends
    hh::GameObject* Screw = nullptr;  // screw objects 1..4: hidden while their step runs
    hh::GameObject* Screw2 = nullptr;
    hh::GameObject* Screw3 = nullptr;
    hh::GameObject* Screw4 = nullptr;
    hh::Animator* Texts = nullptr;    // hint text when the screwdriver is missing
    hh::GameObject* Image = nullptr;  // the screwdriver's icon; destroyed with the cover

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    // Starts one unscrewing step when the screwdriver is held and no step is running.
    void OnButtonPress();
    // One unscrewing step: one second of game time, then the screw is out.
    hh::Routine Counter();
    static void Describe(hh::KindBuilder<Vent>& k);

private:
    bool isTrigger = false;  // press latch
    // True while a step's one-second wait runs. The latch is clear then and the prompt stays up,
    // so without this a second press would start a second step on the same screw.
    bool isUnscrewing = false;
};

}  // namespace house
