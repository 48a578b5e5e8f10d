#include "game/player/layout.h"

#include "game/core/look_at.h"
#include "platform/controls/touch.h"
#include "platform/io/prefs.h"

namespace house {

namespace {
constexpr const char* kSideKey = "Side";      // x of the control, HUD pixels from the left
constexpr const char* kUpDownKey = "UpDown";  // y of the control, HUD pixels from the bottom
constexpr float kDefaultSide = 408;
constexpr float kDefaultUpDown = 330;
constexpr float kNudgePixels = 10;

hh::Vec3 StoredPlace() {
    hh::Prefs& prefs = hh::PrefsStore();
    return {prefs.GetFloat(kSideKey, kDefaultSide), prefs.GetFloat(kUpDownKey, kDefaultUpDown), 0};
}

constexpr hh::Vec3 kDefaultPlace{kDefaultSide, kDefaultUpDown, 0};
}  // namespace

void ButtonMove::Place(hh::Vec3 p) {
    Move->SetPosition(p);
    MoveInGame->SetPosition(p);
}

void ButtonMove::Start() {
    Place(StoredPlace());
    StartCoroutine(Counter());
}

hh::Routine ButtonMove::Counter() {
    // Every joystick records its own position as the resting position when it starts; waiting
    // a frame lets the stored layout have the last word.
    co_await hh::WaitForSeconds(0);
    hh::Joystick::restingPosition = StoredPlace();
}

void ButtonMove::Update() {
    // Only the resting position: the stored layout and the drawn control stay where they are.
    if (hh::Input::GetKey("e")) hh::Joystick::restingPosition = kDefaultPlace;
}

void ButtonMove::Nudge(hh::Vec2 step) {
    hh::Vec3 d{step.x, step.y, 0};
    Place(StoredPlace() + d);
    hh::Joystick::restingPosition = StoredPlace() + d;
    // Only the coordinate that moved is written, so a nudge never stores the other one.
    hh::Prefs& prefs = hh::PrefsStore();
    if (step.y != 0) prefs.SetFloat(kUpDownKey, hh::Joystick::restingPosition.y);
    else prefs.SetFloat(kSideKey, hh::Joystick::restingPosition.x);
}

void ButtonMove::OnButtonPressUp() { Nudge({0, kNudgePixels}); }
void ButtonMove::OnButtonPressDown() { Nudge({0, -kNudgePixels}); }
void ButtonMove::OnButtonPressLeft() { Nudge({-kNudgePixels, 0}); }
void ButtonMove::OnButtonPressRight() { Nudge({kNudgePixels, 0}); }

void ButtonMove::OnButtonPressReset() {
    hh::Prefs& prefs = hh::PrefsStore();
    prefs.SetFloat(kUpDownKey, kDefaultUpDown);
    prefs.SetFloat(kSideKey, kDefaultSide);
    hh::Joystick::restingPosition = StoredPlace();
    Place(kDefaultPlace);
}

void ButtonMove::Describe(hh::KindBuilder<ButtonMove>& k) {
    k.field("Move", &ButtonMove::Move)
        .field("MoveInGame", &ButtonMove::MoveInGame)
        .handler("OnButtonPressUp", &ButtonMove::OnButtonPressUp)
        .handler("OnButtonPressDown", &ButtonMove::OnButtonPressDown)
        .handler("OnButtonPressLeft", &ButtonMove::OnButtonPressLeft)
        .handler("OnButtonPressRight", &ButtonMove::OnButtonPressRight)
        .handler("OnButtonPressReset", &ButtonMove::OnButtonPressReset)
        .routine("Counter");
}

// --- ButtonBlocker ------------------------------------------------------------------------------

void ButtonBlocker::OnTriggerEnter(hh::Collider& other) {
    if (LookAt::IsPlayer(other)) buton->interactable = false;
}

void ButtonBlocker::OnTriggerExit() {
    // Any collider leaving unblocks, even with the player still inside.
    buton->interactable = true;
}

void ButtonBlocker::Describe(hh::KindBuilder<ButtonBlocker>& k) { k.field("buton", &ButtonBlocker::buton); }

}  // namespace house
