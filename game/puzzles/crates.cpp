/*
 * Clears a pile of crates and then unscrews a vent cover, one step per accepted press. In both, a
 * counter picks the next object from fixed arrays and the last step has its own branch, because it
 * also removes the prompt and opens the way on. The latch isTrigger links the press handlers to
 * OnTriggerStay: a finished step sets it, and a passing look-at test clears it. Crates moves at
 * once, while Vent spreads each step over a coroutine and needs a second flag for the time it
 * runs.
 */
#include "game/puzzles/crates.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

// --- Crates -------------------------------------------------------------------------------------

void Crates::Start() { counter = 0; }

void Crates::OnTriggerStay(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) return;
    // Any crate will do: which one moves is the pile's business, not the player's aim.
    bool passed = LookAt::Cast(vision, LookAt::kShort) && LookAt::HitIs(vision, "Crate");
    LookAt::SetShown(Button, passed);
    // Only ever cleared here; looking away leaves the latch as it was.
    if (passed) isTrigger = false;
}

void Crates::OnTriggerExit() { LookAt::Hide(Button); }

void Crates::OnButtonPress() {
    if (isTrigger) return;
    if (counter < 4) {
        // Both arrays share the counter as index. With counter 2, Crate3 is hidden, Crates3 is
        // shown and counter becomes 3; at 4 the arrays are exhausted and the final branch runs.
        hh::GameObject* const standing[] = {Crate1, Crate2, Crate3, Crate4};
        hh::GameObject* const moved[] = {Crates1, Crates2, Crates3, Crates4};
        standing[counter]->SetActive(false);
        moved[counter]->SetActive(true);
        isTrigger = true;
        ++counter;
        return;
    }
    // The vent must become reachable before the pile (and this component) goes.
    VentController->SetActive(true);
    Crate5->SetActive(false);
    Crates5->SetActive(true);
    Destroy(gameObject());
    Destroy(Button);
}

void Crates::Describe(hh::KindBuilder<Crates>& k) {
    k.field("Crate1", &Crates::Crate1)
        .field("Crate2", &Crates::Crate2)
        .field("Crate3", &Crates::Crate3)
        .field("Crate4", &Crates::Crate4)
        .field("Crate5", &Crates::Crate5)
        .field("Crates1", &Crates::Crates1)
        .field("Crates2", &Crates::Crates2)
        .field("Crates3", &Crates::Crates3)
        .field("Crates4", &Crates::Crates4)
        .field("Crates5", &Crates::Crates5)
        .field("Button", &Crates::Button)
        .state("vision", &Crates::vision)
        .field("VentController", &Crates::VentController)
        .state("counter", &Crates::counter)
        .state("isTrigger", &Crates::isTrigger)
        .handler("OnButtonPress", &Crates::OnButtonPress);
}

// --- Vent ---------------------------------------------------------------------------------------

namespace {
// Clears a flag when it goes out of scope, including when the routine holding it is ended early
// (its object deactivated or destroyed), so an aborted step never leaves the vent refusing presses.
struct ClearOnExit {
    // Refers to a member of the Vent, so the routine's frame must be destroyed before the Vent's
    // memory is released.
    bool& flag;
    explicit ClearOnExit(bool& f) : flag(f) { flag = true; }
    ~ClearOnExit() { flag = false; }
    // A copy would clear the flag in its own destructor while the original step was still running.
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;
};
}  // namespace

void Vent::Start() { Count = 0; }

void Vent::OnTriggerStay(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) return;
    bool passed = LookAt::Cast(vision, LookAt::kShort) && LookAt::HitIs(vision, "Vent");
    LookAt::SetShown(Canvas, passed);  // a no-op once the fourth screw has destroyed it
    if (passed) isTrigger = false;
}

void Vent::OnTriggerExit() { LookAt::Hide(Canvas); }

void Vent::OnButtonPress() {
    if (!Mecanics::Screwdriver) {
        Texts->SetTrigger("Text");
        return;
    }
    if (isUnscrewing) return;
    StartCoroutine(Counter());
}

hh::Routine Vent::Counter() {
    // A press made before the look-at test has cleared the latch ends here after one frame, with
    // no screw touched.
    if (isTrigger) {
        co_await hh::NextFrame();
        co_return;
    }
    {
        ClearOnExit running(isUnscrewing);
        if (Count < 3) {
            hh::GameObject* const screws[] = {Screw, Screw2, Screw3};
            hh::Animation* const drivers[] = {Screwdriver, Screwdriver2, Screwdriver3};
            // With Count 1 this picks Screw2 and, below, Screwdriver2. Both are held in locals
            // across the wait, so the same pair is restored afterwards.
            hh::GameObject* screw = screws[Count];
            hh::Animation* driver = drivers[Count];
            screw->SetActive(false);
            driver->gameObject()->SetActive(true);
            driver->Play("Scene");
            co_await hh::WaitForSeconds(1);
            // The screw object becomes visible again; progress is held by Count, not by what is
            // shown.
            screw->SetActive(true);
            driver->gameObject()->SetActive(false);
            isTrigger = true;
            // Counted after the wait, so a step ended early does not count as a removed screw.
            Count += 1;
        } else {
            // Goes before the wait, so the prompt offers no press during the last step. Count
            // stays at 3.
            Destroy(Canvas);
            Screw4->SetActive(false);
            Screwdriver4->gameObject()->SetActive(true);
            Screwdriver4->Play("Scene");
            co_await hh::WaitForSeconds(1);
            Screw4->SetActive(true);
            Screwdriver4->gameObject()->SetActive(false);
            Destroy(Image);
            Destroy(Vents);
            isTrigger = true;
        }
    }
    // The guard's scope has closed by now, so isUnscrewing is already false during this frame; the
    // latch alone holds back a repeat.
    co_await hh::NextFrame();
}

void Vent::Describe(hh::KindBuilder<Vent>& k) {
    k.state("vision", &Vent::vision)
        .field("Canvas", &Vent::Canvas)
        .state("Count", &Vent::Count)
        .field("Screwdriver", &Vent::Screwdriver)
        .field("Screwdriver2", &Vent::Screwdriver2)
        .field("Screwdriver3", &Vent::Screwdriver3)
        .field("Screwdriver4", &Vent::Screwdriver4)
        .field("Vents", &Vent::Vents)
        .field("Screw", &Vent::Screw)
        .field("Screw2", &Vent::Screw2)
        .field("Screw3", &Vent::Screw3)
        .field("Screw4", &Vent::Screw4)
        .field("Texts", &Vent::Texts)
        .field("Image", &Vent::Image)
        .state("isTrigger", &Vent::isTrigger)
        .state("isUnscrewing", &Vent::isUnscrewing)
        .handler("OnButtonPress", &Vent::OnButtonPress)
        .routine("Counter");
}

}  // namespace house
