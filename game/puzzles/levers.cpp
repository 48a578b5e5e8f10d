/*
 * Runs two lever banks that are solved by position. Button handlers flip one bool per lever, and
 * the trigger's stay hook compares those bools with a fixed pattern and sets off the bank's
 * effects once. The helpers in the unnamed namespace hold what both banks share and take spans, so
 * the same code serves five levers and nine. With the player inside, each physics step checks the
 * pattern first and updates the prompts second, until isActive stops both. The handlers never test
 * the pattern themselves, so a press can solve a bank only through a later stay step.
 */
#include "game/puzzles/levers.h"

#include <algorithm>
#include <span>

#include "game/core/look_at.h"
#include "game/puzzles/drawers.h"

namespace house {

namespace {

// Down (true) or up (false) for each lever, lever 1 first.
constexpr std::array<bool, 5> kLeversPattern{true, false, true, false, true};
// Index 0 is lever 1, so levers 1, 2, 4, 6 and 9 are down. Starting with all nine up, one press on
// each of those solves the bank; if lever 3 was pressed too, it must be pressed again first.
constexpr std::array<bool, 9> kLevers9Pattern{true, true, false, true, false, true, false, false, true};

// The four-iterator std::equal compares lengths as well, so a bank and a pattern of different
// sizes never match and neither is read past its end. Levers that should be up count too: with 1,
// 2, 3 and 5 down, the five-lever pattern fails at lever 2.
bool PatternStands(std::span<const bool> downs, std::span<const bool> pattern) {
    return std::equal(downs.begin(), downs.end(), pattern.begin(), pattern.end());
}

// Callers pass the temporary array returned by Prompts(), which lives only until the end of the
// calling statement, so none of these helpers may keep the span.
void HidePrompts(std::span<hh::GameObject* const> prompts) {
    for (hh::GameObject* p : prompts) LookAt::Hide(p);
}

// A lever's tag shows its prompt and leaves the others as they are.
void SelectPrompts(hh::RaycastHit& vision, std::span<hh::GameObject* const> prompts) {
    // A missed ray leaves tag null, which skips the loop below and ends in hiding every prompt.
    const std::string* tag = LookAt::Cast(vision, LookAt::kShort) ? LookAt::HitTag(vision) : nullptr;
    bool matched = false;
    for (size_t k = 0; tag && k < prompts.size(); ++k) {
        // Tags count from 1 and k from 0: "Drawer2" matches at k = 1 and shows prompts[1], the
        // prompt of lever 2.
        if (*tag != DrawerTag(int(k) + 1)) continue;
        matched = true;
        LookAt::Show(prompts[k]);
    }
    // Covers both a miss and a hit on something that is not a lever of this bank. In the
    // five-lever bank a hit tagged "Drawer6" matches nothing and hides all five prompts.
    if (!matched) HidePrompts(prompts);
}

// The handler does not look at the solved state: a lever still showing its prompt still moves.
void Throw(hh::AudioSource* audio, hh::Animation* lever, bool& isPressed) {
    audio->Play();
    // The flip comes before the clip is chosen, so the clip follows the new value: a lever that is
    // up (false) becomes true and plays "Down". The reference writes the bank's own flag, which
    // Downs() reads at the next check.
    isPressed = !isPressed;
    lever->Play(isPressed ? "Down" : "Up");
}

}  // namespace

// --- Levers -------------------------------------------------------------------------------------

// The bank is checked before the prompts, so the step that solves it still updates them once.
void Levers::OnTriggerStay(hh::Collider& other) {
    // After the solve, presses still move levers, but a broken pattern can no longer switch Door
    // back on.
    if (isActive) return;
    if (!LookAt::IsPlayer(other)) return;
    if (PatternStands(Downs(), kLeversPattern)) {
        Door->SetActive(false);
        AudioWardrobe->Play();
        Texts->SetTrigger("Text");
        Wardrobe->Play("Icosphere|AClose");
        // Without this flag the sound, text and wardrobe clip would start again in every physics
        // step while the pattern stands.
        isActive = true;
    } else {
        Door->SetActive(true);
    }
    SelectPrompts(vision, Prompts());
}

// Once the bank is solved, this is what takes down a prompt left showing, because the stay hook
// then returns before SelectPrompts. Before that, if the player is still inside, the next stay
// step shows the prompt of the lever looked at again.
void Levers::OnTriggerExit() { HidePrompts(Prompts()); }

// Each handler must pair a lever's animation with the same lever's flag; crossing them would move
// one lever and count another.
void Levers::OnButtonPress() { Throw(Audio, Lever, isPressed); }
void Levers::OnButtonPress2() { Throw(Audio, Lever2, isPressed2); }
void Levers::OnButtonPress3() { Throw(Audio, Lever3, isPressed3); }
void Levers::OnButtonPress4() { Throw(Audio, Lever4, isPressed4); }
void Levers::OnButtonPress5() { Throw(Audio, Lever5, isPressed5); }

// The strings are the names that scene data uses, as in the header's example, so renaming one
// means changing the scenes as well.
void Levers::Describe(hh::KindBuilder<Levers>& k) {
    k.state("vision", &Levers::vision)
        .field("Canvas", &Levers::Canvas)
        .field("Canvas2", &Levers::Canvas2)
        .field("Canvas3", &Levers::Canvas3)
        .field("Canvas4", &Levers::Canvas4)
        .field("Canvas5", &Levers::Canvas5)
        .field("Texts", &Levers::Texts)
        .state("isPressed", &Levers::isPressed)
        .state("isPressed2", &Levers::isPressed2)
        .state("isPressed3", &Levers::isPressed3)
        .state("isPressed4", &Levers::isPressed4)
        .state("isPressed5", &Levers::isPressed5)
        .field("Lever", &Levers::Lever)
        .field("Lever2", &Levers::Lever2)
        .field("Lever3", &Levers::Lever3)
        .field("Lever4", &Levers::Lever4)
        .field("Lever5", &Levers::Lever5)
        .field("Door", &Levers::Door)
        .field("Wardrobe", &Levers::Wardrobe)
        .field("AudioWardrobe", &Levers::AudioWardrobe)
        .field("Audio", &Levers::Audio)
        .state("isActive", &Levers::isActive)
        .handler("OnButtonPress", &Levers::OnButtonPress)
        .handler("OnButtonPress2", &Levers::OnButtonPress2)
        .handler("OnButtonPress3", &Levers::OnButtonPress3)
        .handler("OnButtonPress4", &Levers::OnButtonPress4)
        .handler("OnButtonPress5", &Levers::OnButtonPress5);
}

// --- Levers9 ------------------------------------------------------------------------------------

void Levers9::OnTriggerStay(hh::Collider& other) {
    if (isActive) return;
    if (!LookAt::IsPlayer(other)) return;
    // Unlike Levers, this bank has no else branch: while unsolved it leaves the door alone. Door
    // here is an animation to play, not an object to switch on and off.
    if (PatternStands(Downs(), kLevers9Pattern)) {
        DoorSound->PlayOneShot(Shut, 1.0f);
        Texts->SetTrigger("Text");
        Door->Play("Scene-Close");
        ControllerTeleport->SetActive(true);
        isActive = true;
    }
    SelectPrompts(vision, Prompts());
}

void Levers9::OnTriggerExit() { HidePrompts(Prompts()); }

void Levers9::OnButtonPress() { Throw(Audio, Lever, isPressed); }
void Levers9::OnButtonPress2() { Throw(Audio, Lever2, isPressed2); }
void Levers9::OnButtonPress3() { Throw(Audio, Lever3, isPressed3); }
void Levers9::OnButtonPress4() { Throw(Audio, Lever4, isPressed4); }
void Levers9::OnButtonPress5() { Throw(Audio, Lever5, isPressed5); }
void Levers9::OnButtonPress6() { Throw(Audio, Lever6, isPressed6); }
void Levers9::OnButtonPress7() { Throw(Audio, Lever7, isPressed7); }
void Levers9::OnButtonPress8() { Throw(Audio, Lever8, isPressed8); }
void Levers9::OnButtonPress9() { Throw(Audio, Lever9, isPressed9); }

// Adding a lever takes more than entries here: Prompts(), Downs() and the pattern must grow
// together and in the same order, since position in those arrays is what ties a flag and a prompt
// to a lever.
void Levers9::Describe(hh::KindBuilder<Levers9>& k) {
    k.state("vision", &Levers9::vision)
        .field("Audio", &Levers9::Audio)
        .field("Shut", &Levers9::Shut)
        .field("DoorSound", &Levers9::DoorSound)
        .field("Canvas", &Levers9::Canvas)
        .field("Canvas2", &Levers9::Canvas2)
        .field("Canvas3", &Levers9::Canvas3)
        .field("Canvas4", &Levers9::Canvas4)
        .field("Canvas5", &Levers9::Canvas5)
        .field("Canvas6", &Levers9::Canvas6)
        .field("Canvas7", &Levers9::Canvas7)
        .field("Canvas8", &Levers9::Canvas8)
        .field("Canvas9", &Levers9::Canvas9)
        .field("Texts", &Levers9::Texts)
        .state("isPressed", &Levers9::isPressed)
        .state("isPressed2", &Levers9::isPressed2)
        .state("isPressed3", &Levers9::isPressed3)
        .state("isPressed4", &Levers9::isPressed4)
        .state("isPressed5", &Levers9::isPressed5)
        .state("isPressed6", &Levers9::isPressed6)
        .state("isPressed7", &Levers9::isPressed7)
        .state("isPressed8", &Levers9::isPressed8)
        .state("isPressed9", &Levers9::isPressed9)
        .field("Lever", &Levers9::Lever)
        .field("Lever2", &Levers9::Lever2)
        .field("Lever3", &Levers9::Lever3)
        .field("Lever4", &Levers9::Lever4)
        .field("Lever5", &Levers9::Lever5)
        .field("Lever6", &Levers9::Lever6)
        .field("Lever7", &Levers9::Lever7)
        .field("Lever8", &Levers9::Lever8)
        .field("Lever9", &Levers9::Lever9)
        .field("Door", &Levers9::Door)
        .field("ControllerTeleport", &Levers9::ControllerTeleport)
        .state("isActive", &Levers9::isActive)
        .handler("OnButtonPress", &Levers9::OnButtonPress)
        .handler("OnButtonPress2", &Levers9::OnButtonPress2)
        .handler("OnButtonPress3", &Levers9::OnButtonPress3)
        .handler("OnButtonPress4", &Levers9::OnButtonPress4)
        .handler("OnButtonPress5", &Levers9::OnButtonPress5)
        .handler("OnButtonPress6", &Levers9::OnButtonPress6)
        .handler("OnButtonPress7", &Levers9::OnButtonPress7)
        .handler("OnButtonPress8", &Levers9::OnButtonPress8)
        .handler("OnButtonPress9", &Levers9::OnButtonPress9);
}

}  // namespace house
