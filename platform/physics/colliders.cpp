/*
 * Describes the physics components' settable fields to the kind registry and moves the character
 * controller. The concrete collider kinds pass through one shared helper for their common fields,
 * then add their own dimensions. Movement is handed to the current PhysicsSystem when there is
 * one; otherwise the object's position is changed directly.
 */
#include "platform/physics/colliders.h"

#include <cmath>

#include "platform/physics/physics.h"

namespace hh {

namespace {

// The fields every collider kind shares, registered on the concrete kind so scene files can set them.
template <class T>
void DescribeColliderBase(KindBuilder<T>& k, bool withTrigger) {
    // &Collider::isTrigger has type bool Collider::*, so the cast turns it into a member pointer
    // of T, the kind the builder describes.
    if (withTrigger) k.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    k.field("center", static_cast<Vec3 T::*>(&Collider::center));
    // Ties the concrete kind to the base name, so a reference such as "Player#Collider" can match
    // it.
    k.satisfies(Collider::kKindName);
}

// One NaN or infinite component rejects the whole vector.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Collider::Describe(KindBuilder<Collider>& k) {
    k.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

void BoxCollider::Describe(KindBuilder<BoxCollider>& k) {
    DescribeColliderBase(k, true);
    k.field("size", &BoxCollider::size);
}

void SphereCollider::Describe(KindBuilder<SphereCollider>& k) {
    DescribeColliderBase(k, true);
    k.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(KindBuilder<CapsuleCollider>& k) {
    DescribeColliderBase(k, true);
    k.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

void Rigidbody::Describe(KindBuilder<Rigidbody>& k) {
    // Rigidbody derives from Component, not Collider, so the shared collider fields don't apply.
    k.field("isKinematic", &Rigidbody::isKinematic).field("freezeRotation", &Rigidbody::freezeRotation);
}

void CharacterController::Describe(KindBuilder<CharacterController>& k) {
    // False keeps isTrigger out of this kind's fields, since a controller is always solid.
    DescribeColliderBase(k, false);
    k.field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .state("grounded", &CharacterController::grounded_);
}

void CharacterController::Move(Vec3 displacement) {
    GameObject* o = gameObject();
    // The order matters: o is dereferenced only once the component is known to be alive. An early
    // return leaves grounded_ and lastMotion_ as the previous move set them.
    if (!enabled || !isAliveComponent() || !o->activeInHierarchy()) return;
    // A NaN added to the position would stay there through every later move.
    if (!Finite(displacement)) return;
    if (PhysicsSystem* physics = PhysicsSystem::Current()) {
        physics->MoveCharacter(*this, displacement);
        return;
    }
    // No physics in this runtime: nothing to collide with.
    o->SetPosition(o->position() + displacement);
    // Nothing can block the move, so all of it counts as made: from y = 3, a displacement of {0,
    // -1, 0} ends at y = 2 with lastMotion_ {0, -1, 0} and no ground found.
    lastMotion_ = displacement;
    grounded_ = false;
}

void RegisterPhysicsKinds(Registry& registry) {
    registry.Add<Collider>("platform/physics",
                           "The base of every collider; it has no shape itself, and scene files name any concrete "
                           "collider through it (\"Player#Collider\").");
    registry.Add<BoxCollider>("platform/physics",
                              "A box-shaped collider; solid, or with isTrigger a trigger volume that reports bodies "
                              "entering, staying and leaving.");
    registry.Add<SphereCollider>("platform/physics", "A sphere-shaped collider, solid or a trigger volume.");
    registry.Add<CapsuleCollider>("platform/physics", "A capsule-shaped collider, solid or a trigger volume.");
    registry.Add<Rigidbody>("platform/physics",
                            "Makes its object's collider a body, which trigger volumes report (a collider without one "
                            "is static and never reported).");
    registry.Add<CharacterController>("platform/physics",
                                      "The player's capsule: moves and slides along solid colliders, with a height the "
                                      "crouch changes.");
}

}  // namespace hh
