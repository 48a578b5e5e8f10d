#include "game/events/events.h"

#include "platform/core/runtime.h"

namespace house {

void MessageEvent::Start() {
    if (Message) seen_ = Message->triggerCount(Trigger);
}

void MessageEvent::Update() {
    if (happened_ || !Message || !Message->isAliveComponent()) return;
    if (Message->triggerCount(Trigger) <= seen_) return;
    happened_ = true;
    if (LightsOut && LightsOut->isAlive()) LightsOut->SetActive(false);
    if (Sound && Sound->isAliveComponent()) Sound->Play();
}

void MessageEvent::Describe(hh::KindBuilder<MessageEvent>& k) {
    k.field("Message", &MessageEvent::Message)
        .field("Trigger", &MessageEvent::Trigger)
        .field("LightsOut", &MessageEvent::LightsOut)
        .optional()
        .field("Sound", &MessageEvent::Sound)
        .optional()
        .state("happened", &MessageEvent::happened_);
}

void LevelTitle::Start() {
    if (Texts) Texts->SetTrigger(Trigger);
}

// The card would sit over the pause and options panels and make them hard to read, so it steps
// aside while time stands still (every panel pauses) and comes back for the seconds it had left:
// the animator counts game time, which stood still too. A player who pauses at once, say to set
// the options first, still gets to read where they are and what to look for.
void LevelTitle::Update() {
    if (!Texts || !Texts->isAliveComponent()) return;
    auto trigger = Texts->triggers.find(Trigger);
    if (trigger == Texts->triggers.end()) return;
    hh::GameObject* card = trigger->second.show;
    // Once its time is up the animator has hidden it for good.
    if (!card || !card->isAlive() || !Texts->isShowing(card)) return;
    const bool paused = hh::Time::timeScale() <= 0;
    if (card->activeSelf() == paused) card->SetActive(!paused);
}

void LevelTitle::Describe(hh::KindBuilder<LevelTitle>& k) {
    k.field("Texts", &LevelTitle::Texts).field("Trigger", &LevelTitle::Trigger);
}

}  // namespace house
