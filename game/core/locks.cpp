#include "game/core/locks.h"
#include "game/core/scene_indices.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

namespace {

// Free doors: the sound, the clip, and the holder and its prompt are gone.
void OpenFreeDoor(hh::Component& holder, hh::Animation* usa, hh::GameObject* button, hh::AudioSource* audio) {
    audio->Play();
    usa->Play("Scene");
    hh::Component::Destroy(holder.gameObject());
    hh::Component::Destroy(button);
}

// The locked branch every keyed lock shares; it leaves the key flag, icon and prompt alone.
void Rattle(hh::Animation* usa, hh::Animator* controller, hh::AudioSource* audio, hh::AudioClip* locked) {
    usa->Play("Scene-Locked");
    controller->SetTrigger("Text");
    audio->PlayOneShot(locked, 1.0f);
}

// The first four steps of every open branch but the office's: sound, clip, key used up, icon gone.
void OpenWithKey(hh::Animation* usa, hh::AudioSource* audio, bool& key, hh::GameObject* image) {
    audio->Play();
    usa->Play("Scene");
    key = false;
    hh::Component::Destroy(image);
}

// Door, Book and Microwave share their fields. The hit record is private, so each kind hands
// over its own member.
template <class K>
void DescribeFreeDoor(hh::KindBuilder<K>& k, hh::RaycastHit K::*vision) {
    k.field("Usa", &K::Usa)
        .field("Button", &K::Button)
        .state("vision", vision)
        .field("Audio", &K::Audio)
        .handler("OnButtonPress", &K::OnButtonPress);
}

// LockBasement, LockBedroom and StrangeDoorLocked share their fields; LockOffice adds Texts.
template <class K>
void DescribeLock(hh::KindBuilder<K>& k, hh::RaycastHit K::*vision) {
    k.field("Usa", &K::Usa)
        .field("Button", &K::Button)
        .state("vision", vision)
        .field("Controller", &K::Controller)
        .field("Audio", &K::Audio)
        .field("Image", &K::Image)
        .field("Locked", &K::Locked);
}

}  // namespace

// --- Free doors ---------------------------------------------------------------------------------

void Door::OnTriggerStay(hh::Collider& other) { LookAt::KeepOnMiss(other, vision, Button, "Door"); }
void Door::OnTriggerExit() { LookAt::Hide(Button); }
void Door::OnButtonPress() { OpenFreeDoor(*this, Usa, Button, Audio); }
void Door::Describe(hh::KindBuilder<Door>& k) { DescribeFreeDoor(k, &Door::vision); }

void Book::OnTriggerStay(hh::Collider& other) { LookAt::KeepOnMiss(other, vision, Button, "Book"); }
void Book::OnTriggerExit() { LookAt::Hide(Button); }
void Book::OnButtonPress() { OpenFreeDoor(*this, Usa, Button, Audio); }
void Book::Describe(hh::KindBuilder<Book>& k) { DescribeFreeDoor(k, &Book::vision); }

void Microwave::OnTriggerStay(hh::Collider& other) { LookAt::KeepOnMiss(other, vision, Button, "Microwave"); }
void Microwave::OnTriggerExit() { LookAt::Hide(Button); }
void Microwave::OnButtonPress() { OpenFreeDoor(*this, Usa, Button, Audio); }
void Microwave::Describe(hh::KindBuilder<Microwave>& k) { DescribeFreeDoor(k, &Microwave::vision); }

// --- DoorLock -----------------------------------------------------------------------------------

void DoorLock::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Door"); }
void DoorLock::OnTriggerExit() { LookAt::Hide(Button); }

void DoorLock::OnButtonPress() {
    Usa->Play("Scene-Locked");
    Controller->SetTrigger("Text");
    Audio->Play();
}

void DoorLock::Describe(hh::KindBuilder<DoorLock>& k) {
    k.field("Usa", &DoorLock::Usa)
        .field("Button", &DoorLock::Button)
        .state("vision", &DoorLock::vision)
        .field("Controller", &DoorLock::Controller)
        .field("Audio", &DoorLock::Audio)
        .handler("OnButtonPress", &DoorLock::OnButtonPress);
}

// --- LockBasement, LockBedroom ------------------------------------------------------------------

void LockBasement::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Door"); }
void LockBasement::OnTriggerExit() { LookAt::Hide(Button); }

void LockBasement::OnButtonPress() {
    if (!Mecanics::KeyBasement) {
        Rattle(Usa, Controller, Audio, Locked);
        return;
    }
    OpenWithKey(Usa, Audio, Mecanics::KeyBasement, Image);
    Destroy(gameObject());
    Destroy(Button);
}

void LockBasement::Describe(hh::KindBuilder<LockBasement>& k) {
    DescribeLock(k, &LockBasement::vision);
    k.handler("OnButtonPress", &LockBasement::OnButtonPress);
}

void LockBedroom::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Door"); }
void LockBedroom::OnTriggerExit() { LookAt::Hide(Button); }

void LockBedroom::OnButtonPress() {
    if (!Mecanics::KeyBedroom) {
        Rattle(Usa, Controller, Audio, Locked);
        return;
    }
    OpenWithKey(Usa, Audio, Mecanics::KeyBedroom, Image);
    Destroy(gameObject());
    Destroy(Button);
}

void LockBedroom::Describe(hh::KindBuilder<LockBedroom>& k) {
    DescribeLock(k, &LockBedroom::vision);
    k.handler("OnButtonPress", &LockBedroom::OnButtonPress);
}

// --- StrangeDoorLocked --------------------------------------------------------------------------

// Once opened the holder stays; with its prompt destroyed its reactions have nothing left to
// show or hide (the look-at helpers ignore dead prompts).
void StrangeDoorLocked::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Door"); }
void StrangeDoorLocked::OnTriggerExit() { LookAt::Hide(Button); }

void StrangeDoorLocked::OnButtonPress() {
    if (!Mecanics::StrangeKey) {
        Rattle(Usa, Controller, Audio, Locked);
        return;
    }
    OpenWithKey(Usa, Audio, Mecanics::StrangeKey, Image);
    Destroy(Button);
}

void StrangeDoorLocked::Describe(hh::KindBuilder<StrangeDoorLocked>& k) {
    DescribeLock(k, &StrangeDoorLocked::vision);
    k.handler("OnButtonPress", &StrangeDoorLocked::OnButtonPress);
}

// --- LockOffice ---------------------------------------------------------------------------------

void LockOffice::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Door"); }
void LockOffice::OnTriggerExit() { LookAt::Hide(Button); }

void LockOffice::OnButtonPress() {
    if (!Mecanics::KeyOffice) {
        Rattle(Usa, Controller, Audio, Locked);
        return;
    }
    Audio->Play();
    Usa->Play("Scene");
    Mecanics::KeyOffice = false;
    Image->SetActive(false);
    Button->SetActive(false);
    // Only the first floor's office has something to say once it is open.
    if (hh::Scenes::ActiveIndex() == kScenes.officeMessage) StartCoroutine(Counter());
    else gameObject()->SetActive(false);
}

hh::Routine LockOffice::Counter() {
    Destroy(Button);
    co_await hh::WaitForSeconds(1);
    Texts->SetTrigger("Text");
    Destroy(gameObject());
}

void LockOffice::Describe(hh::KindBuilder<LockOffice>& k) {
    DescribeLock(k, &LockOffice::vision);
    k.field("Texts", &LockOffice::Texts)
        .handler("OnButtonPress", &LockOffice::OnButtonPress)
        .routine("Counter");
}

}  // namespace house
