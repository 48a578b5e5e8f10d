// The monster's encounters and the last zone. Each kind sits on an object with a trigger volume.
//
//   MonsterFollow   entered by anything: warns, and 3 s later shows the monster and a screen
//   MonsterRun      the chase: the monster closes in every frame; a player who stays 3 s in the
//                   volume is caught (zone off, caught screen on, time scale 0, the prompts and
//                   the controls of play hidden)
//   MonsterDestroy  entered by anything: removes the monster and hides a screen
//   StartAnim       while anything is inside, the player's controller is off and the player is
//                   pulled towards `target`; leaving gives control back and plays "Scene-Close"
//   Final           the player entering shows `Skip`
//
// None of them reads or sets a progress flag. The caught screen's buttons are scene data bound to
// the pause menu's handlers.
#pragma once

#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/colliders.h"
#include "platform/ui/ui.h"

namespace house {

class MonsterFollow : public hh::Component {
public:
    HH_KIND(MonsterFollow)

    hh::GameObject* Monster = nullptr;  // activated after the warning
    hh::GameObject* Canvas = nullptr;   // activated with the monster
    hh::Animator* Texts = nullptr;      // its trigger "Text" shows the warning

    void OnTriggerEnter(hh::Collider& other) override;
    // Warn, wait 3 s (game time), show the monster and the screen, remove the zone.
    hh::Routine Counter();

    static void Describe(hh::KindBuilder<MonsterFollow>& k);
};

class MonsterRun : public hh::Component {
public:
    HH_KIND(MonsterRun)

    hh::GameObject* Target = nullptr;   // what the monster moves towards and faces
    hh::GameObject* Monster = nullptr;  // the monster

private:
    // Seconds the player has stayed inside without anything leaving. Summed step by step in
    // 32-bit float, so with 0.02 s steps the 151st step (not the 150th) reaches 3.
    float Timer = 0;

public:
    hh::GameObject* Canvas = nullptr;  // the caught screen
    // Hidden with the catch (both optional): under the screen the use key would still open the
    // door looked at, and the touch controls and action keys would still reach the player.
    hh::GameObject* Prompts = nullptr;
    hh::GameObject* UI = nullptr;

    void Update() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;

    static void Describe(hh::KindBuilder<MonsterRun>& k);
};

class MonsterDestroy : public hh::Component {
public:
    HH_KIND(MonsterDestroy)

    hh::GameObject* Monster = nullptr;  // destroyed on entry
    hh::GameObject* Canvas = nullptr;   // hidden on entry

    void OnTriggerEnter(hh::Collider& other) override;

    static void Describe(hh::KindBuilder<MonsterDestroy>& k);
};

class StartAnim : public hh::Component {
public:
    HH_KIND(StartAnim)

    hh::GameObject* target = nullptr;  // where the player is pulled; lies outside the volume
    hh::GameObject* Player = nullptr;  // the player, carrying the first-person controller
    hh::Animation* Usa = nullptr;      // plays "Scene-Close" when the zone is left

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;

    static void Describe(hh::KindBuilder<StartAnim>& k);
};

class Final : public hh::Component {
public:
    HH_KIND(Final)

    hh::GameObject* Skip = nullptr;  // shown when the player enters

    void OnTriggerEnter(hh::Collider& other) override;

    static void Describe(hh::KindBuilder<Final>& k);
};

}  // namespace house
