/*
 * Turns what the main camera looks at into a prompt shown or hidden. Standard and KeepOnMiss deal
 * with non-player colliders first, then cast and read the tag back from the caller's `vision`
 * record, so HitTag and HitIs describe the last cast made with that same record.
 */
#include "game/core/look_at.h"

#include "platform/core/camera.h"

namespace house::LookAt {

bool IsPlayer(const hh::Collider& c) { return c.gameObject()->CompareTag("Player"); }

bool Cast(hh::RaycastHit& vision, float length) {
    hh::Camera* cam = hh::Camera::main();
    if (!cam) {
        // Clearing the record keeps HitTag from reporting an object left over from an earlier
        // cast.
        vision = {};
        return false;
    }
    return hh::Physics::Raycast(cam->position(), cam->forward(), vision, length);
}

const std::string* HitTag(const hh::RaycastHit& vision) {
    hh::GameObject* o = vision.gameObject();
    // Points at the object's own tag string, so it must not outlive the object.
    return o ? &o->tag : nullptr;
}

bool HitIs(const hh::RaycastHit& vision, std::string_view tag) {
    const std::string* t = HitTag(vision);
    return t && *t == tag;
}

void Show(hh::GameObject* prompt) { prompt->SetActive(true); }
void Hide(hh::GameObject* prompt) { prompt->SetActive(false); }
void SetShown(hh::GameObject* prompt, bool shown) { prompt->SetActive(shown); }

void Standard(const hh::Collider& other, hh::RaycastHit& vision, hh::GameObject* prompt, std::string_view tag,
              float length) {
    if (!IsPlayer(other)) return;
    if (Cast(vision, length)) SetShown(prompt, HitIs(vision, tag));
    else Hide(prompt);
}

void KeepOnMiss(const hh::Collider& other, hh::RaycastHit& vision, hh::GameObject* prompt, std::string_view tag) {
    if (!IsPlayer(other)) {
        Hide(prompt);
        return;
    }
    if (Cast(vision, kShort)) SetShown(prompt, HitIs(vision, tag));
}

}  // namespace house::LookAt
