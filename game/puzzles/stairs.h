// The attic stairs with their two zones, the wheel mechanism, the book with the strange key, and the
// duct-taped door.
//
// Stairs: with the attic stick the first press puts the stick in place; each later press lowers or
// raises the stairs. StairsSet (the zone at the top) marks the climb in Mecanics::Stairs; leaving the
// StairRetract zone after a climb pulls the stairs up once. The retract does not touch Stairs'
// own isDown, so after it the next press raises again.
// WheelInteract: Canvas (tag "Wheel") mounts both wheels; CanvasTake (tag "Key") takes the key.
// OpenBook: one tag, "Key", whose prompt is Button while the book is shut and ButtonKey once open.
// DuctTapeApply: with the tape, one press seals the door; the door sound follows a second later.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

class Stairs : public hh::Component {
public:
    HH_KIND(Stairs)

    hh::RaycastHit vision;               // last look-at hit
    hh::GameObject* Button = nullptr;    // the prompt
    hh::Animation* Stair = nullptr;      // "Scene" lowers, "Scene-Close" raises
    hh::GameObject* Stick = nullptr;     // the stick in place; inactive until the first accepted press
    hh::Animator* Controller = nullptr;  // hint without the attic stick
    hh::GameObject* Image = nullptr;     // the attic stick's icon, destroyed when the stick goes in
    hh::AudioSource* Audio = nullptr;    // plays on each lower or raise

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Stairs>& k);

private:
    bool isDown = false;  // the stairs are lowered, as far as the press knows
};

class StairsSet : public hh::Component {
public:
    HH_KIND(StairsSet)

    // The player has climbed: arms the retract.
    void OnTriggerEnter(hh::Collider& other) override;
    static void Describe(hh::KindBuilder<StairsSet>& k);
};

class StairRetract : public hh::Component {
public:
    HH_KIND(StairRetract)

    hh::Animation* Stairs = nullptr;       // the same stairs; plays "Scene-Close"
    hh::GameObject* Controller = nullptr;  // activated when the stairs are pulled up

    // Only the player leaving counts, hence the collider-aware leave hook.
    void OnTriggerExitBy(hh::Collider& other) override;
    static void Describe(hh::KindBuilder<StairRetract>& k);
};

class WheelInteract : public hh::Component {
public:
    HH_KIND(WheelInteract)

    hh::Animation* Wheel = nullptr;          // the mechanism; "Scene" when the wheels are mounted
    hh::RaycastHit vision;                   // last look-at hit
    hh::GameObject* Canvas = nullptr;        // prompt: mount the wheels
    hh::Animator* Texts = nullptr;           // hint without both wheels
    hh::AudioSource* WheelSound = nullptr;   // its clip on mounting; Take on taking the key
    hh::GameObject* Wheel1 = nullptr;        // the mounted wheels, shown when mounting
    hh::GameObject* Wheel2 = nullptr;
    hh::GameObject* CanvasTake = nullptr;    // prompt: take the key
    hh::GameObject* Key = nullptr;           // the key, hidden when taken
    hh::AudioClip* Take = nullptr;           // one-shot of taking the key
    hh::GameObject* Image = nullptr;         // the key's icon, shown when taken
    hh::GameObject* ImageWheel = nullptr;    // the wheels' icons, hidden when mounting
    hh::GameObject* ImageWheel2 = nullptr;

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    // Mounts both wheels; the wheel flags are used up.
    void OnButtonPress();
    // Takes the key, whether or not the wheels are mounted.
    void OnButtonPressKey();
    static void Describe(hh::KindBuilder<WheelInteract>& k);
};

class OpenBook : public hh::Component {
public:
    HH_KIND(OpenBook)

    hh::Animation* Usa = nullptr;         // the book; "Scene" opens it
    hh::GameObject* Button = nullptr;     // prompt: open the book
    hh::GameObject* ButtonKey = nullptr;  // prompt: take the key

private:
    hh::RaycastHit vision;  // last look-at hit

public:
    hh::AudioSource* Audio = nullptr;  // plays when the key is taken
    hh::GameObject* Image = nullptr;   // the key's icon
    hh::GameObject* Key = nullptr;     // the key in the book, destroyed when taken

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    static void Describe(hh::KindBuilder<OpenBook>& k);

private:
    bool isOpen = false;  // the book has been opened
};

class DuctTapeApply : public hh::Component {
public:
    HH_KIND(DuctTapeApply)

    hh::GameObject* Duct = nullptr;      // the applied tape, shown on success
    hh::RaycastHit vision;               // last look-at hit
    hh::GameObject* Canvas = nullptr;    // the prompt
    hh::Animation* Door = nullptr;       // "Scene" on success
    hh::Animator* Controller = nullptr;  // hint without the tape
    hh::AudioSource* Audio = nullptr;    // plays on success
    hh::GameObject* Image = nullptr;     // the tape's icon, destroyed on success
    hh::GameObject* particle = nullptr;  // an effect, destroyed on success
    hh::AudioSource* Doors = nullptr;    // plays Open, 1 s after success
    hh::AudioClip* Open = nullptr;       // the door sound
    hh::Animator* Texts = nullptr;       // message on success

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPressDown();
    // Plays the door sound one second (game time) after the tape goes on.
    hh::Routine Counter();
    static void Describe(hh::KindBuilder<DuctTapeApply>& k);
};

}  // namespace house
