// The character controller's collide-and-slide, on convex sweeps of its capsule through the
// Bullet world. Our own sweeps instead of btKinematicCharacterController: no ghost object, no pair
// cache and no state kept between moves, so a move depends only on the scene as it stands.
#include <algorithm>
#include <cmath>

#include "platform/physics/world.h"

namespace hh {

namespace {

constexpr float kSkin = 0.01f;              // gap kept to what the capsule leans or stands on
constexpr float kPenetrationSlop = 0.001f;  // deeper than this is pushed out before moving
constexpr float kGroundProbe = 2 * kSkin + 0.005f;
constexpr float kMinMove = 1e-5f;
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;

// Solids other than the controller's own object; hits the capsule moves away from or along
// (it starts in contact with them) do not stop it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const GameObject* self;
    btVector3 direction;
    SweepCallback(const btVector3& from, const btVector3& to, const GameObject* s)
        : ClosestConvexResultCallback(from, to), self(s), direction((to - from).normalized()) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = kGroupSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* p = static_cast<const Proxy*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return p && p->object != self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The deepest penetration of the probe into a solid other than its own object.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const GameObject* self;
    const btCollisionObject* probe;
    btVector3 push{0, 0, 0};
    float depth = 0;
    PenetrationCallback(const GameObject* s, const btCollisionObject* p) : self(s), probe(p) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = kGroupSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        auto* p = static_cast<const Proxy*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return p && p->object != self;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d >= -kPenetrationSlop || -d <= depth) return 0;
        // The normal points from object B towards object A.
        depth = -d;
        push = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

// Rays below the controller: which faces hold it up.
struct FloorRayCallback : btCollisionWorld::ClosestRayResultCallback {
    const GameObject* self;
    FloorRayCallback(const btVector3& from, const btVector3& to, const GameObject* s)
        : ClosestRayResultCallback(from, to), self(s) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = kGroupSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        auto* p = static_cast<const Proxy*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        return p && p->object != self;
    }
};

struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal{};
    Vec3 point{};
};

// How a hit surface acts on the capsule.
struct Contact {
    bool ground = false;  // holds the capsule up
    Vec3 plane{};         // the plane the motion slides along
};

struct SlideResult {
    Vec3 position{};
    bool ground = false;  // met a floor, a walkable slope or the edge of a low ledge
};

Vec3 ClipToPlanes(Vec3 v, const Vec3* planes, int count) {
    for (int i = 0; i < count; ++i) {
        float d = Dot(v, planes[i]);
        if (d >= 0) continue;
        Vec3 clipped = v - planes[i] * d;
        for (int j = 0; j < count; ++j) {
            if (j == i || Dot(clipped, planes[j]) >= -1e-6f) continue;
            // Pressed into two planes at once: only their crease is left to move along.
            Vec3 crease = Cross(planes[i], planes[j]);
            float l = Length(crease);
            if (l < 1e-6f) return {};
            crease = crease / l;
            clipped = crease * Dot(v, crease);
            for (int k = 0; k < count; ++k)
                if (k != i && k != j && Dot(clipped, planes[k]) < -1e-6f) return {};
        }
        v = clipped;
    }
    return v;
}

class Mover {
public:
    Mover(btCollisionWorld& world, btCollisionObject& probe, const Proxy& proxy, float cosSlope, float stepOffset)
        : world_(world), probe_(probe), shape_(proxy.shape.get()), self_(proxy.object),
          radius_(proxy.dims.x), halfSegment_(proxy.dims.y), cosSlope_(cosSlope),
          stepOffset_(std::clamp(stepOffset, 0.0f, proxy.dims.x)) {}

    SweepHit Sweep(Vec3 from, Vec3 motion) const {
        if (Length(motion) < kMinMove) return {};
        btTransform a(btQuaternion::getIdentity(), ToBt(from));
        btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
        SweepCallback cb(a.getOrigin(), b.getOrigin(), self_);
        world_.convexSweepTest(shape_, a, b, cb, 0);
        if (!cb.hasHit()) return {};
        return {true, cb.m_closestHitFraction, Normalize(FromBt(cb.m_hitNormalWorld)), FromBt(cb.m_hitPointWorld)};
    }

    // A walkable face holds the capsule up; so does the edge of a ledge no taller than the step
    // offset whose top is walkable (the capsule's round bottom meets such edges at a slant and
    // rolls up onto them). Anything else steeper than the slope limit acts as an upright wall,
    // so pushing into it never lifts the capsule.
    Contact Classify(const SweepHit& h, Vec3 center) const {
        if (h.normal.y >= cosSlope_) return {true, h.normal};
        if (h.normal.y <= 0) return {false, h.normal};
        float bottom = center.y - halfSegment_ - radius_;
        Vec3 out{h.point.x - center.x, 0, h.point.z - center.z};
        if (h.point.y - bottom <= stepOffset_ + 1e-4f && Length(out) > 1e-4f) {
            Vec3 from = h.point + Normalize(out) * 0.02f + Vec3{0, 0.05f, 0};
            btVector3 a = ToBt(from), b = ToBt(from - Vec3{0, 0.1f, 0});
            FloorRayCallback ray(a, b, self_);
            world_.rayTest(a, b, ray);
            if (ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= cosSlope_) return {true, h.normal};
        }
        return {false, Normalize(Vec3{h.normal.x, 0, h.normal.z})};
    }

    // Moves out of solids the capsule starts inside (a teleport into a wall, a taller capsule
    // after crouching, a door closed onto the player).
    Vec3 Depenetrate(Vec3 pos) const {
        probe_.setCollisionShape(const_cast<btConvexShape*>(shape_));
        for (int i = 0; i < kMaxDepenetrations; ++i) {
            probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            PenetrationCallback cb(self_, &probe_);
            world_.contactTest(&probe_, cb);
            if (cb.depth <= 0) break;
            pos += Normalize(FromBt(cb.push)) * (cb.depth + kSkin * 0.5f);
        }
        return pos;
    }

    SlideResult Slide(Vec3 pos, Vec3 motion) const {
        SlideResult out;
        Vec3 planes[kMaxSlides];
        int planeCount = 0;
        Vec3 remaining = motion;
        for (int i = 0; i < kMaxSlides; ++i) {
            float len = Length(remaining);
            if (len < kMinMove) break;
            Vec3 dir = remaining / len;
            SweepHit h = Sweep(pos, remaining);
            if (!h.hit) {
                pos += remaining;
                break;
            }
            // Stop where the gap along the surface normal is kSkin.
            float facing = std::max(-Dot(dir, h.normal), 0.05f);
            float travel = std::max(0.0f, h.fraction * len - kSkin / facing);
            pos += dir * travel;
            Contact contact = Classify(h, pos);
            out.ground = out.ground || contact.ground;
            remaining = dir * (len - travel);
            bool known = false;
            for (int k = 0; k < planeCount; ++k) known = known || Dot(planes[k], contact.plane) > 0.999f;
            if (!known) planes[planeCount++] = contact.plane;
            remaining = ClipToPlanes(remaining, planes, planeCount);
        }
        out.position = pos;
        return out;
    }

    bool OnGround(Vec3 pos) const {
        SweepHit h = Sweep(pos, {0, -kGroundProbe, 0});
        return h.hit && Classify(h, pos).ground;
    }

private:
    btCollisionWorld& world_;
    btCollisionObject& probe_;
    const btConvexShape* shape_;
    const GameObject* self_;
    float radius_, halfSegment_;
    float cosSlope_;
    float stepOffset_;
};

}  // namespace

void PhysicsSystem::Impl::MoveCharacter(CharacterController& cc, Vec3 displacement) {
    GameObject* o = cc.gameObject();
    PrepareQuery();
    Proxy* p = Find(&cc);
    if (!p || !p->inWorld) {
        // Not in the world (no valid shape): nothing to collide with.
        o->SetPosition(o->position() + displacement);
        cc.lastMotion_ = displacement;
        cc.grounded_ = false;
        return;
    }
    float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
    Mover mover(world, probe, *p, cosSlope, cc.stepOffset);

    Vec3 start = p->worldCenter;
    Vec3 pos = mover.Depenetrate(start);
    SlideResult result = mover.Slide(pos, displacement);
    bool grounded = result.ground || (displacement.y <= 0 && mover.OnGround(result.position));

    Vec3 delta = result.position - start;
    if (Dot(delta, delta) > 0) o->SetPosition(o->position() + delta);
    cc.lastMotion_ = delta;
    cc.grounded_ = grounded;
    Refresh(*p);
}

}  // namespace hh
