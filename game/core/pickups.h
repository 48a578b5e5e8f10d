// Item pickups: the things lying in the house that the player takes with one press.
//
// Each kind sits on a trigger holder around its item. While the player stands inside and looks at
// the item, the shared look-at test shows `Canvas`; the prompt's button calls the kind's handler,
// which plays the pickup sound, shows the inventory icon and raises the item's progress flag:
//
//   { "type": "TakeKey", "Canvas": "HUD/KeyPrompt", "Key": "Office/Key", "Image": "HUD/KeyIcon",
//     "Audio": "Office/Key#AudioSource" }
//   ...  "onClick": ["KeyTrigger", "TakeKey", "OnButtonPressBedroom"]
//
// Two groups remove the item differently. Immediate removal (AtticStick, BoltCutter, Screwdriver,
// Ducttape, TakeKey, TakeShovel, WheelPick) destroys item and prompt in the press. Deferred
// cleanup (TakeBody, TakeFetus, TakePaint, TakePump) only hides them in the press; the next time
// any collider leaves the volume the leave reaction destroys the hidden item, the prompt and the
// holder. Give the item its tag and keep the component on a holder of its own.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

// --- Immediate removal --------------------------------------------------------------------------

// The attic stick: refuses with the hint on `Controller` until Mecanics::AtticStickReady is set.
class AtticStick : public hh::Component {
public:
    HH_KIND(AtticStick)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Stick = nullptr;         // the stick lying in the attic; tag "Stick"
    hh::GameObject* Canvas = nullptr;        // the prompt
    hh::Animator* Controller = nullptr;      // hint text: the stick cannot be taken yet
    hh::GameObject* Image = nullptr;         // inventory icon
    hh::AudioSource* Pick = nullptr;         // pickup sound (its assigned clip)

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<AtticStick>& k);
};

// The bolt cutter; raises Mecanics::Bolt and switches its holder off.
class BoltCutter : public hh::Component {
public:
    HH_KIND(BoltCutter)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::GameObject* Bolt = nullptr;    // the bolt cutter lying there; tag "Key"
    hh::GameObject* Image = nullptr;   // inventory icon
    hh::AudioSource* Audio = nullptr;  // pickup sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<BoltCutter>& k);
};

// The screwdriver, the one pickup seen from 4 units away; raises Mecanics::Screwdriver.
class Screwdriver : public hh::Component {
public:
    HH_KIND(Screwdriver)
    hh::GameObject* Screwdrivers = nullptr;  // the screwdriver lying there; tag "Key"

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::AudioSource* Audio = nullptr;  // pickup sound
    hh::GameObject* Image = nullptr;   // inventory icon

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPressUp();
    static void Describe(hh::KindBuilder<Screwdriver>& k);
};

// The duct tape; raises Mecanics::Ducttape.
class Ducttape : public hh::Component {
public:
    HH_KIND(Ducttape)
    hh::GameObject* Duct = nullptr;  // the tape lying there; tag "Key"

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::AudioSource* Audio = nullptr;  // pickup sound
    hh::GameObject* Image = nullptr;   // inventory icon

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPressUp();
    static void Describe(hh::KindBuilder<Ducttape>& k);
};

// The office key; its handler is named after the bedroom it lies in and raises Mecanics::KeyOffice.
class TakeKey : public hh::Component {
public:
    HH_KIND(TakeKey)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::GameObject* Key = nullptr;     // the key lying there; tag "Key"
    hh::GameObject* Image = nullptr;   // inventory icon
    hh::AudioSource* Audio = nullptr;  // pickup sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPressBedroom();
    static void Describe(hh::KindBuilder<TakeKey>& k);
};

// The shovel; raises Mecanics::Shovel.
class TakeShovel : public hh::Component {
public:
    HH_KIND(TakeShovel)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Stick = nullptr;   // the shovel lying there; tag "Stick"
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::GameObject* Image = nullptr;   // inventory icon
    hh::AudioSource* Pick = nullptr;   // pickup sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<TakeShovel>& k);
};

// Either wheel: the scene binds the prompt to OnButtonPress (Mecanics::Wheel1) or
// OnButtonPressRoom (Mecanics::Wheel2).
class WheelPick : public hh::Component {
public:
    HH_KIND(WheelPick)
    hh::GameObject* Wheel = nullptr;   // the wheel lying there; tag "Key"
    hh::GameObject* Canvas = nullptr;  // the prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Gear = nullptr;    // inventory icon
    hh::AudioSource* Audio = nullptr;  // pickup sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPressRoom();
    static void Describe(hh::KindBuilder<WheelPick>& k);

private:
    void Take(bool& wheelFlag);
};

// --- Deferred cleanup ---------------------------------------------------------------------------

// The body; raises Mecanics::Body, which the painting waits for.
class TakeBody : public hh::Component {
public:
    HH_KIND(TakeBody)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Paint = nullptr;   // the body lying there; tag "Key"
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::AudioSource* Audio = nullptr;  // pickup sound
    hh::GameObject* Image = nullptr;   // inventory icon

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<TakeBody>& k);
};

// The fetus: counts as the body too, and opens a door as it is taken.
class TakeFetus : public hh::Component {
public:
    HH_KIND(TakeFetus)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Paint = nullptr;           // the fetus lying there; tag "Key"
    hh::GameObject* Canvas = nullptr;          // the prompt
    hh::AudioSource* Audio = nullptr;          // pickup sound
    hh::GameObject* Image = nullptr;           // inventory icon
    hh::Animation* Door = nullptr;             // the door that opens ("Scene")
    hh::AudioSource* DoorSound = nullptr;      // the door's sound
    hh::GameObject* ControllerDoor = nullptr;  // switched off as the door opens
    hh::Animator* Texts = nullptr;             // message shown as the fetus is taken

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<TakeFetus>& k);
};

// The painting: refuses with the hint on `Texts` until Mecanics::Body is set.
class TakePaint : public hh::Component {
public:
    HH_KIND(TakePaint)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Paint = nullptr;   // the painting; tag "Paint"
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::AudioSource* Audio = nullptr;  // pickup sound
    hh::GameObject* Image = nullptr;   // inventory icon
    hh::Animator* Texts = nullptr;     // hint text: something is missing

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    static void Describe(hh::KindBuilder<TakePaint>& k);
};

// The pump or the hammer: the scene binds the prompt to OnButtonPress (Mecanics::Pump) or
// OnButtonPressHammer (Mecanics::Hammer).
class TakePump : public hh::Component {
public:
    HH_KIND(TakePump)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Pump = nullptr;    // the item lying there; tag "Paint"
    hh::GameObject* Canvas = nullptr;  // the prompt
    hh::AudioSource* Audio = nullptr;  // pickup sound
    hh::GameObject* Image = nullptr;   // inventory icon

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPressHammer();
    static void Describe(hh::KindBuilder<TakePump>& k);

private:
    void Take(bool& itemFlag);
};

}  // namespace house
