// Four one-room puzzles gated by a tool: the bath (pump), the burial spot (shovel), the cracked wall
// (hammer) and the chained door (bolt cutter).
//
// Bath: Canvas drains the bath (tag "Paint" on the blood), CanvasKey takes the basement key (tag
// "Key"); leaving the volume once the key is gone clears the whole bath away.
// Bury: two accepted presses, dig then fill; the ray has no length limit.
// Cracked: breaking the wall shows Wall; the next leave removes the component.
// Chain: Canvas cuts the chain (tag "Chain") and is bound to OnButtonPressChain where the door holds
// nothing, or to OnButtonPressChainUp where the painting behind it stays to be taken through Canvas2
// (tag "Paint", OnButtonPressPainting).
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

class Bath : public hh::Component {
public:
    HH_KIND(Bath)

    hh::RaycastHit vision;                // last look-at hit
    hh::GameObject* Canvas = nullptr;     // prompt: drain the bath
    hh::GameObject* Blood = nullptr;      // hidden when drained
    hh::AudioSource* Audio = nullptr;     // its clip on draining; Pick on taking the key
    hh::Animator* Texts = nullptr;        // hint without the pump
    hh::GameObject* CanvasKey = nullptr;  // prompt: take the key
    hh::AudioClip* Pick = nullptr;        // one-shot of taking the key
    hh::GameObject* ImageKey = nullptr;   // the key's icon, shown when taken
    hh::GameObject* ImagePump = nullptr;  // the pump's icon, hidden when drained
    hh::GameObject* Key = nullptr;        // the key in the bath, hidden when taken

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPressKey();
    static void Describe(hh::KindBuilder<Bath>& k);
};

class Bury : public hh::Component {
public:
    HH_KIND(Bury)

    hh::RaycastHit vision;                  // last look-at hit
    hh::GameObject* Canvas = nullptr;       // the prompt
    hh::AudioSource* Audio = nullptr;       // plays on each accepted press
    hh::GameObject* Image = nullptr;        // an icon hidden by the first press
    hh::GameObject* ShovelImage = nullptr;  // the shovel's icon, hidden by the second press
    hh::GameObject* Ground = nullptr;       // the ground as it lies
    hh::GameObject* Ground2 = nullptr;      // the dug grave
    hh::Animator* Texts = nullptr;          // hint without the shovel

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    // First press digs, second fills the grave and sets Mecanics::Buried.
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Bury>& k);

private:
    bool isBuried = false;  // the first press has been made
};

class Cracked : public hh::Component {
public:
    HH_KIND(Cracked)

    hh::RaycastHit vision;             // last look-at hit
    hh::GameObject* Wall = nullptr;    // the broken wall, shown when broken
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::AudioSource* Audio = nullptr;  // plays when broken
    hh::GameObject* Image = nullptr;   // the hammer's icon, hidden when broken
    hh::Animator* Texts = nullptr;     // hint without the hammer

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Cracked>& k);
};

class Chain : public hh::Component {
public:
    HH_KIND(Chain)

    hh::RaycastHit vision;                 // last look-at hit
    hh::GameObject* Canvas = nullptr;      // prompt: cut the chain
    hh::GameObject* Canvas2 = nullptr;     // prompt: take the painting
    hh::GameObject* Object = nullptr;      // the chain
    hh::AudioSource* Audio = nullptr;      // its clip on cutting; Clip on taking the painting
    hh::GameObject* Image = nullptr;       // the bolt cutter's icon
    hh::GameObject* ImagePaint = nullptr;  // the painting's icon
    hh::GameObject* Paint = nullptr;       // the painting, hidden when taken
    hh::Animator* Texts = nullptr;         // hint without the bolt cutter
    hh::Animation* Door = nullptr;         // the chained door, "Scene" when cut
    hh::AudioClip* Clip = nullptr;         // one-shot of taking the painting

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    // Cuts the chain where nothing stays behind: the component goes with it.
    void OnButtonPressChain();
    // Cuts the chain where the painting stays: the component stays for the painting's prompt.
    void OnButtonPressChainUp();
    void OnButtonPressPainting();
    static void Describe(hh::KindBuilder<Chain>& k);
};

}  // namespace house
