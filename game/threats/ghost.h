// The ghost run: a scripted apparition that glides to a point and vanishes.
//
// A Ghost sits on an object with a trigger volume. The player walking in shows `ghost` and sends
// it towards `target` one step per frame; once its x coordinate equals the target's it vanishes,
// and three seconds later `Trigger` is destroyed. The run never touches the player or the flags.
//
//   { "type": "Ghost", "ghost": "Ghost", "target": "GhostTarget", "Trigger": "GhostZone",
//     "speed": 2 }
#pragma once

#include "platform/core/registry.h"
#include "platform/physics/colliders.h"

namespace house {

class Ghost : public hh::Component {
public:
    HH_KIND(Ghost)

    hh::GameObject* ghost = nullptr;    // shown every frame of the run, hidden on arrival
    hh::GameObject* target = nullptr;   // its position is where the ghost goes
    hh::GameObject* Trigger = nullptr;  // destroyed 3 s (game time) after arrival
    float speed = 0.02f;                // units per second
    bool trigger = false;               // the run has started and not yet ended
    bool active = false;                // the ghost is still moving

    void Start() override;
    void OnTriggerEnter(hh::Collider& other) override;
    void Update() override;

    // One movement step, or the arrival; started anew every frame of the run.
    hh::Routine Run();
    // Hides the ghost and destroys `Trigger` after the wait.
    hh::Routine Stop();

    static void Describe(hh::KindBuilder<Ghost>& k);
};

}  // namespace house
