// The fuse and the fuse box, the fuse alert, and the five lamps with their placing spot.
//
// Fuses sits on both the fuse pickup (prompt bound to OnButtonPressUp) and the fuse box (prompt bound
// to OnButtonPressDown). Pressing the box without the fuse, or walking into the FuseAlert zone of
// scene index 1, readies the attic stick.
// Every Lamps component shares the static Lamps::Counter (reset by each lamp when its scene starts);
// PutLamp accepts only when it reads exactly 5, and a lamp press once five are held does nothing.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

class Fuses : public hh::Component {
public:
    HH_KIND(Fuses)

    hh::GameObject* Fuse = nullptr;        // pickup: the fuse lying there; box: the fuse once installed
    hh::RaycastHit vision;                 // last look-at hit
    hh::GameObject* Canvas = nullptr;      // the prompt
    hh::Animation* DoorOffice = nullptr;   // plays "Scene-Close" when the fuse goes in
    hh::Animator* Controller = nullptr;    // hint when the box is pressed without the fuse
    hh::GameObject* Teleporter = nullptr;  // activated when the fuse goes in
    hh::AudioSource* Audio = nullptr;      // its clip on taking; Shut on installing
    hh::GameObject* Image = nullptr;       // the fuse's icon
    hh::AudioClip* Shut = nullptr;         // one-shot of the installation
    hh::Animator* Texts = nullptr;         // message after installing

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    // Takes the fuse (the pickup's prompt).
    void OnButtonPressUp();
    // Installs the fuse, or without it readies the attic stick and flashes the hint (the box's prompt).
    void OnButtonPressDown();
    static void Describe(hh::KindBuilder<Fuses>& k);
};

class FuseAlert : public hh::Component {
public:
    HH_KIND(FuseAlert)

    hh::Animator* Texts = nullptr;  // "Text" shows the alert

    // Any collider, once: the zone removes itself.
    void OnTriggerEnter(hh::Collider& other) override;
    static void Describe(hh::KindBuilder<FuseAlert>& k);
};

class Lamps : public hh::Component {
public:
    HH_KIND(Lamps)

    hh::GameObject* Lamp = nullptr;    // the lamp; hidden when taken
    hh::GameObject* Canvas = nullptr;  // the prompt
    static inline int Counter = 0;     // lamps taken in this scene, shared by every lamp and PutLamp
    static constexpr int kLampsToPlace = 5;  // a lamp press once this many are held does nothing
    hh::RaycastHit vision;             // last look-at hit
    hh::GameObject* Image = nullptr;   // the lamps' icon, shown by the first lamp taken
    hh::Text* Count = nullptr;         // shows Counter after each lamp
    hh::AudioSource* Audio = nullptr;  // plays when the lamp is taken

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Lamps>& k);
};

class PutLamp : public hh::Component {
public:
    HH_KIND(PutLamp)

    hh::GameObject* Lamp = nullptr;    // the lamps in their place; shown when placed
    hh::RaycastHit vision;             // last look-at hit
    hh::Animation* Door = nullptr;     // plays "Scene" when placed
    hh::Animator* Texts = nullptr;     // hint while fewer than five are held
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::GameObject* Image = nullptr;   // the lamps' icon; hidden when placed
    hh::AudioSource* Audio = nullptr;  // plays when placed

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<PutLamp>& k);
};

}  // namespace house
