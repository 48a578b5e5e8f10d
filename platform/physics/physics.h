// Physics: ray casts, trigger reactions and the character controller, on Bullet.
//
//   runtime.AddSystem(std::make_unique<hh::PhysicsSystem>());
//   hh::RegisterPhysicsKinds(hh::Registry::Global());       // scene files may now name colliders
//
//   hh::RaycastHit hit;
//   if (hh::Physics::Raycast(camera->position(), camera->forward(), hit, 2) &&
//       hit.gameObject()->CompareTag("Door")) ...
//
// Each fixed step the system mirrors the scene's live, active, enabled colliders into a Bullet
// collision world (only what changed is touched), finds which bodies overlap which trigger volumes
// with an exact shape test, and calls every component on the volume's object (disabled ones too,
// as `enabled` only stops Update), volumes in scene order, bodies in scene order within each:
//   1. for every overlapping pair: OnTriggerEnter(body) on the step the shapes first overlap,
//      then OnTriggerStay(body) — every step, the entry step too;
//   2. then, for every pair that stopped overlapping: OnTriggerExit(), then OnTriggerExitBy(body).
// Only bodies are reported: a volume never reports a static collider or another static volume,
// even when the volume itself sits on a Rigidbody. A pair whose volume or body collider went
// inactive, dead or disabled is dropped silently; when it comes back while still overlapping, it
// enters again. Overlaps are sampled once per step, before the reactions run.
//
// Rays and Move() see the scene as it is when they run: every change made since the last step is
// picked up first. The one exception, for speed: during the trigger reactions of a step, a collider
// that had not moved for a second and is moved (or enabled, or disabled) by one reaction is seen by
// rays of later reactions of that step only from the next step on. Additions, removals, activation
// changes and colliders already on the move, like the player's, are always seen at once.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/physics/colliders.h"

class btCollisionWorld;

namespace hh {

// The result of one ray cast.
struct RaycastHit {
    Collider* collider = nullptr;  // the first collider the ray met; nullptr for no hit
    Vec3 point{};                  // where the ray met it, world space
    Vec3 normal{};                 // surface normal there, unit length
    float distance = 0;            // from the ray origin to `point`, world units

    // The hit collider's object; nullptr for no hit.
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

template <>
struct IsHitRecord<RaycastHit> : std::true_type {};

namespace Physics {

// A ray length meaning "no limit": the ray reaches past every collider of the scene.
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Casts a ray in the running runtime's physics. The first solid collider along the ray wins;
// trigger volumes, inactive or dead objects and the collider the origin lies inside (the player's
// own capsule) never stop it. `direction` need not be unit length. Returns false and clears `hit`
// when nothing is met, the direction is zero, an input is not finite or there is no PhysicsSystem.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited);

}  // namespace Physics

// What the system holds right now, for tests and tools.
struct PhysicsStats {
    int colliders = 0;        // colliders on live, active objects
    int inWorld = 0;          // of those, the enabled ones with a valid shape
    int triggers = 0;         // trigger volumes in the world
    int bodies = 0;           // body colliders in the world
    int overlaps = 0;         // trigger/body pairs overlapping at the last step
    std::uint64_t rebuilds = 0;   // scans of the scene's structure since the scene loaded
    std::uint64_t placements = 0; // shape or transform updates pushed to Bullet since then
};

class PhysicsSystem : public RuntimeSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    // Syncs the world, then runs the trigger reactions of this step.
    void PhysicsStep(float dt) override;

    // Physics::Raycast on this system's world.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Physics::kUnlimited);
    // CharacterController::Move on this system's world.
    void MoveCharacter(CharacterController& controller, Vec3 displacement);

    PhysicsStats stats() const;
    // The Bullet world behind this system, synced to the scene as of the last query or step.
    // For benchmarks and diagnostics; do not add or remove objects.
    btCollisionWorld* bulletWorld();

    // The PhysicsSystem of the running runtime; nullptr when there is none.
    static PhysicsSystem* Current();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider, Rigidbody and
// CharacterController.
void RegisterPhysicsKinds(Registry& registry);

}  // namespace hh
