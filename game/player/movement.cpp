#include "game/player/movement.h"

namespace house {

namespace {
constexpr float kBurstSpeed = 6;      // run speed during a burst
constexpr float kBurstSeconds = 1;    // game time
constexpr float kNormalSpeed = 3;     // run speed standing, and after every burst
constexpr float kCrouchSpeed = 2;     // run speed crouched
constexpr float kStandHeight = 1.8f;  // controller height standing
constexpr float kCrouchHeight = 0.4f; // controller height crouched
constexpr float kCrouchDrop = 0.5f;   // how much the local y scale shrinks when crouched
}  // namespace

// --- Run ----------------------------------------------------------------------------------------

void Run::Start() { isRunning = false; }

void Run::OnButtonPress() {
    if (isRunning) return;
    StartCoroutine(Counter());
}

hh::Routine Run::Counter() {
    isRunning = true;
    Player->runSpeed = kBurstSpeed;
    co_await hh::WaitForSeconds(kBurstSeconds);
    // Back to the standing speed even when crouched: the two actions do not arbitrate.
    Player->runSpeed = kNormalSpeed;
    isRunning = false;
}

void Run::Describe(hh::KindBuilder<Run>& k) {
    k.field("Player", &Run::Player)
        .state("isRunning", &Run::isRunning)
        .handler("OnButtonPress", &Run::OnButtonPress)
        .routine("Counter");
}

// --- Crouch -------------------------------------------------------------------------------------

void Crouch::Start() { isTrue = false; }

void Crouch::OnButtonPress() {
    hh::GameObject* body = Player->gameObject();
    hh::Vec3 scale = body->localScale();
    auto* controller = body->GetComponent<hh::FirstPersonController>();
    if (!isTrue) {
        Player->height = kCrouchHeight;
        body->SetLocalScale({scale.x, scale.y - kCrouchDrop, scale.z});
        if (controller) controller->runSpeed = kCrouchSpeed;
        isTrue = true;
    } else {
        Player->height = kStandHeight;
        body->SetLocalScale({scale.x, scale.y + kCrouchDrop, scale.z});
        if (controller) controller->runSpeed = kNormalSpeed;
        isTrue = false;
    }
}

void Crouch::Describe(hh::KindBuilder<Crouch>& k) {
    k.field("Player", &Crouch::Player).state("isTrue", &Crouch::isTrue).handler("OnButtonPress", &Crouch::OnButtonPress);
}

// --- TouchScript --------------------------------------------------------------------------------

void TouchScript::Update() {
    // Every frame, pressed or not: a lifted finger gives (0, 0) and the view stops at once.
    // Looked up again only when the one found last is gone: a component stays in its object's
    // list until the object goes, so the pointer is always safe to ask.
    if (!controller_ || !controller_->isAliveComponent())
        controller_ = gameObject()->GetComponent<hh::FirstPersonController>();
    if (!controller_) return;
    controller_->lookInput = TouchField->dragDelta();
}

void TouchScript::Describe(hh::KindBuilder<TouchScript>& k) { k.field("TouchField", &TouchScript::TouchField); }

}  // namespace house
