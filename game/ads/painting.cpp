/*
 * Hangs the painting on a press and then leaves the scene through a timed routine. The trigger
 * callbacks drive the prompt, OnButtonPress checks the flags and swaps the objects at once, and
 * Counter does the delayed part. The gate is registered in Start and must be removed in OnDestroy,
 * as the service keeps its address.
 */
#include "game/ads/painting.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

void Painting::Describe(hh::KindBuilder<Painting>& k) {
    k.state("vision", &Painting::vision)
        .field("Canvas", &Painting::Canvas)
        .field("Object", &Painting::Object)
        .field("Image", &Painting::Image)
        .field("Texts", &Painting::Texts)
        .field("isUsingThis", &Painting::isUsingThis)
        .field("Transition", &Painting::Transition)
        .state("gameId", &Painting::gameId)
        .state("mySurfacingId", &Painting::mySurfacingId)
        .state("testMode", &Painting::testMode)
        .handler("OnButtonPress", &Painting::OnButtonPress)
        .handler("ShowRewardedVideo", &Painting::ShowRewardedVideo)
        .routine("Counter");
}

void Painting::Start() { gate.SetUp(gameId, testMode); }
void Painting::OnDestroy() { gate.TearDown(); }
void Painting::ShowRewardedVideo() { gate.ShowRewardedVideo(mySurfacingId); }

void Painting::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Canvas, "Paint", LookAt::kShort); }
void Painting::OnTriggerExit() { LookAt::Hide(Canvas); }

void Painting::OnButtonPress() {
    // Both are needed: with Mecanics::Paint true but isUsingThis false, the press only fires the
    // hint and leaves the objects alone.
    if (!isUsingThis || !Mecanics::Paint) {
        Texts->SetTrigger("Text");
        return;
    }
    Object->SetActive(true);
    Image->SetActive(false);
    Canvas->SetActive(false);
    // Nothing stops a second press while the routine runs; it simply starts another.
    StartCoroutine(Counter());
}

hh::Routine Painting::Counter() {
    Transition->gameObject()->SetActive(true);
    co_await hh::WaitForSeconds(1);
    Transition->SetTrigger("Start");
    // The waits add up: 1 + 2 = 3 seconds from the press to the advert request.
    co_await hh::WaitForSeconds(2);
    ShowRewardedVideo();
    AdvanceToNextScene();
}

}  // namespace house
