#include "game/player/look_camera.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/colliders.h"

namespace house {

namespace {
constexpr int kLookButton = 1;            // the right mouse button
constexpr float kPitchLimit = 89.5f;      // degrees up or down; short of straight to keep yaw meaningful
constexpr hh::Vec3 kOverview{0, 3500, 0}; // in the parent's space
}  // namespace

void LookCamera::Start() {
    if (auto* body = gameObject()->GetComponent<hh::Rigidbody>()) body->freezeRotation = true;
}

void LookCamera::Update() {
    hh::GameObject* self = gameObject();
    if (hh::Input::GetMouseButton(kLookButton)) {
        float yaw = self->localEulerAngles().y + hh::Input::GetAxis("Mouse X") * mouseSensitivityX;
        // Clamping the sum itself (not only what is shown) leaves no backlash at the limit.
        rotY = std::clamp(rotY + hh::Input::GetAxis("Mouse Y") * mouseSensitivityY, -kPitchLimit, kPitchLimit);
        // Euler pitch is positive looking down, so mouse up (rotY up) tilts the view up.
        self->SetLocalEulerAngles({-rotY, yaw, 0});
    }
    // A player who jumps up there by accident sees only black, so the key is a developer's.
    if (hh::Input::GetKey("u") && hh::Runtime::current()->developerAids()) self->SetLocalPosition(kOverview);
}

void LookCamera::Describe(hh::KindBuilder<LookCamera>& k) {
    k.field("speedNormal", &LookCamera::speedNormal)
        .field("speedFast", &LookCamera::speedFast)
        .field("mouseSensitivityX", &LookCamera::mouseSensitivityX)
        .field("mouseSensitivityY", &LookCamera::mouseSensitivityY)
        .state("rotY", &LookCamera::rotY);
}

}  // namespace house
