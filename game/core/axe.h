// The axe: taking it ends the scene.
//
// Found with the look-at test like any pickup (tag "Stick" on the axe), but its press raises no
// flag: it starts the transition. The overlay object behind `Transition` is switched on at once,
// its "Start" trigger fires 2 s later, and 4 s after the press the next scene loads, whose flag
// holder raises "Level". Keep the component on a holder apart from the axe: the press switches
// the axe off, and the routine must outlive it.
//
//   { "type": "TakeAxe", "Axe": "Shed/Axe", "Canvas": "HUD/AxePrompt", "Image": "HUD/AxeIcon",
//     "Pick": "Shed/Axe#AudioSource", "Transition": "HUD/Fade#Animator" }
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

class TakeAxe : public hh::Component {
public:
    HH_KIND(TakeAxe)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Axe = nullptr;         // the axe lying in the world; tag "Stick"
    hh::GameObject* Canvas = nullptr;      // the prompt
    hh::GameObject* Image = nullptr;       // inventory icon
    hh::AudioSource* Pick = nullptr;       // pickup sound
    hh::Animator* Transition = nullptr;    // the transition overlay's animator ("Start")

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<TakeAxe>& k);

private:
    hh::Routine Counter();
};

}  // namespace house
