#include "game/events/events.h"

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

void LevelTitle::Describe(hh::KindBuilder<LevelTitle>& k) {
    k.field("Texts", &LevelTitle::Texts).field("Trigger", &LevelTitle::Trigger);
}

}  // namespace house
