#include "game/puzzles/fuses.h"
#include "game/core/scene_indices.h"

#include <string>

#include "game/core/look_at.h"
#include "game/core/mecanics.h"
#include "platform/core/runtime.h"

namespace house {

// --- Fuses --------------------------------------------------------------------------------------

void Fuses::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Fuses", LookAt::kShort); }

void Fuses::OnTriggerExit() { LookAt::Hide(Canvas); }

void Fuses::OnButtonPressUp() {
    Audio->Play();
    Image->SetActive(true);
    Destroy(Fuse);
    Mecanics::Fuse = true;
    Destroy(gameObject());
    Destroy(Canvas);
}

void Fuses::OnButtonPressDown() {
    if (!Mecanics::Fuse) {
        // Finding the box dead is what tells the player to go for the attic.
        Mecanics::AtticStickReady = true;
        Controller->SetTrigger("Text");
        return;
    }
    Destroy(Image);
    DoorOffice->Play("Scene-Close");
    Fuse->SetActive(true);
    Texts->SetTrigger("Text");
    Teleporter->SetActive(true);
    Audio->PlayOneShot(Shut, 1.0f);
    Destroy(gameObject());
    Destroy(Canvas);
}

void Fuses::Describe(hh::KindBuilder<Fuses>& k) {
    k.field("Fuse", &Fuses::Fuse)
        .state("vision", &Fuses::vision)
        .field("Canvas", &Fuses::Canvas)
        .field("DoorOffice", &Fuses::DoorOffice)
        .field("Controller", &Fuses::Controller)
        .field("Teleporter", &Fuses::Teleporter)
        .field("Audio", &Fuses::Audio)
        .field("Image", &Fuses::Image)
        .field("Shut", &Fuses::Shut)
        .field("Texts", &Fuses::Texts)
        .handler("OnButtonPressUp", &Fuses::OnButtonPressUp)
        .handler("OnButtonPressDown", &Fuses::OnButtonPressDown);
}

// --- FuseAlert ----------------------------------------------------------------------------------

void FuseAlert::OnTriggerEnter(hh::Collider& other) {
    (void)other;  // whatever walks in sets it off
    Texts->SetTrigger("Text");
    Destroy(gameObject());
    if (hh::Scenes::ActiveIndex() == kScenes.fuseAlert) Mecanics::AtticStickReady = true;
}

void FuseAlert::Describe(hh::KindBuilder<FuseAlert>& k) { k.field("Texts", &FuseAlert::Texts); }

// --- Lamps --------------------------------------------------------------------------------------

void Lamps::Start() { Counter = 0; }

void Lamps::OnTriggerStay(hh::Collider& other) {
    if (Counter > 4) {
        // All five are held: the remaining lamps stop being takeable, lamp and prompt stay.
        Destroy(this);
        return;
    }
    LookAt::Standard(other, vision, Canvas, "Lamps", LookAt::kShort);
}

// Without this a prompt left up when the player walks away would still take the lamp from anywhere.
void Lamps::OnTriggerExit() { LookAt::Hide(Canvas); }

void Lamps::OnButtonPress() {
    // Two prompts can be up at once; a second press right after the fifth lamp (before the next
    // step retires this lamp) must not count a sixth, or the placing spot never accepts.
    if (Counter >= kLampsToPlace) return;
    int before = Counter;
    Audio->Play();
    if (before <= 0) Image->SetActive(true);
    Counter += 1;
    Count->SetText(std::to_string(Counter));
    Lamp->SetActive(false);
    LookAt::Hide(Canvas);
}

void Lamps::Describe(hh::KindBuilder<Lamps>& k) {
    k.field("Lamp", &Lamps::Lamp)
        .field("Canvas", &Lamps::Canvas)
        .staticState("Counter", &Lamps::Counter)
        .state("vision", &Lamps::vision)
        .field("Image", &Lamps::Image)
        .field("Count", &Lamps::Count)
        .field("Audio", &Lamps::Audio)
        .handler("OnButtonPress", &Lamps::OnButtonPress);
}

// --- PutLamp ------------------------------------------------------------------------------------

void PutLamp::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Key", LookAt::kShort); }

void PutLamp::OnTriggerExit() { LookAt::Hide(Canvas); }

void PutLamp::OnButtonPress() {
    if (Lamps::Counter != Lamps::kLampsToPlace) {
        Texts->SetTrigger("Text");
        return;
    }
    LookAt::Hide(Canvas);
    Lamp->SetActive(true);
    Image->SetActive(false);
    Door->Play("Scene");
    Audio->Play();
    gameObject()->SetActive(false);
}

void PutLamp::Describe(hh::KindBuilder<PutLamp>& k) {
    k.field("Lamp", &PutLamp::Lamp)
        .state("vision", &PutLamp::vision)
        .field("Door", &PutLamp::Door)
        .field("Texts", &PutLamp::Texts)
        .field("Canvas", &PutLamp::Canvas)
        .field("Image", &PutLamp::Image)
        .field("Audio", &PutLamp::Audio)
        .handler("OnButtonPress", &PutLamp::OnButtonPress);
}

}  // namespace house
