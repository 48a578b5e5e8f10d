// Colliders, rigid bodies and the character controller: the physics components.
//
// A collider gives its object a shape for rays, for the character controller to walk against, and
// (with isTrigger) a volume whose enter / stay / exit reactions go to every component on the object:
//
//   auto* volume = door->AddComponent<hh::BoxCollider>();
//   volume->size = {2, 2, 2};
//   volume->isTrigger = true;       // DoorLock::OnTriggerStay(other) now runs while a body is inside
//
// Shapes follow the object's world transform (position, rotation, lossy scale) and `center`, a
// local offset. Trigger volumes report only bodies: a CharacterController, or any collider on an
// object that also carries a Rigidbody. Nothing is simulated; bodies move because code moves them.
// The PhysicsSystem (physics.h) picks up every change of fields, transforms and activity by itself.
#pragma once

#include "platform/core/registry.h"

namespace hh {

class PhysicsSystem;

// The shape a collider stands for; fixed by its kind.
enum class ColliderShape { None, Box, Sphere, Capsule };

// The base of every collider kind. A plain "Collider" has no shape and takes no part in physics;
// scene files reference any concrete collider through it ("Player#Collider").
class Collider : public Component {
public:
    HH_KIND(Collider)

    bool isTrigger = false;  // a volume that reports bodies instead of a solid
    Vec3 center{};           // shape centre in the object's local space, units before scaling

    Collider() = default;

    ColliderShape shape() const { return shape_; }

    static void Describe(KindBuilder<Collider>& k);

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

private:
    ColliderShape shape_ = ColliderShape::None;
};

// An oriented box.
class BoxCollider : public Collider {
public:
    HH_KIND(BoxCollider)
    BoxCollider() : Collider(ColliderShape::Box) {}

    Vec3 size{1, 1, 1};  // full edge lengths in local units

    static void Describe(KindBuilder<BoxCollider>& k);
};

// A sphere; its radius scales with the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
public:
    HH_KIND(SphereCollider)
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    float radius = 0.5f;  // local units

    static void Describe(KindBuilder<SphereCollider>& k);
};

// A capsule along the object's local Y axis. `height` is the whole length, caps included; a
// height below two radii makes a sphere. Radius scales with the larger of X and Z scale.
class CapsuleCollider : public Collider {
public:
    HH_KIND(CapsuleCollider)
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    float radius = 0.5f;  // local units
    float height = 2;     // local units, end to end

    static void Describe(KindBuilder<CapsuleCollider>& k);
};

// Makes the colliders on its object count as a body for trigger volumes. Bodies are always
// kinematic: they move where code (or an animation) puts them; nothing falls or spins.
class Rigidbody : public Component {
public:
    HH_KIND(Rigidbody)

    bool isKinematic = true;      // false is accepted and logged once; the body stays kinematic
    bool freezeRotation = false;  // kept for scene data; no simulation ever turns a body

    static void Describe(KindBuilder<Rigidbody>& k);
};

// An upright capsule (world +Y, whatever the object's rotation) that moves by collide-and-slide
// against every solid (non-trigger) collider except those on its own object. It is a body for
// trigger volumes. The object's transform stays the truth: setting its position teleports it.
// It is always solid: the inherited isTrigger is ignored.
//
//   controller->Move(velocity * hh::Time::deltaTime());   // the caller adds gravity
//   if (controller->isGrounded()) ...
class CharacterController : public Collider {
public:
    HH_KIND(CharacterController)
    CharacterController() : Collider(ColliderShape::Capsule) {}

    float height = 2;           // local units, end to end; may change at run time (crouch)
    float radius = 0.5f;        // local units
    float stepOffset = 0.3f;    // tallest ledge (stair) walked onto, world units; at most the radius
    float slopeLimit = 45;      // steepest floor that still counts as ground, degrees

    // Moves the object by `displacement` (world units) at once, sliding along what it meets.
    // Does nothing while the controller is disabled or its object inactive or dead.
    void Move(Vec3 displacement);
    // Whether the last Move ended standing on ground no steeper than slopeLimit.
    bool isGrounded() const { return grounded_; }
    // The displacement the last Move really made (world units).
    Vec3 lastMotion() const { return lastMotion_; }

    static void Describe(KindBuilder<CharacterController>& k);

private:
    friend class PhysicsSystem;
    bool grounded_ = false;
    Vec3 lastMotion_{};
};

}  // namespace hh
