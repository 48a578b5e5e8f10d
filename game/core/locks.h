// Doors and locks: things that open once, on a press, and never close again.
//
// Each kind sits on a trigger holder in front of its door (never on the animated door itself:
// most open branches destroy or switch off the holder right after starting the door's clip).
// `Usa` is the door's clip player with the clips "Scene" (open) and "Scene-Locked" (rattle):
//
//   { "type": "LockBedroom", "Usa": "BedroomDoor#Animation", "Button": "HUD/DoorPrompt",
//     "Controller": "HUD/Hint#Animator", "Audio": "BedroomDoor#AudioSource",
//     "Image": "HUD/KeyIcon", "Locked": "sounds/locked.wav" }
//
// Door, Book and Microwave open at the first press and keep their prompt while the player looks
// into empty space (keep-on-miss). DoorLock never opens. The locks open only while their key flag
// is set and use the key up; without it they rattle, flash the hint and play `Locked`.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

// --- Free doors ---------------------------------------------------------------------------------

// A door that opens at the first press (tag "Door").
class Door : public hh::Component {
public:
    HH_KIND(Door)
    hh::Animation* Usa = nullptr;      // the door's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::AudioSource* Audio = nullptr;  // the opening sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Door>& k);
};

// A book that opens like a door (tag "Book").
class Book : public hh::Component {
public:
    HH_KIND(Book)
    hh::Animation* Usa = nullptr;      // the book's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::AudioSource* Audio = nullptr;  // the opening sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Book>& k);
};

// A microwave whose door opens like a door (tag "Microwave").
class Microwave : public hh::Component {
public:
    HH_KIND(Microwave)
    hh::Animation* Usa = nullptr;      // the microwave door's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::AudioSource* Audio = nullptr;  // the opening sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<Microwave>& k);
};

// --- Doors that stay shut -----------------------------------------------------------------------

// A door that never opens: every press rattles it and flashes the hint.
class DoorLock : public hh::Component {
public:
    HH_KIND(DoorLock)
    hh::Animation* Usa = nullptr;      // the door's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animator* Controller = nullptr;  // hint text: it is locked
    hh::AudioSource* Audio = nullptr;    // the locked sound, its assigned clip

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<DoorLock>& k);
};

// The basement door; opens with Mecanics::KeyBasement and uses it up.
class LockBasement : public hh::Component {
public:
    HH_KIND(LockBasement)
    hh::Animation* Usa = nullptr;      // the door's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animator* Controller = nullptr;  // hint text: it is locked
    hh::AudioSource* Audio = nullptr;    // opening sound; the locked sound plays on it too
    hh::GameObject* Image = nullptr;     // the key's inventory icon
    hh::AudioClip* Locked = nullptr;     // the locked sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<LockBasement>& k);
};

// The bedroom door; opens with Mecanics::KeyBedroom and uses it up.
class LockBedroom : public hh::Component {
public:
    HH_KIND(LockBedroom)
    hh::Animation* Usa = nullptr;      // the door's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animator* Controller = nullptr;  // hint text: it is locked
    hh::AudioSource* Audio = nullptr;    // opening sound; the locked sound plays on it too
    hh::GameObject* Image = nullptr;     // the key's inventory icon
    hh::AudioClip* Locked = nullptr;     // the locked sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<LockBedroom>& k);
};

// The strange door; opens with Mecanics::StrangeKey and stays in the scene without a prompt.
class StrangeDoorLocked : public hh::Component {
public:
    HH_KIND(StrangeDoorLocked)
    hh::Animation* Usa = nullptr;      // the door's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animator* Controller = nullptr;  // hint text: it is locked
    hh::AudioSource* Audio = nullptr;    // opening sound; the locked sound plays on it too
    hh::GameObject* Image = nullptr;     // the key's inventory icon
    hh::AudioClip* Locked = nullptr;     // the locked sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<StrangeDoorLocked>& k);
};

// The office door; opens with Mecanics::KeyOffice. In scene index 1 a message follows 1 s later.
class LockOffice : public hh::Component {
public:
    HH_KIND(LockOffice)
    hh::Animation* Usa = nullptr;      // the door's clip player
    hh::GameObject* Button = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animator* Controller = nullptr;  // hint text: it is locked
    hh::AudioSource* Audio = nullptr;    // opening sound; the locked sound plays on it too
    hh::GameObject* Image = nullptr;     // the key's inventory icon
    hh::AudioClip* Locked = nullptr;     // the locked sound
    hh::Animator* Texts = nullptr;       // the message after the door opens in scene index 1

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<LockOffice>& k);

private:
    hh::Routine Counter();
};

}  // namespace house
