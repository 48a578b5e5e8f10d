// The look-at test every interactive object runs while the player stands in its volume.
//
// Each physics step the object's stay reaction casts one ray from the main camera along its
// forward axis and shows its prompt only while the ray's first hit carries the expected tag:
//
//   void LockBedroom::OnTriggerStay(hh::Collider& other) {
//       LookAt::Standard(other, vision, Button, "Door", LookAt::kShort);
//   }
//   void LockBedroom::OnTriggerExit() { LookAt::Hide(Button); }
//
// Objects with several tags (drawers, levers, the bath...) call Cast() and HitTag() and pick
// their prompts themselves. A destroyed prompt is never touched: Show/Hide ignore dead objects.
#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace house::LookAt {

inline constexpr float kShort = 2;         // every object but the two below
inline constexpr float kScrewdriver = 4;   // the screwdriver lies out of easy reach
inline constexpr float kUnlimited = hh::Physics::kUnlimited;  // the grave and the attic stairs

// Whether the collider's object is the player (tagged "Player").
bool IsPlayer(const hh::Collider& c);

// Casts the look-at ray of `length` units, recording the first hit in `vision`; true on a hit.
bool Cast(hh::RaycastHit& vision, float length);
// The tag of the object the last cast hit; nullptr when it hit nothing.
const std::string* HitTag(const hh::RaycastHit& vision);
// Whether the last cast hit an object tagged exactly `tag`.
bool HitIs(const hh::RaycastHit& vision, std::string_view tag);

void Show(hh::GameObject* prompt);
void Hide(hh::GameObject* prompt);
void SetShown(hh::GameObject* prompt, bool shown);

// Standard form: non-player colliders change nothing; a hit shows the prompt when the hit
// object is tagged `tag` and hides it otherwise; a miss hides it.
void Standard(const hh::Collider& other, hh::RaycastHit& vision, hh::GameObject* prompt, std::string_view tag,
              float length = kShort);
// Keep-on-miss form (doors, the book, the microwave): a non-player collider hides the prompt;
// a hit decides as in the standard form; a miss leaves the prompt as it is.
void KeepOnMiss(const hh::Collider& other, hh::RaycastHit& vision, hh::GameObject* prompt, std::string_view tag);

}  // namespace house::LookAt
