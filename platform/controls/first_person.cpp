#include "platform/controls/first_person.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/io/log.h"
#include "platform/physics/colliders.h"

namespace hh {

namespace {

// Angles as stored may be anywhere; pitch arithmetic wants (-180, 180].
float SignedDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180) deg -= 360;
    if (deg <= -180) deg += 360;
    return deg;
}

float WrapDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360 : deg;
}

// Keys add to the axes here, so every input source (window, script, touch) gets them. They are
// read by position: the player's chosen keys, W A S D unless changed, and the arrows.
float KeyAxis(Action positive, Action negative) {
    const InputState& in = Input::State();
    float v = 0;
    if (in.settings.Held(in, positive)) v += 1;
    if (in.settings.Held(in, negative)) v -= 1;
    return v;
}

// Degrees the body turns per pixel of captured mouse motion at sensitivity 1.
constexpr float kDegreesPerPixel = 0.15f;
// Pixels a full right stick counts for per second, so the pad and the mouse share one setting.
constexpr float kStickPixelsPerSecond = 900;

}  // namespace

void FirstPersonController::Describe(KindBuilder<FirstPersonController>& k) {
    k.field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("runSpeed", &FirstPersonController::runSpeed)
        .field("isWalking", &FirstPersonController::isWalking)
        .field("gravity", &FirstPersonController::gravity)
        .field("lookSensitivityX", &FirstPersonController::lookSensitivityX)
        .field("lookSensitivityY", &FirstPersonController::lookSensitivityY)
        .field("minPitch", &FirstPersonController::minPitch)
        .field("maxPitch", &FirstPersonController::maxPitch)
        .field("camera", &FirstPersonController::camera)
        .optional()
        .state("fallSpeed", &FirstPersonController::fallSpeed_);
}

void FirstPersonController::Start() {
    if (!camera) camera = FindCamera();
}

void FirstPersonController::Update() {
    if (!enabled || !(Time::deltaTime() > 0)) return;
    Look();
    Walk();
}

Camera* FirstPersonController::FindCamera() const {
    for (GameObject* child : gameObject()->children())
        if (auto* c = child->GetComponent<Camera>()) return c;
    return nullptr;
}

Vec2 FirstPersonController::DeskLookDegrees() const {
    const InputState& in = Input::State();
    // The right button's inspection camera has the mouse to itself while it is held.
    Vec2 pixels = in.GetMouseButton(1) ? Vec2{} : in.lookDelta;
    pixels = pixels + in.padLook * (kStickPixelsPerSecond * Time::deltaTime());
    float rate = kDegreesPerPixel * in.settings.mouseSensitivity;
    Vec2 deg{pixels.x * rate, pixels.y * rate * (in.settings.invertY ? -1.0f : 1.0f)};
    if (!std::isfinite(deg.x) || !std::isfinite(deg.y)) return {};
    return deg;
}

void FirstPersonController::Look() {
    Vec2 look{0, 0};
    if (std::isfinite(lookInput.x) && std::isfinite(lookInput.y))
        look = {lookInput.x * lookSensitivityX, lookInput.y * lookSensitivityY};
    look = look + DeskLookDegrees();
    GameObject* body = gameObject();
    if (look.x != 0) {
        Vec3 e = body->localEulerAngles();
        e.y = WrapDegrees(e.y + look.x);
        body->SetLocalEulerAngles(e);
    }
    Camera* cam = camera ? camera : FindCamera();
    if (look.y == 0 || !cam || !cam->isAliveComponent()) return;
    GameObject* head = cam->gameObject();
    Vec3 e = head->localEulerAngles();
    float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
    // Positive pitch looks down, so dragging up (positive y) lowers it.
    e.x = std::clamp(SignedDegrees(e.x) - look.y, lo, hi);
    head->SetLocalEulerAngles(e);
}

void FirstPersonController::Walk() {
    auto* controller = gameObject()->GetComponent<CharacterController>();
    if (!controller) {
        if (!warnedNoController_)
            Log::Warning(gameObject()->path() + ": FirstPersonController needs a CharacterController on the same object");
        warnedNoController_ = true;
        return;
    }
    const InputState& in = Input::State();
    float h = Input::GetAxis("Horizontal") + KeyAxis(Action::Right, Action::Left) + in.padMove.x;
    float v = Input::GetAxis("Vertical") + KeyAxis(Action::Forward, Action::Back) + in.padMove.y;
    if (!std::isfinite(h) || !std::isfinite(v)) h = v = 0;
    float len = std::sqrt(h * h + v * v);
    if (len > 1) {
        h /= len;
        v /= len;
    }

    float dt = Time::deltaTime();
    float speed = isWalking ? walkSpeed : runSpeed;
    Vec3 forward = gameObject()->forward();
    forward.y = 0;
    forward = Length(forward) > 1e-4f ? Normalize(forward) : Vec3{0, 0, 1};
    Vec3 right{forward.z, 0, -forward.x};

    Scene* scene = gameObject()->scene();
    if (h == 0 && v == 0 && resting_ && scene && restingScene_ == scene->serial() &&
        restingEpoch_ == scene->transformEpoch() && restingStructure_ == scene->structureVersion() &&
        controller->enabled)
        return;

    Vec3 motion = (right * h + forward * v) * (speed * dt);
    // The fall over this frame at the mean of its speeds at the frame's start and end: exact for
    // a steady pull, so a fall from a height takes as long at 20 frames a second as at 240 (the
    // speed at the end alone made slow frames fall further).
    const float speedBefore = fallSpeed_;
    fallSpeed_ += gravity * dt;
    motion.y = -0.5f * (speedBefore + fallSpeed_) * dt;
    Vec3 before = gameObject()->position();
    controller->Move(motion);
    // Standing on ground ends the fall; the next frame's pull starts from zero again.
    if (controller->isGrounded() && fallSpeed_ > 0) fallSpeed_ = 0;
    resting_ = scene && h == 0 && v == 0 && controller->isGrounded() &&
               Length(gameObject()->position() - before) < 1e-6f;
    if (resting_) {
        restingScene_ = scene->serial();
        restingEpoch_ = scene->transformEpoch();
        restingStructure_ = scene->structureVersion();
    }
}

void RegisterControlKinds(Registry& registry) {
    registry.Add<FirstPersonController>(
        "platform/controls",
        "Moves the player by the movement axes at its walk or run speed and turns body and camera by the look input.");
}

}  // namespace hh
