#include "game/core/axe.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

void TakeAxe::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Stick"); }
void TakeAxe::OnTriggerExit() { LookAt::Hide(Canvas); }

void TakeAxe::OnButtonPress() {
    // The prompt outlives the press until the next physics step looks again, so a second tap can
    // still reach it; the axe is already gone then, and a second transition must not start.
    if (!Axe->activeInHierarchy()) return;
    StartCoroutine(Counter());
    Pick->Play();
    Axe->SetActive(false);
    Image->SetActive(true);
}

hh::Routine TakeAxe::Counter() {
    Transition->gameObject()->SetActive(true);
    co_await hh::WaitForSeconds(2);
    Transition->SetTrigger("Start");
    co_await hh::WaitForSeconds(2);
    AdvanceToNextScene();
}

void TakeAxe::Describe(hh::KindBuilder<TakeAxe>& k) {
    k.state("vision", &TakeAxe::vision)
        .field("Axe", &TakeAxe::Axe)
        .field("Canvas", &TakeAxe::Canvas)
        .field("Image", &TakeAxe::Image)
        .field("Pick", &TakeAxe::Pick)
        .field("Transition", &TakeAxe::Transition)
        .handler("OnButtonPress", &TakeAxe::OnButtonPress)
        .routine("Counter");
}

}  // namespace house
