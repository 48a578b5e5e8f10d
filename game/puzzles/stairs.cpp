/*
 * Drives the attic stairs, the wheel mechanism, the book with a key and the taped door through one
 * scheme: a stay hook casts a look ray and shows a prompt, and a press handler does the work.
 * Where an item is needed, the handler tests its flag in Mecanics first and, without it, triggers
 * a hint and returns with nothing changed. Those flags are shared across components, and they are
 * also how StairsSet tells StairRetract that the player has climbed. Progress within a puzzle is
 * kept in members such as isOpen or in whether a scene object is active.
 */
#include "game/puzzles/stairs.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

// --- Stairs -------------------------------------------------------------------------------------

void Stairs::Start() { isDown = false; }

// The hatch is overhead and far from where the player stands, hence no length limit.
void Stairs::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Stairs", LookAt::kUnlimited); }

void Stairs::OnTriggerExit() { LookAt::Hide(Button); }

// With the attic stick, press 1 puts it in place, press 2 plays "Scene" and press 3 plays
// "Scene-Close". AtticStick is tested on every press and is not cleared here, so it must stay set
// for the stairs to keep working.
void Stairs::OnButtonPress() {
    if (!Mecanics::AtticStick) {
        Controller->SetTrigger("Text");
        return;
    }
    // The Stick object's active state is the record that this stage is done. If the scene starts
    // with it active, the first press moves the stairs at once. The return keeps the placing press
    // from also lowering them or playing the sound.
    if (!Stick->activeInHierarchy()) {
        Stick->SetActive(true);
        Destroy(Image);
        return;
    }
    if (isDown) {
        Stair->Play("Scene-Close");
        isDown = false;
    } else {
        Stair->Play("Scene");
        isDown = true;
    }
    Audio->Play();
}

void Stairs::Describe(hh::KindBuilder<Stairs>& k) {
    k.state("vision", &Stairs::vision)
        .field("Button", &Stairs::Button)
        .field("Stair", &Stairs::Stair)
        .field("Stick", &Stairs::Stick)
        .field("Controller", &Stairs::Controller)
        .field("Image", &Stairs::Image)
        .field("Audio", &Stairs::Audio)
        .state("isDown", &Stairs::isDown)
        .handler("OnButtonPress", &Stairs::OnButtonPress);
}

// --- StairsSet / StairRetract -------------------------------------------------------------------

void StairsSet::OnTriggerEnter(hh::Collider& other) {
    // Entering again before the retract changes nothing, since the flag is already set.
    if (LookAt::IsPlayer(other)) Mecanics::Stairs = true;
}

// This zone has no members to bind; the cast only marks the parameter as deliberately unused.
void StairsSet::Describe(hh::KindBuilder<StairsSet>& k) { (void)k; }

void StairRetract::OnTriggerExitBy(hh::Collider& other) {
    // A player who leaves without having reached the top finds the flag false, and the stairs stay
    // as they are.
    if (!LookAt::IsPlayer(other) || !Mecanics::Stairs) return;
    // Inside this class, Stairs is the animation member and hides the component class of that
    // name; Mecanics::Stairs is a separate flag.
    Stairs->Play("Scene-Close");
    Controller->SetActive(true);
    // Clearing the flag limits the retract to once per climb; StairsSet must set it again before
    // another leave has any effect.
    Mecanics::Stairs = false;
}

void StairRetract::Describe(hh::KindBuilder<StairRetract>& k) {
    k.field("Stairs", &StairRetract::Stairs).field("Controller", &StairRetract::Controller);
}

// --- WheelInteract ------------------------------------------------------------------------------

void WheelInteract::OnTriggerStay(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) return;
    // The result of the cast guards both tests, so after a miss an old hit in vision is not
    // consulted and both prompts go down. OpenBook differs here: it keeps its prompts on a miss.
    bool hit = LookAt::Cast(vision, LookAt::kShort);
    LookAt::SetShown(Canvas, hit && LookAt::HitIs(vision, "Wheel"));
    LookAt::SetShown(CanvasTake, hit && LookAt::HitIs(vision, "Key"));
}

void WheelInteract::OnTriggerExit() {
    LookAt::Hide(Canvas);
    LookAt::Hide(CanvasTake);
}

void WheelInteract::OnButtonPress() {
    // Both wheels are required: with only one, the hint plays and that wheel's flag is kept. The
    // Mecanics flags say what the player carries, while the members of the same names are the
    // mounted wheel objects.
    if (!(Mecanics::Wheel1 && Mecanics::Wheel2)) {
        Texts->SetTrigger("Text");
        return;
    }
    ImageWheel->SetActive(false);
    ImageWheel2->SetActive(false);
    Wheel1->SetActive(true);
    Wheel2->SetActive(true);
    // With the flags cleared, a further press ends in the hint branch above, so the mounting does
    // not replay.
    Mecanics::Wheel1 = false;
    Mecanics::Wheel2 = false;
    WheelSound->Play();
    Wheel->Play("Scene");
}

// Nothing here tests a flag, so whether the key can be taken rests on its prompt, which shows when
// the look ray hits the tag "Key".
void WheelInteract::OnButtonPressKey() {
    Key->SetActive(false);
    WheelSound->PlayOneShot(Take, 1.0f);
    Mecanics::StrangeKey = true;
    Image->SetActive(true);
}

void WheelInteract::Describe(hh::KindBuilder<WheelInteract>& k) {
    k.field("Wheel", &WheelInteract::Wheel)
        .state("vision", &WheelInteract::vision)
        .field("Canvas", &WheelInteract::Canvas)
        .field("Texts", &WheelInteract::Texts)
        .field("WheelSound", &WheelInteract::WheelSound)
        .field("Wheel1", &WheelInteract::Wheel1)
        .field("Wheel2", &WheelInteract::Wheel2)
        .field("CanvasTake", &WheelInteract::CanvasTake)
        .field("Key", &WheelInteract::Key)
        .field("Take", &WheelInteract::Take)
        .field("Image", &WheelInteract::Image)
        .field("ImageWheel", &WheelInteract::ImageWheel)
        .field("ImageWheel2", &WheelInteract::ImageWheel2)
        .handler("OnButtonPress", &WheelInteract::OnButtonPress)
        .handler("OnButtonPressKey", &WheelInteract::OnButtonPressKey);
}

// --- OpenBook -----------------------------------------------------------------------------------

void OpenBook::Start() { isOpen = false; }

// Keep-on-miss with two prompts for the one tag: which one shows depends on whether the book is open.
void OpenBook::OnTriggerStay(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) {
        LookAt::Hide(Button);
        LookAt::Hide(ButtonKey);
        return;
    }
    // A miss returns before the prompts are touched, so the one showing stays up. A hit on another
    // tag makes key false and hides both.
    if (!LookAt::Cast(vision, LookAt::kShort)) return;
    bool key = LookAt::HitIs(vision, "Key");
    LookAt::SetShown(Button, key && !isOpen);
    LookAt::SetShown(ButtonKey, key && isOpen);
}

void OpenBook::OnTriggerExit() {
    LookAt::Hide(Button);
    LookAt::Hide(ButtonKey);
}

// Button is hidden here because the stay hook keeps prompts on a miss, so it could otherwise
// linger after the book opens. With isOpen set, the next hit on "Key" shows ButtonKey instead.
void OpenBook::OnButtonPress() {
    Usa->Play("Scene");
    LookAt::Hide(Button);
    isOpen = true;
}

// The key can be taken once: its prompt and this component's own object are destroyed along with
// it, which leaves no stay hook to offer it again.
void OpenBook::OnButtonPress2() {
    Audio->Play();
    Image->SetActive(true);
    Destroy(Key);
    Mecanics::StrangeKey = true;
    Destroy(ButtonKey);
    Destroy(gameObject());
}

void OpenBook::Describe(hh::KindBuilder<OpenBook>& k) {
    k.field("Usa", &OpenBook::Usa)
        .field("Button", &OpenBook::Button)
        .field("ButtonKey", &OpenBook::ButtonKey)
        .state("vision", &OpenBook::vision)
        .field("Audio", &OpenBook::Audio)
        .field("Image", &OpenBook::Image)
        .field("Key", &OpenBook::Key)
        .state("isOpen", &OpenBook::isOpen)
        .handler("OnButtonPress", &OpenBook::OnButtonPress)
        .handler("OnButtonPress2", &OpenBook::OnButtonPress2);
}

// --- DuctTapeApply ------------------------------------------------------------------------------

void DuctTapeApply::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Fuses", LookAt::kShort); }

void DuctTapeApply::OnTriggerExit() { LookAt::Hide(Canvas); }

// Controller gives the hint when the tape is missing, and Texts gives the message on success. The
// component's own object is not destroyed, unlike in OpenBook, because Counter still needs Doors
// and Open from it after the wait.
void DuctTapeApply::OnButtonPressDown() {
    if (!Mecanics::Ducttape) {
        Controller->SetTrigger("Text");
        return;
    }
    Destroy(Image);
    Texts->SetTrigger("Text");
    Audio->Play();
    Door->Play("Scene");
    Duct->SetActive(true);
    StartCoroutine(Counter());
    Destroy(particle);
    Destroy(Canvas);
}

hh::Routine DuctTapeApply::Counter() {
    co_await hh::WaitForSeconds(1);
    Doors->PlayOneShot(Open, 1.0f);
    // Nothing follows this wait; it only makes the routine end a frame after the sound starts.
    co_await hh::NextFrame();
}

// Counter is registered by its name alone, so the string has to be changed by hand if the method
// is renamed.
void DuctTapeApply::Describe(hh::KindBuilder<DuctTapeApply>& k) {
    k.field("Duct", &DuctTapeApply::Duct)
        .state("vision", &DuctTapeApply::vision)
        .field("Canvas", &DuctTapeApply::Canvas)
        .field("Door", &DuctTapeApply::Door)
        .field("Controller", &DuctTapeApply::Controller)
        .field("Audio", &DuctTapeApply::Audio)
        .field("Image", &DuctTapeApply::Image)
        .field("particle", &DuctTapeApply::particle)
        .field("Doors", &DuctTapeApply::Doors)
        .field("Open", &DuctTapeApply::Open)
        .field("Texts", &DuctTapeApply::Texts)
        .handler("OnButtonPressDown", &DuctTapeApply::OnButtonPressDown)
        .routine("Counter");
}

}  // namespace house
