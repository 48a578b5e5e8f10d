/*
 * Runs four trigger-volume puzzles on one pattern: while the player stays inside, a look-at ray
 * decides which prompt is shown, and a press on that prompt checks a tool flag, swaps scene
 * objects and plays a sound. Tools and results are static flags in Mecanics, shared with the rest
 * of the game. Progress inside a puzzle is mostly read back from whether a scene object is active,
 * so deactivating or destroying an object is also a state change. Handlers that finish a puzzle
 * destroy its game object, which ends further presses.
 */
#include "game/puzzles/bath.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

// --- Bath ---------------------------------------------------------------------------------------

void Bath::OnTriggerStay(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) return;
    // One ray serves both prompts, and a miss hides both, because the hit result is part of each
    // condition.
    bool hit = LookAt::Cast(vision, LookAt::kShort);
    LookAt::SetShown(Canvas, hit && LookAt::HitIs(vision, "Paint"));
    LookAt::SetShown(CanvasKey, hit && LookAt::HitIs(vision, "Key"));
}

void Bath::OnTriggerExit() {
    // The key's active state doubles as the "taken" flag: OnButtonPressKey deactivates it, and the
    // next leave then clears everything, whether or not the bath was drained.
    if (Key->activeInHierarchy()) {
        LookAt::Hide(Canvas);
        LookAt::Hide(CanvasKey);
        return;
    }
    // The key is taken: nothing is left to do here.
    Destroy(Blood);
    Destroy(Canvas);
    Destroy(Key);
    Destroy(CanvasKey);
    Destroy(gameObject());
}

void Bath::OnButtonPress() {
    // Without the pump only the hint plays; the prompt and the blood stay as they are, so the
    // press can be repeated later.
    if (!Mecanics::Pump) {
        Texts->SetTrigger("Text");
        return;
    }
    LookAt::Hide(Canvas);
    Blood->SetActive(false);
    ImagePump->SetActive(false);
    Audio->Play();
}

// Not gated by the pump: whenever the ray reaches the key, it can be taken.
void Bath::OnButtonPressKey() {
    LookAt::Hide(CanvasKey);
    Key->SetActive(false);
    // The drawer cabinets can set this same flag, so whatever reads it cannot tell where the key
    // came from.
    Mecanics::KeyBasement = true;
    ImageKey->SetActive(true);
    Audio->PlayOneShot(Pick, 1.0f);
}

void Bath::Describe(hh::KindBuilder<Bath>& k) {
    k.state("vision", &Bath::vision)
        .field("Canvas", &Bath::Canvas)
        .field("Blood", &Bath::Blood)
        .field("Audio", &Bath::Audio)
        .field("Texts", &Bath::Texts)
        .field("CanvasKey", &Bath::CanvasKey)
        .field("Pick", &Bath::Pick)
        .field("ImageKey", &Bath::ImageKey)
        .field("ImagePump", &Bath::ImagePump)
        .field("Key", &Bath::Key)
        .handler("OnButtonPress", &Bath::OnButtonPress)
        .handler("OnButtonPressKey", &Bath::OnButtonPressKey);
}

// --- Bury ---------------------------------------------------------------------------------------

void Bury::Start() { isBuried = false; }

void Bury::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Paint", LookAt::kUnlimited); }

void Bury::OnTriggerExit() { LookAt::Hide(Canvas); }

// The shovel is checked on both presses, then isBuried picks the step. Press one swaps Ground for
// Ground2 and sets isBuried; press two swaps them back, sets Mecanics::Buried and destroys the
// object.
void Bury::OnButtonPress() {
    if (!Mecanics::Shovel) {
        Texts->SetTrigger("Text");
        return;
    }
    if (!isBuried) {
        Ground->SetActive(false);
        Ground2->SetActive(true);
        LookAt::Hide(Canvas);
        Audio->Play();
        Image->SetActive(false);
        // Despite its name, true here means the grave is open and waiting to be filled.
        isBuried = true;
        return;
    }
    Ground->SetActive(true);
    Ground2->SetActive(false);
    LookAt::Hide(Canvas);
    Mecanics::Buried = true;
    ShovelImage->SetActive(false);
    Audio->Play();
    Destroy(gameObject());
}

void Bury::Describe(hh::KindBuilder<Bury>& k) {
    k.state("vision", &Bury::vision)
        .field("Canvas", &Bury::Canvas)
        .field("Audio", &Bury::Audio)
        .field("Image", &Bury::Image)
        .field("ShovelImage", &Bury::ShovelImage)
        .field("Ground", &Bury::Ground)
        .field("Ground2", &Bury::Ground2)
        .field("Texts", &Bury::Texts)
        .state("isBuried", &Bury::isBuried)
        .handler("OnButtonPress", &Bury::OnButtonPress);
}

// --- Cracked ------------------------------------------------------------------------------------

void Cracked::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Paint", LookAt::kShort); }

void Cracked::OnTriggerExit() {
    // An active Wall means it has been broken, since OnButtonPress is what activates it here. Wall
    // therefore has to start inactive, or the first leave would remove the puzzle unsolved.
    if (Wall->activeInHierarchy()) {
        Destroy(Canvas);
        Destroy(gameObject());
        return;
    }
    LookAt::Hide(Canvas);
}

void Cracked::OnButtonPress() {
    if (!Mecanics::Hammer) {
        Texts->SetTrigger("Text");
        return;
    }
    Wall->SetActive(true);
    Image->SetActive(false);
    // With the prompt destroyed the wall cannot be broken twice from it, though the component
    // itself lives on until the player leaves.
    Destroy(Canvas);
    Audio->Play();
}

void Cracked::Describe(hh::KindBuilder<Cracked>& k) {
    k.state("vision", &Cracked::vision)
        .field("Wall", &Cracked::Wall)
        .field("Canvas", &Cracked::Canvas)
        .field("Audio", &Cracked::Audio)
        .field("Image", &Cracked::Image)
        .field("Texts", &Cracked::Texts)
        .handler("OnButtonPress", &Cracked::OnButtonPress);
}

// --- Chain --------------------------------------------------------------------------------------

void Chain::OnTriggerStay(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) return;
    bool hit = LookAt::Cast(vision, LookAt::kShort);
    LookAt::SetShown(Canvas, hit && LookAt::HitIs(vision, "Chain"));
    LookAt::SetShown(Canvas2, hit && LookAt::HitIs(vision, "Paint"));
}

void Chain::OnTriggerExit() {
    LookAt::Hide(Canvas);
    LookAt::Hide(Canvas2);
}

// The whole puzzle ends here, so the chain, its prompt and this object are destroyed rather than
// hidden.
void Chain::OnButtonPressChain() {
    if (!Mecanics::Bolt) {
        Texts->SetTrigger("Text");
        return;
    }
    Destroy(Object);
    Destroy(Canvas);
    Door->Play("Scene");
    Audio->Play();
    Destroy(gameObject());
}

void Chain::OnButtonPressChainUp() {
    if (!Mecanics::Bolt) {
        Texts->SetTrigger("Text");
        return;
    }
    // Only hidden, because this object still has to serve the painting; OnButtonPressPainting
    // destroys the chain later.
    Object->SetActive(false);
    LookAt::Hide(Canvas);
    Image->SetActive(false);
    Door->Play("Scene");
    Audio->Play();
}

// No tool is checked: the press depends on Canvas2 being up, which needs the ray to reach the
// painting.
void Chain::OnButtonPressPainting() {
    ImagePaint->SetActive(true);
    Paint->SetActive(false);
    Mecanics::Paint = true;
    Audio->PlayOneShot(Clip, 1.0f);
    Destroy(Canvas);
    Destroy(Object);
    Destroy(Canvas2);
    Destroy(gameObject());
}

// Both ways of cutting the chain are registered, so each door's button can name the one that fits
// it.
void Chain::Describe(hh::KindBuilder<Chain>& k) {
    k.state("vision", &Chain::vision)
        .field("Canvas", &Chain::Canvas)
        .field("Canvas2", &Chain::Canvas2)
        .field("Object", &Chain::Object)
        .field("Audio", &Chain::Audio)
        .field("Image", &Chain::Image)
        .field("ImagePaint", &Chain::ImagePaint)
        .field("Paint", &Chain::Paint)
        .field("Texts", &Chain::Texts)
        .field("Door", &Chain::Door)
        .field("Clip", &Chain::Clip)
        .handler("OnButtonPressChain", &Chain::OnButtonPressChain)
        .handler("OnButtonPressChainUp", &Chain::OnButtonPressChainUp)
        .handler("OnButtonPressPainting", &Chain::OnButtonPressPainting);
}

}  // namespace house
