#include "game/threats/ghost.h"

#include "game/core/look_at.h"
#include "platform/core/runtime.h"

namespace house {

namespace {
constexpr float kVanishSeconds = 3;  // between the ghost vanishing and `Trigger` going
}  // namespace

void Ghost::Start() {
    trigger = false;
    active = false;
}

void Ghost::OnTriggerEnter(hh::Collider& other) {
    // No leave reaction on purpose: once started, the run goes on wherever the player goes.
    if (!LookAt::IsPlayer(other)) return;
    trigger = true;
    active = true;
}

void Ghost::Update() {
    if (!trigger) return;
    if (active) {
        ghost->SetActive(true);
        StartCoroutine(Run());
    } else {
        // Stop clears `trigger` in its first step, so it starts only once per arrival.
        StartCoroutine(Stop());
    }
}

hh::Routine Ghost::Run() {
    // Only x decides the arrival: a ghost already level with the target in x never moves.
    if (ghost->position().x != target->position().x) {
        if (ghost->activeInHierarchy())
            ghost->SetPosition(hh::MoveTowards(ghost->position(), target->position(), speed * hh::Time::deltaTime()));
        co_return;
    }
    active = false;
    co_await hh::NextFrame();
}

hh::Routine Ghost::Stop() {
    ghost->SetActive(false);
    trigger = false;
    co_await hh::WaitForSeconds(kVanishSeconds);
    Destroy(Trigger);
}

void Ghost::Describe(hh::KindBuilder<Ghost>& k) {
    k.field("ghost", &Ghost::ghost)
        .field("target", &Ghost::target)
        .field("Trigger", &Ghost::Trigger)
        .field("speed", &Ghost::speed)
        .field("trigger", &Ghost::trigger)
        .field("active", &Ghost::active)
        .routine("Run")
        .routine("Stop");
}

}  // namespace house
