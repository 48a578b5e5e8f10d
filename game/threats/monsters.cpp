#include "game/threats/monsters.h"

#include <algorithm>

#include "game/core/look_at.h"
#include "platform/controls/first_person.h"
#include "platform/core/runtime.h"

namespace house {

namespace {
constexpr float kWarningSeconds = 3;   // between the warning and the monster showing up
constexpr float kMonsterSpeed = 4;     // units per second
constexpr float kCatchSeconds = 3;     // stay this long in the chase volume and you are caught
constexpr float kPullPerSecond = 0.5;  // share of the remaining distance per second of pull

// The zone's player controller, or nullptr when the player object carries none.
hh::FirstPersonController* ControllerOf(hh::GameObject* player) {
    return player->GetComponent<hh::FirstPersonController>();
}
}  // namespace

// --- MonsterFollow ------------------------------------------------------------------------------

void MonsterFollow::OnTriggerEnter(hh::Collider&) {
    // Anything walking in counts; a second entry during the wait starts a second routine, which
    // ends unfinished when the first one removes this object.
    StartCoroutine(Counter());
}

hh::Routine MonsterFollow::Counter() {
    Texts->SetTrigger("Text");
    co_await hh::WaitForSeconds(kWarningSeconds);
    Monster->SetActive(true);
    Canvas->SetActive(true);
    Destroy(gameObject());
}

void MonsterFollow::Describe(hh::KindBuilder<MonsterFollow>& k) {
    k.field("Monster", &MonsterFollow::Monster)
        .field("Canvas", &MonsterFollow::Canvas)
        .field("Texts", &MonsterFollow::Texts)
        .routine("Counter");
}

// --- MonsterRun ---------------------------------------------------------------------------------

void MonsterRun::Update() {
    hh::Vec3 goal = Target->position();
    Monster->SetPosition(hh::MoveTowards(Monster->position(), goal, kMonsterSpeed * hh::Time::deltaTime()));
    // Standing on the target there is no direction to face; the monster keeps its last heading.
    hh::Vec3 towards = goal - Monster->position();
    if (hh::Length(towards) > 0) Monster->SetRotation(hh::Quat::LookRotation(towards));
}

void MonsterRun::OnTriggerStay(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) return;
    Timer += hh::Time::fixedDeltaTime();
    if (Timer < kCatchSeconds) return;
    // Deactivating the zone also ends the chase above and the timing: the monster stands still.
    gameObject()->SetActive(false);
    Canvas->SetActive(true);
    if (Prompts) Prompts->SetActive(false);
    if (UI) UI->SetActive(false);
    hh::Time::SetTimeScale(0);
}

void MonsterRun::OnTriggerExit() {
    // Whoever leaves, the count starts over, even with the player still inside.
    Timer = 0;
}

void MonsterRun::Describe(hh::KindBuilder<MonsterRun>& k) {
    k.field("Target", &MonsterRun::Target)
        .field("Monster", &MonsterRun::Monster)
        .state("Timer", &MonsterRun::Timer)
        .field("Canvas", &MonsterRun::Canvas)
        .field("Prompts", &MonsterRun::Prompts)
        .optional()
        .field("UI", &MonsterRun::UI)
        .optional();
}

// --- MonsterDestroy -----------------------------------------------------------------------------

void MonsterDestroy::OnTriggerEnter(hh::Collider&) {
    Destroy(Monster);
    Canvas->SetActive(false);
    Destroy(gameObject());
}

void MonsterDestroy::Describe(hh::KindBuilder<MonsterDestroy>& k) {
    k.field("Monster", &MonsterDestroy::Monster).field("Canvas", &MonsterDestroy::Canvas);
}

// --- StartAnim ----------------------------------------------------------------------------------

void StartAnim::OnTriggerStay(hh::Collider&) {
    // Anything inside holds the player, not only the player itself.
    if (auto* controller = ControllerOf(Player)) controller->enabled = false;
    // Inside a physics step the frame time is the fixed step: 1% of the way per 0.02 s step.
    float t = std::clamp(hh::Time::deltaTime() * kPullPerSecond, 0.0f, 1.0f);
    hh::Vec3 from = Player->position();
    Player->SetPosition(from + (target->position() - from) * t);
}

void StartAnim::OnTriggerExit() {
    if (auto* controller = ControllerOf(Player)) controller->enabled = true;
    Usa->Play("Scene-Close");
    Destroy(gameObject());
}

void StartAnim::Describe(hh::KindBuilder<StartAnim>& k) {
    k.field("target", &StartAnim::target).field("Player", &StartAnim::Player).field("Usa", &StartAnim::Usa);
}

// --- Final --------------------------------------------------------------------------------------

void Final::OnTriggerEnter(hh::Collider& other) {
    if (!LookAt::IsPlayer(other)) return;
    Skip->SetActive(true);
    Destroy(gameObject());
}

void Final::Describe(hh::KindBuilder<Final>& k) { k.field("Skip", &Final::Skip); }

}  // namespace house
