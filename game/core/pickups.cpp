/*
 * Lets the player pick items up: the stay reaction runs the look-at test for the prompt, and a
 * press plays a sound, shows an inventory object and raises a Mecanics flag that other components
 * read. The pickups differ in how they go away. AtticStick to WheelPick finish within the press,
 * while TakeBody, TakeFetus, TakePaint and TakePump only hide the item and leave the destroying to
 * the trigger exit, through CleanUpAfterLeave. AtticStick and TakePaint also refuse the press
 * until another flag is up.
 */
#include "game/core/pickups.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

namespace {

// The leave reaction of the deferred-cleanup group: while the item still lies there only the
// prompt goes; once a press has hidden the item, everything of the pickup goes.
void CleanUpAfterLeave(hh::Component& pickup, hh::GameObject* item, hh::GameObject* prompt) {
    // The item's active state is the only record that the press took place, so anything else that
    // switches the item off makes the next leave destroy the whole pickup.
    if (item->activeInHierarchy()) {
        LookAt::Hide(prompt);
        return;
    }
    hh::Component::Destroy(prompt);
    hh::Component::Destroy(item);
    // The holder carries the component whose exit reaction is running, so it goes last, after the
    // objects reached through that component's fields.
    hh::Component::Destroy(pickup.gameObject());
}

}  // namespace

// --- AtticStick ---------------------------------------------------------------------------------

void AtticStick::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Stick"); }
void AtticStick::OnTriggerExit() { LookAt::Hide(Canvas); }

void AtticStick::OnButtonPress() {
    // A refused press only triggers the hint. Stick, prompt and holder stay, so the player can try
    // again once AtticStickReady is up; a scene whose flag holder has StickReady set starts with
    // it up.
    if (!Mecanics::AtticStickReady) {
        Controller->SetTrigger("Text");
        return;
    }
    Pick->Play();
    Image->SetActive(true);
    // The qualifier matters: inside this class a bare AtticStick names the class, not the flag.
    Mecanics::AtticStick = true;
    Destroy(Canvas);
    Destroy(Stick);
    Destroy(gameObject());
}

void AtticStick::Describe(hh::KindBuilder<AtticStick>& k) {
    // The look-at cast fills `vision` at run time, so it is registered as state, apart from the
    // fields that point at scene objects.
    k.state("vision", &AtticStick::vision)
        .field("Stick", &AtticStick::Stick)
        .field("Canvas", &AtticStick::Canvas)
        .field("Controller", &AtticStick::Controller)
        .field("Image", &AtticStick::Image)
        .field("Pick", &AtticStick::Pick)
        .handler("OnButtonPress", &AtticStick::OnButtonPress);
}

// --- BoltCutter ---------------------------------------------------------------------------------

void BoltCutter::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Key"); }
// After a press the prompt is destroyed, and Hide ignores a dead prompt, so a late exit does
// nothing.
void BoltCutter::OnTriggerExit() { LookAt::Hide(Canvas); }

void BoltCutter::OnButtonPress() {
    Audio->Play();
    // Bolt here is the object lying in the scene; the progress flag of the same name is
    // Mecanics::Bolt, raised below.
    Destroy(Bolt);
    Destroy(Canvas);
    Mecanics::Bolt = true;
    Image->SetActive(true);
    // The holder is switched off rather than destroyed, unlike the item and the prompt, so the
    // component still exists but is out of play.
    gameObject()->SetActive(false);
}

void BoltCutter::Describe(hh::KindBuilder<BoltCutter>& k) {
    k.state("vision", &BoltCutter::vision)
        .field("Canvas", &BoltCutter::Canvas)
        .field("Bolt", &BoltCutter::Bolt)
        .field("Image", &BoltCutter::Image)
        .field("Audio", &BoltCutter::Audio)
        .handler("OnButtonPress", &BoltCutter::OnButtonPress);
}

// --- Screwdriver --------------------------------------------------------------------------------

void Screwdriver::OnTriggerStay(hh::Collider& other) {
    // The ray is 4 units long instead of the default 2. With the screwdriver 3 units away the
    // prompt shows here, while a default ray would miss it and hide the prompt.
    LookAt::Standard(other, vision, Canvas, "Key", LookAt::kScrewdriver);
}
void Screwdriver::OnTriggerExit() { LookAt::Hide(Canvas); }

// Registered as "OnButtonPressUp", not "OnButtonPress", so whatever calls it by name must use that
// spelling; Ducttape does the same.
void Screwdriver::OnButtonPressUp() {
    Audio->Play();
    Image->SetActive(true);
    Destroy(Screwdrivers);
    Mecanics::Screwdriver = true;
    Destroy(gameObject());
    Destroy(Canvas);
}

void Screwdriver::Describe(hh::KindBuilder<Screwdriver>& k) {
    k.field("Screwdrivers", &Screwdriver::Screwdrivers)
        .state("vision", &Screwdriver::vision)
        .field("Canvas", &Screwdriver::Canvas)
        .field("Audio", &Screwdriver::Audio)
        .field("Image", &Screwdriver::Image)
        .handler("OnButtonPressUp", &Screwdriver::OnButtonPressUp);
}

// --- Ducttape -----------------------------------------------------------------------------------

void Ducttape::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Key"); }
void Ducttape::OnTriggerExit() { LookAt::Hide(Canvas); }

void Ducttape::OnButtonPressUp() {
    Audio->Play();
    Image->SetActive(true);
    // Duct is the item in the scene, and destroying it is what keeps the tape from being taken
    // twice.
    Destroy(Duct);
    Mecanics::Ducttape = true;
    Destroy(gameObject());
    Destroy(Canvas);
}

void Ducttape::Describe(hh::KindBuilder<Ducttape>& k) {
    k.field("Duct", &Ducttape::Duct)
        .state("vision", &Ducttape::vision)
        .field("Canvas", &Ducttape::Canvas)
        .field("Audio", &Ducttape::Audio)
        .field("Image", &Ducttape::Image)
        .handler("OnButtonPressUp", &Ducttape::OnButtonPressUp);
}

// --- TakeKey ------------------------------------------------------------------------------------

void TakeKey::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Key"); }
// The tag "Key" is shared with other pickups in these sources, and the look-at test compares
// nothing else: any object so tagged that the ray hits first brings up this prompt while the
// player is in this volume.
void TakeKey::OnTriggerExit() { LookAt::Hide(Canvas); }

void TakeKey::OnButtonPressBedroom() {
    Audio->Play();
    Destroy(Key);
    Destroy(Canvas);
    // Raises KeyOffice, whatever the handler's name suggests: this press lets LockOffice open and
    // does nothing for LockBedroom. LockOffice lowers the flag again when it uses the key.
    Mecanics::KeyOffice = true;
    Image->SetActive(true);
    gameObject()->SetActive(false);
}

void TakeKey::Describe(hh::KindBuilder<TakeKey>& k) {
    k.state("vision", &TakeKey::vision)
        .field("Canvas", &TakeKey::Canvas)
        .field("Key", &TakeKey::Key)
        .field("Image", &TakeKey::Image)
        .field("Audio", &TakeKey::Audio)
        .handler("OnButtonPressBedroom", &TakeKey::OnButtonPressBedroom);
}

// --- TakeShovel ---------------------------------------------------------------------------------

void TakeShovel::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Stick"); }
void TakeShovel::OnTriggerExit() { LookAt::Hide(Canvas); }

void TakeShovel::OnButtonPress() {
    Pick->Play();
    Image->SetActive(true);
    // Stays up after the holder is destroyed, because the flag is static; the next flag holder to
    // start clears it.
    Mecanics::Shovel = true;
    Destroy(Canvas);
    Destroy(Stick);
    Destroy(gameObject());
}

void TakeShovel::Describe(hh::KindBuilder<TakeShovel>& k) {
    k.state("vision", &TakeShovel::vision)
        .field("Stick", &TakeShovel::Stick)
        .field("Canvas", &TakeShovel::Canvas)
        .field("Image", &TakeShovel::Image)
        .field("Pick", &TakeShovel::Pick)
        .handler("OnButtonPress", &TakeShovel::OnButtonPress);
}

// --- WheelPick ----------------------------------------------------------------------------------

void WheelPick::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Key"); }
void WheelPick::OnTriggerExit() { LookAt::Hide(Canvas); }

// One component kind serves both wheels. The handler that is called decides which flag goes up, so
// each wheel's prompt must be wired to the matching one.
void WheelPick::OnButtonPress() { Take(Mecanics::Wheel1); }
void WheelPick::OnButtonPressRoom() { Take(Mecanics::Wheel2); }

// `wheelFlag` refers to a static Mecanics flag, not to a member, so the write outlasts this
// component, which is destroyed two lines later.
void WheelPick::Take(bool& wheelFlag) {
    Audio->Play();
    Gear->SetActive(true);
    wheelFlag = true;
    Destroy(Wheel);
    Destroy(gameObject());
    Destroy(Canvas);
}

void WheelPick::Describe(hh::KindBuilder<WheelPick>& k) {
    k.field("Wheel", &WheelPick::Wheel)
        .field("Canvas", &WheelPick::Canvas)
        .state("vision", &WheelPick::vision)
        .field("Gear", &WheelPick::Gear)
        .field("Audio", &WheelPick::Audio)
        .handler("OnButtonPress", &WheelPick::OnButtonPress)
        .handler("OnButtonPressRoom", &WheelPick::OnButtonPressRoom);
}

// --- TakeBody -----------------------------------------------------------------------------------

void TakeBody::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Key"); }
// Before the press this only hides the prompt; after it, the prompt, the item and the holder are
// destroyed.
void TakeBody::OnTriggerExit() { CleanUpAfterLeave(*this, Paint, Canvas); }

void TakeBody::OnButtonPress() {
    Image->SetActive(true);
    Canvas->SetActive(false);
    Audio->Play();
    Mecanics::Body = true;
    // Paint is the item to be taken, not paint and not Mecanics::Paint. Hiding it, rather than
    // destroying it, is the sign CleanUpAfterLeave looks for on exit.
    Paint->SetActive(false);
}

void TakeBody::Describe(hh::KindBuilder<TakeBody>& k) {
    k.state("vision", &TakeBody::vision)
        .field("Paint", &TakeBody::Paint)
        .field("Canvas", &TakeBody::Canvas)
        .field("Audio", &TakeBody::Audio)
        .field("Image", &TakeBody::Image)
        .handler("OnButtonPress", &TakeBody::OnButtonPress);
}

// --- TakeFetus ----------------------------------------------------------------------------------

void TakeFetus::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Key"); }
void TakeFetus::OnTriggerExit() { CleanUpAfterLeave(*this, Paint, Canvas); }

void TakeFetus::OnButtonPress() {
    // Body goes up along with Fetus, so this pickup also meets the condition TakePaint checks.
    Mecanics::Body = true;
    Texts->SetTrigger("Text");
    Image->SetActive(true);
    Canvas->SetActive(false);
    DoorSound->Play();
    ControllerDoor->SetActive(false);
    // Door is a clip player, and "Scene" is the same clip name the doors in locks.cpp open with;
    // the press therefore starts this clip without any lock or key flag.
    Door->Play("Scene");
    Audio->Play();
    Mecanics::Fetus = true;
    Paint->SetActive(false);
}

void TakeFetus::Describe(hh::KindBuilder<TakeFetus>& k) {
    k.state("vision", &TakeFetus::vision)
        .field("Paint", &TakeFetus::Paint)
        .field("Canvas", &TakeFetus::Canvas)
        .field("Audio", &TakeFetus::Audio)
        .field("Image", &TakeFetus::Image)
        .field("Door", &TakeFetus::Door)
        .field("DoorSound", &TakeFetus::DoorSound)
        .field("ControllerDoor", &TakeFetus::ControllerDoor)
        .field("Texts", &TakeFetus::Texts)
        .handler("OnButtonPress", &TakeFetus::OnButtonPress);
}

// --- TakePaint ----------------------------------------------------------------------------------

void TakePaint::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Paint"); }
void TakePaint::OnTriggerExit() { CleanUpAfterLeave(*this, Paint, Canvas); }

void TakePaint::OnButtonPress() {
    // Needs Body, raised by TakeBody, by TakeFetus, or at the start of the scene where the body is
    // already held. A refused press leaves the item active, so walking away only hides the prompt
    // and the paint can be tried again.
    if (!Mecanics::Body) {
        Texts->SetTrigger("Text");
        return;
    }
    Image->SetActive(true);
    Canvas->SetActive(false);
    Audio->Play();
    Mecanics::Paint = true;
    Paint->SetActive(false);
}

void TakePaint::Describe(hh::KindBuilder<TakePaint>& k) {
    k.state("vision", &TakePaint::vision)
        .field("Paint", &TakePaint::Paint)
        .field("Canvas", &TakePaint::Canvas)
        .field("Audio", &TakePaint::Audio)
        .field("Image", &TakePaint::Image)
        .field("Texts", &TakePaint::Texts)
        .handler("OnButtonPress", &TakePaint::OnButtonPress);
}

// --- TakePump -----------------------------------------------------------------------------------

void TakePump::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Paint"); }
void TakePump::OnTriggerExit() { CleanUpAfterLeave(*this, Pump, Canvas); }

// The pump and the hammer share this kind, its fields and the "Paint" tag; only the handler called
// tells them apart. For the hammer, the Pump field points at the hammer object.
void TakePump::OnButtonPress() { Take(Mecanics::Pump); }
void TakePump::OnButtonPressHammer() { Take(Mecanics::Hammer); }

void TakePump::Take(bool& itemFlag) {
    Image->SetActive(true);
    Canvas->SetActive(false);
    Audio->Play();
    itemFlag = true;
    // Hidden, not destroyed, because the exit reaction still has to read the item's state.
    Pump->SetActive(false);
}

void TakePump::Describe(hh::KindBuilder<TakePump>& k) {
    // Both handlers must stay registered: dropping one would leave its item with no way to raise
    // its flag from a press.
    k.state("vision", &TakePump::vision)
        .field("Pump", &TakePump::Pump)
        .field("Canvas", &TakePump::Canvas)
        .field("Audio", &TakePump::Audio)
        .field("Image", &TakePump::Image)
        .handler("OnButtonPress", &TakePump::OnButtonPress)
        .handler("OnButtonPressHammer", &TakePump::OnButtonPressHammer);
}

}  // namespace house
