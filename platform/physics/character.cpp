// The character controller's collide-and-slide, on convex sweeps of its capsule through the
// Bullet world. Our own sweeps instead of btKinematicCharacterController: no ghost object, no pair
// cache and no state kept between moves, so a move depends only on the scene as it stands.
//
// A move along the ground goes in three parts: up by the step offset, across, and down again by
// what it went up plus the step offset. Its distances are fixed ones, never a share of this move's
// length: the game moves the player once a frame, so at 240 frames a second one move is a few
// millimetres, and a probe that scales with it would find a stair's top or a slope's foot at 20
// frames a second and miss them at 240. Moving across at step height also keeps the capsule off
// the seams where two floor boxes meet at the same height; there a capsule pressed onto the floor
// caught the far box's edge and stood still for good.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/physics/world.h"

namespace hh {

namespace {

constexpr float kSkin = 0.01f;              // gap kept to what the capsule leans or stands on
constexpr float kPenetrationSlop = 0.001f;  // deeper than this is pushed out before moving
constexpr float kGroundProbe = 2 * kSkin + 0.005f;
constexpr float kMinMove = 1e-5f;
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;
// Added around what a move's queries covered before a change elsewhere is called out of its
// reach. A solid changes a query's result only by coming within a millimetre of what the query
// covers (the margins the broadphase adds around its tree leaves change which solids are looked
// at, never what they give), so a centimetre is ample; more would forget the player's standing
// move each time a door swings past.
constexpr float kReachPad = 0.01f;
// A sweep reports a hit once the capsule comes within a millimetre of a solid (the collision
// library's tolerance): a solid that stays farther than this from everywhere the capsule goes
// cannot stop it, so the costly exact test is left out for it and every result stays what it
// was. A push-out needs a penetration deeper than kPenetrationSlop, and no penetration is deeper
// than the overlap along any one axis, so there a small overlap is clear enough (a capsule put
// down on the floor stands exactly touching it).
constexpr float kSweepClearance = 0.002f;
constexpr float kPushClearance = -0.5f * kPenetrationSlop;

// The capsule upright at `from` (core segment of half length `halfSegment`, radius `radius`),
// moved by `motion`.
struct SweptCapsule {
    btVector3 from, motion;
    float halfSegment, radius;
};

// Whether some axis separates the swept capsule from the solid by more than `gap` (a negative
// gap: overlaps them by less than that): true only when that is so, while a false answer only
// means the exact test has to decide. The axes are the world's, the solid's own, the face the
// capsule's core sweeps and the crossings of the solid's edges with the motion; spheres and
// capsules are tested as their bounding boxes.
bool SurelyApart(const SweptCapsule& c, const btCollisionObject& solid, float gap) {
    const btCollisionShape* shape = solid.getCollisionShape();
    btVector3 half;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(); break;
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            half.setValue(r, r, r);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            float r = capsule->getRadius();
            half.setValue(r, r, r);
            half[capsule->getUpAxis()] += capsule->getHalfHeight();
            break;
        }
        default: return false;
    }
    const btTransform& xf = solid.getWorldTransform();
    const btMatrix3x3& basis = xf.getBasis();
    const btVector3 axes[3] = {basis.getColumn(0), basis.getColumn(1), basis.getColumn(2)};
    auto separates = [&](btVector3 a) {
        float l2 = a.length2();
        if (l2 < 1e-12f) return false;
        a /= std::sqrt(l2);
        float from = a.dot(c.from), along = a.dot(c.motion);
        float reach = c.halfSegment * std::fabs(a.y()) + c.radius;
        float lo = from - reach + std::min(along, 0.0f), hi = from + reach + std::max(along, 0.0f);
        float mid = a.dot(xf.getOrigin());
        float extent = half.x() * std::fabs(a.dot(axes[0])) + half.y() * std::fabs(a.dot(axes[1])) +
                       half.z() * std::fabs(a.dot(axes[2]));
        return mid - extent > hi + gap || mid + extent < lo - gap;
    };
    const btVector3 up(0, 1, 0);
    if (separates({1, 0, 0}) || separates(up) || separates({0, 0, 1})) return true;
    for (const btVector3& u : axes)
        if (separates(u) || separates(u.cross(c.motion))) return true;
    return separates(up.cross(c.motion));
}

// Solids other than the controller's own object, of those the sweep can reach; hits the capsule
// moves away from or along (it starts in contact with them) do not stop it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const GameObject* self;
    btVector3 direction;
    SweptCapsule capsule;
    SweepCallback(const btVector3& from, const btVector3& to, const GameObject* s, float halfSegment, float radius)
        : ClosestConvexResultCallback(from, to), self(s), direction((to - from).normalized()),
          capsule{from, to - from, halfSegment, radius} {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = kGroupSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* p = static_cast<const Proxy*>(o->getUserPointer());
        return p && p->object != self && !SurelyApart(capsule, *o, kSweepClearance);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The deepest penetration of the probe into a solid other than its own object (of those it may
// be in).
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const GameObject* self;
    const btCollisionObject* probe;
    SweptCapsule capsule;  // standing still
    btVector3 push{0, 0, 0};
    float depth = 0;
    PenetrationCallback(const GameObject* s, const btCollisionObject* p, const SweptCapsule& c)
        : self(s), probe(p), capsule(c) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = kGroupSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* p = static_cast<const Proxy*>(o->getUserPointer());
        return p && p->object != self && !SurelyApart(capsule, *o, kPushClearance);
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

// Bit for bit, so that even the sign of a zero must match for a move to be replayed. (memcpy, not
// std::bit_cast: the browser build's standard library has no bit_cast.)
bool Same(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
bool Same(Vec3 a, Vec3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

class Mover {
public:
    Mover(btCollisionWorld& world, btCollisionObject& probe, const Proxy& proxy, float cosSlope, float stepOffset)
        : world_(world), probe_(probe), shape_(proxy.shape.get()), self_(proxy.object),
          radius_(proxy.dims.x), halfSegment_(proxy.dims.y), cosSlope_(cosSlope),
          stepOffset_(std::clamp(stepOffset, 0.0f, proxy.dims.x)),
          halfExtents_(proxy.dims.x, proxy.dims.y + proxy.dims.x, proxy.dims.x) {
        // The box the world's sweep gives the capsule, unturned and at rest, about its centre.
        const btVector3 still(0, 0, 0);
        shape_->calculateTemporalAabb(btTransform::getIdentity(), still, still, 1, castMin_, castMax_);
    }

    // Finds the solids a move of `length` from `center` may look at, once for the whole move:
    // a query inside the box they were found in then goes through them instead of walking the
    // broadphase tree. The box holds the lift and the step down, the ground probe and the way
    // across, which sliding may turn but never lengthen.
    void Gather(Vec3 center, float length) {
        struct Collect : btBroadphaseAabbCallback {
            std::vector<btCollisionObject*>* out;
            const GameObject* self;
            bool process(const btBroadphaseProxy* proxy) override {
                // The filter every query of the move applies.
                if (!(proxy->m_collisionFilterGroup & kGroupSolid) || !(proxy->m_collisionFilterMask & kGroupQuery))
                    return true;
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                auto* p = static_cast<const Proxy*>(o->getUserPointer());
                if (p && p->object != self) out->push_back(o);
                return true;
            }
        } collect;
        collect.out = &near_;
        collect.self = self_;
        const float reach = length + 2 * stepOffset_ + kGroundProbe + 0.05f;
        const btVector3 pad(reach, reach, reach);
        nearMin_ = ToBt(center) + castMin_ - pad;
        nearMax_ = ToBt(center) + castMax_ + pad;
        near_.clear();
        world_.getBroadphase()->aabbTest(nearMin_, nearMax_, collect);
        gathered_ = true;
    }

    // Around everything the queries so far looked at.
    btVector3 ReachMin() const { return reachMin_; }
    btVector3 ReachMax() const { return reachMax_; }

    SweepHit Sweep(Vec3 from, Vec3 motion) const {
        if (Length(motion) < kMinMove) return {};
        btTransform a(btQuaternion::getIdentity(), ToBt(from));
        btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
        ReachCapsule(a.getOrigin());
        ReachCapsule(b.getOrigin());
        SweepCallback cb(a.getOrigin(), b.getOrigin(), self_, halfSegment_, radius_);
        btVector3 lo = a.getOrigin(), hi = lo;
        lo.setMin(b.getOrigin());
        hi.setMax(b.getOrigin());
        if (Covers(lo + castMin_, hi + castMax_))
            SweepNear(a, b, cb);
        else
            world_.convexSweepTest(shape_, a, b, cb, 0);
        if (!cb.hasHit()) return {};
        return {true, cb.m_closestHitFraction, Normalize(FromBt(cb.m_hitNormalWorld)), FromBt(cb.m_hitPointWorld)};
    }

    // How the hit surface acts on a capsule centred at `center` whose foot was at `footY` when the
    // move began (the lift of a walk does not count towards what it may step onto).
    //
    // A walkable face holds the capsule up, whatever its height: a ramp is walked up by sliding
    // along it. An edge (a ledge, a stair's nose, the lip where a ramp meets a floor) holds it up
    // when its top is walkable and it stands no higher than the step offset above the foot; the
    // capsule's round bottom meets it at a slant and rolls up onto it. A face and an edge can have
    // the same contact normal, so the surface just beyond the contact tells them apart. Anything
    // else acts as an upright wall, so pushing into it never lifts the capsule.
    Contact Classify(const SweepHit& h, Vec3 center, float footY) const {
        if (h.normal.y <= 0) return {false, h.normal};
        Vec3 wall = Normalize(Vec3{h.normal.x, 0, h.normal.z});
        Vec3 out{h.point.x - center.x, 0, h.point.z - center.z};
        Vec3 top{};
        bool hasTop = false;
        if (Length(out) > 1e-4f) {
            Vec3 from = h.point + Normalize(out) * 0.02f + Vec3{0, 0.05f, 0};
            btVector3 a = ToBt(from), b = ToBt(from - Vec3{0, 0.1f, 0});
            Reach(a, a);
            Reach(b, b);
            FloorRayCallback ray(a, b, self_);
            world_.rayTest(a, b, ray);
            hasTop = ray.hasHit();
            if (hasTop) top = Normalize(FromBt(ray.m_hitNormalWorld));
        } else {
            // Straight below the centre: the face the capsule stands on.
            hasTop = true;
            top = h.normal;
        }
        bool face = hasTop && Dot(top, h.normal) > 0.995f;
        if (face || !hasTop) {
            if (h.normal.y >= cosSlope_ && (face || h.point.y - footY <= stepOffset_ + 1e-4f)) return {true, h.normal};
            return {false, wall};
        }
        if (top.y >= cosSlope_ && h.point.y - footY <= stepOffset_ + 1e-4f) return {true, h.normal};
        return {false, wall};
    }

    float Foot(Vec3 center) const { return center.y - halfSegment_ - radius_; }

    // Moves out of solids the capsule starts inside (a teleport into a wall, a taller capsule
    // after crouching, a door closed onto the player).
    Vec3 Depenetrate(Vec3 pos) const {
        probe_.setCollisionShape(const_cast<btConvexShape*>(shape_));
        for (int i = 0; i < kMaxDepenetrations; ++i) {
            probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            ReachCapsule(ToBt(pos));
            PenetrationCallback cb(self_, &probe_, {ToBt(pos), {0, 0, 0}, halfSegment_, radius_});
            btVector3 lo, hi;
            shape_->getAabb(probe_.getWorldTransform(), lo, hi);
            if (Covers(lo, hi)) {
                // The world's contact test, over the gathered solids.
                const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
                for (btCollisionObject* o : near_)
                    if (Intersect(Leaf(*o), box) && cb.needsCollision(o->getBroadphaseHandle()))
                        world_.contactPairTest(&probe_, o, cb);
            } else {
                world_.contactTest(&probe_, cb);
            }
            if (cb.depth <= 0) break;
            pos += Normalize(FromBt(cb.push)) * (cb.depth + kSkin * 0.5f);
        }
        return pos;
    }

    // Sweeps `motion` from `pos`, sliding along what it meets; `footY` as for Classify.
    SlideResult Slide(Vec3 pos, Vec3 motion, float footY) const {
        SlideResult out;
        Vec3 planes[kMaxSlides];
        int planeCount = 0;
        Vec3 remaining = motion;
        for (int i = 0; i < kMaxSlides; ++i) {
            float len = Length(remaining);
            if (len < kMinMove) break;
            Vec3 dir = remaining / len;
            // Sinking onto a floor by less than the skin (standing still): a hit there moves the
            // capsule by nothing, holds it up and leaves nothing to slide along.
            if (i == 0 && remaining.x == 0 && remaining.z == 0 && remaining.y < 0 && len <= kSkin) {
                Below below = FloorBelow(pos, len);
                if (below == Below::Nothing) {
                    pos += remaining;
                    break;
                }
                if (below == Below::Floor) {
                    pos += dir * 0.0f;
                    out.ground = true;
                    break;
                }
            }
            SweepHit h = Sweep(pos, remaining);
            if (!h.hit) {
                pos += remaining;
                break;
            }
            // Stop where the gap along the surface normal is kSkin.
            float facing = std::max(-Dot(dir, h.normal), 0.05f);
            float travel = std::max(0.0f, h.fraction * len - kSkin / facing);
            pos += dir * travel;
            Contact contact = Classify(h, pos, footY);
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
        switch (FloorBelow(pos, kGroundProbe)) {
            case Below::Floor: return true;
            case Below::Nothing: return false;
            case Below::Unsure: break;
        }
        SweepHit h = Sweep(pos, {0, -kGroundProbe, 0});
        return h.hit && Classify(h, pos, Foot(pos)).ground;
    }

    // A move of a capsule standing on ground: `across` is the horizontal part, `drop` (>= 0) how
    // far it sinks besides. With `lift` false it goes across where it stands. Empty when the
    // lifted way across has to be given up for that one.
    std::optional<SlideResult> Walk(Vec3 pos, Vec3 across, float drop, bool lift) const {
        const float footY = Foot(pos);
        // Up: as far as the step offset, less the skin under a ceiling.
        float up = lift ? stepOffset_ : 0;
        if (SweepHit h = Sweep(pos, {0, up, 0}); h.hit) up = std::max(0.0f, h.fraction * up - kSkin);
        pos.y += up;
        // Across, at step height: floors and anything no higher than a stair pass below.
        pos = Slide(pos, across, footY).position;
        // Down: back by the lift and the drop, and on by the step offset so that the capsule
        // follows a stair or a slope down instead of leaving it. It settles the skin above the
        // ground it finds; without anything in reach it sinks only by the lift and the drop and
        // falls from there.
        const float reach = up + drop + stepOffset_;
        SlideResult out;
        const std::optional<float> floor = FloorFraction(pos, reach);
        const SweepHit h = floor ? SweepHit{true, *floor} : Sweep(pos, {0, -reach, 0});
        float sink = up + drop;
        if (h.hit) {
            float toHit = std::max(0.0f, h.fraction * reach - kSkin);
            out.ground = floor || Classify(h, pos - Vec3{0, h.fraction * reach, 0}, footY).ground;
            // Come down on something that does not hold it up (a ledge too high, a steep
            // slope) before the lift is undone: the way across was only open at step height, so
            // the move is made again without the lift. Resting on such a thing would ratchet
            // the capsule up a little more every move.
            if (!out.ground && toHit < sink && up > 0) return {};
            if (out.ground || toHit < sink) sink = toHit;
        }
        pos.y -= sink;
        out.position = pos;
        return out;
    }

    enum class Below { Unsure, Floor, Nothing };

    // What a sweep of `depth` straight down from `pos` meets, where that is certain without the
    // exact test: nothing it can reach, or the flat top of one box square under the capsule,
    // well inside its edges, with nothing else within reach. The exact sweep stops within a
    // millimetre of that top once the capsule can get there, on a hit straight below the axis
    // whose normal points up, and the face holds the capsule up (Floor); a top farther than it
    // can go is passed by (Nothing). Where either is a close call, or the slope limit leaves no
    // room for a normal a hair off upright, the exact sweep decides (Unsure).
    Below FloorBelow(Vec3 pos, float depth, const btCollisionObject** found = nullptr) const {
        if (cosSlope_ > 0.99f || Length(Vec3{0, -depth, 0}) < kMinMove) return Below::Unsure;
        const btTransform a(btQuaternion::getIdentity(), ToBt(pos));
        const btTransform b(btQuaternion::getIdentity(), ToBt(pos + Vec3{0, -depth, 0}));
        if (!Covers(b.getOrigin() + castMin_, a.getOrigin() + castMax_)) return Below::Unsure;
        ReachCapsule(a.getOrigin());
        ReachCapsule(b.getOrigin());
        const LeafTest test(a, b, castMin_, castMax_);
        const SweptCapsule swept{a.getOrigin(), b.getOrigin() - a.getOrigin(), halfSegment_, radius_};
        const btCollisionObject* floor = nullptr;
        for (const btCollisionObject* o : near_) {
            if (!test.Passes(*o) || SurelyApart(swept, *o, kSweepClearance)) continue;
            if (floor) return Below::Unsure;
            floor = o;
        }
        if (!floor) return Below::Nothing;
        if (floor->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return Below::Unsure;
        const btVector3 half = static_cast<const btBoxShape*>(floor->getCollisionShape())->getHalfExtentsWithMargin();
        const btTransform& xf = floor->getWorldTransform();
        int k = 0;
        while (k < 3 && std::fabs(xf.getBasis().getColumn(k).y()) < 1 - 1e-6f) ++k;
        if (k == 3) return Below::Unsure;  // not lying square
        const btVector3 up = xf.getBasis().getColumn(k) * (xf.getBasis().getColumn(k).y() > 0 ? 1.0f : -1.0f);
        const btVector3 top = xf.getOrigin() + up * half[k];
        const btVector3 bottom = a.getOrigin() - btVector3(0, halfSegment_ + radius_, 0);
        const btVector3 off = bottom - top;
        // Room for the probe of the face 2 cm beside the hit, and more.
        const float inside = 0.03f;
        for (int i = 0; i < 3; ++i)
            if (i != k && std::fabs(off.dot(xf.getBasis().getColumn(i))) > half[i] - inside) return Below::Unsure;
        // Where the face's probe ray may go.
        const btVector3 column(inside, 0.06f, inside);
        Reach(btVector3(bottom.x(), top.y(), bottom.z()) - column, btVector3(bottom.x(), top.y(), bottom.z()) + column);
        const float gap = off.dot(up);
        const float reach = std::max(0.001f, depth);  // stops within a millimetre, or at the end
        const float sure = 1e-4f;
        if (gap < -kPenetrationSlop) return Below::Unsure;
        if (found) *found = floor;
        if (gap <= reach - sure) return Below::Floor;
        if (gap >= reach + sure) return Below::Nothing;
        return Below::Unsure;
    }

    // Where a sweep of `depth` straight down from `pos` lands on a floor FloorBelow is sure of, as
    // a fraction of the way, worked out as the exact sweep works it out: a closest-points query
    // at the start gives the distance and the normal, and the capsule advances by the distance
    // over its speed along the normal. That brings it onto the face, so the query the exact
    // sweep makes there only confirms the stop (and gives a normal that holds the capsule up).
    std::optional<float> FloorFraction(Vec3 pos, float depth) const {
        const btCollisionObject* floor = nullptr;
        if (FloorBelow(pos, depth, &floor) != Below::Floor) return {};
        const btTransform a(btQuaternion::getIdentity(), ToBt(pos));
        const btTransform b(btQuaternion::getIdentity(), ToBt(pos + Vec3{0, -depth, 0}));
        const btTransform& at = floor->getWorldTransform();
        auto* box = static_cast<const btConvexShape*>(floor->getCollisionShape());
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver penetration;
        btGjkPairDetector gjk(shape_, box, shape_->getShapeType(), box->getShapeType(), shape_->getMargin(),
                              box->getMargin(), &simplex, &penetration);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA = a;
        input.m_transformB = at;
        btPointCollector start;
        gjk.getClosestPoints(input, start, nullptr);
        if (!start.m_hasResult) return {};
        btVector3 linearA, angularA, linearB, angularB;
        btTransformUtil::calculateVelocity(a, b, 1, linearA, angularA);
        btTransformUtil::calculateVelocity(at, at, 1, linearB, angularB);
        const btScalar turning =
            angularA.length() * shape_->getAngularMotionDisc() + angularB.length() * box->getAngularMotionDisc();
        const btVector3 relative = linearB - linearA;
        if (relative.length() + turning == 0) return {};
        const btScalar dist = start.m_distance + btScalar(0);
        const btScalar closing = relative.dot(start.m_normalOnBInWorld) + turning;
        if (closing <= SIMD_EPSILON) return {};
        if (dist <= btScalar(0.001)) return 0.0f;  // touching already
        const btScalar fraction = btScalar(0) + dist / closing;
        // (A stop at the very end is no hit: the sweep keeps only hits short of its end.)
        if (fraction >= 1 || fraction <= 0) return {};
        return fraction;
    }

private:
    // Whether the gathered solids include every one the broadphase would offer a query whose
    // box is this (with room for rounding).
    bool Covers(const btVector3& lo, const btVector3& hi) const {
        const float slack = 0.01f;
        return gathered_ && lo.x() >= nearMin_.x() + slack && lo.y() >= nearMin_.y() + slack &&
               lo.z() >= nearMin_.z() + slack && hi.x() <= nearMax_.x() - slack &&
               hi.y() <= nearMax_.y() - slack && hi.z() <= nearMax_.z() - slack;
    }

    static const btDbvtVolume& Leaf(const btCollisionObject& o) {
        return static_cast<const btDbvtProxy*>(o.getBroadphaseHandle())->leaf->volume;
    }

    // The broadphase tree's test of a sweep's moving box against a leaf, set up the way the
    // world's convex sweep sets it up.
    struct LeafTest {
        btVector3 from, inverse, castMin, castMax;
        unsigned signs[3];
        btScalar length;
        LeafTest(const btTransform& a, const btTransform& b, const btVector3& lo, const btVector3& hi)
            : from(a.getOrigin()), castMin(lo), castMax(hi) {
            const btVector3 along = b.getOrigin() - a.getOrigin();
            const btVector3 dir = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
            for (int i = 0; i < 3; ++i) {
                inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
                signs[i] = inverse[i] < 0;
            }
            length = dir.dot(along);
        }
        bool Passes(const btCollisionObject& o) const {
            const btDbvtVolume& leaf = Leaf(o);
            const btVector3 bounds[2] = {leaf.Mins() - castMax, leaf.Maxs() - castMin};
            btScalar enter = 1;
            return btRayAabb2(from, inverse, signs, bounds, enter, 0, length);
        }
    };

    // The world's convex sweep over the gathered solids: they come in the broadphase tree's
    // order, and each meets the tree's own test of the moving box against its leaf, so the
    // sweep looks at the same solids in the same order and finds the same hit.
    void SweepNear(const btTransform& a, const btTransform& b, SweepCallback& cb) const {
        const LeafTest test(a, b, castMin_, castMax_);
        for (btCollisionObject* o : near_) {
            if (!test.Passes(*o)) continue;
            if (cb.m_closestHitFraction == 0) break;
            if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
            btCollisionWorld::objectQuerySingle(shape_, a, b, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
        }
    }

    void Reach(const btVector3& lo, const btVector3& hi) const {
        if (!reached_) {
            reachMin_ = lo;
            reachMax_ = hi;
            reached_ = true;
            return;
        }
        reachMin_.setMin(lo);
        reachMax_.setMax(hi);
    }
    void ReachCapsule(const btVector3& center) const { Reach(center - halfExtents_, center + halfExtents_); }

    btCollisionWorld& world_;
    btCollisionObject& probe_;
    const btConvexShape* shape_;
    const GameObject* self_;
    float radius_, halfSegment_;
    float cosSlope_;
    float stepOffset_;
    btVector3 halfExtents_;
    btVector3 castMin_, castMax_;
    std::vector<btCollisionObject*> near_;
    btVector3 nearMin_{0, 0, 0}, nearMax_{0, 0, 0};
    bool gathered_ = false;
    mutable bool reached_ = false;
    mutable btVector3 reachMin_{0, 0, 0}, reachMax_{0, 0, 0};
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
    Vec3 start = p->worldCenter;
    Proxy::LastMove& last = p->lastMove;
    if (last.valid && Same(last.start, start) &&
        Same(last.displacement, displacement) && Same(last.slopeLimit, cc.slopeLimit) &&
        Same(last.stepOffset, cc.stepOffset)) {
        if (Dot(last.delta, last.delta) > 0) o->SetPosition(o->position() + last.delta);
        cc.lastMotion_ = last.delta;
        cc.grounded_ = last.grounded;
        Refresh(*p);
        return;
    }
    float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
    Mover mover(world, probe, *p, cosSlope, cc.stepOffset);
    mover.Gather(start, Length(displacement));

    Vec3 pos = mover.Depenetrate(start);
    Vec3 across{displacement.x, 0, displacement.z};
    SlideResult result;
    bool grounded = false;
    bool walked = false;
    // On the ground: up, across and down (see the top of this file); where the lifted way is
    // closed (a ledge too high ahead), across at the height it stands.
    if (displacement.y <= 0 && Length(across) >= kMinMove && mover.OnGround(pos)) {
        std::optional<SlideResult> walk = mover.Walk(pos, across, -displacement.y, true);
        if (!walk) walk = mover.Walk(pos, across, -displacement.y, false);
        if (walk) {
            result = *walk;
            grounded = result.ground;
            walked = true;
        }
    }
    if (!walked) {
        // In the air, rising, or standing still: one sweep of the whole displacement.
        result = mover.Slide(pos, displacement, mover.Foot(pos));
        grounded = result.ground || (displacement.y <= 0 && mover.OnGround(result.position));
    }

    Vec3 delta = result.position - start;
    if (Dot(delta, delta) > 0) o->SetPosition(o->position() + delta);
    cc.lastMotion_ = delta;
    cc.grounded_ = grounded;
    Refresh(*p);
    // Recorded after the controller's own placement: a move that went somewhere re-placed it,
    // so only a move that stayed put can match the next one.
    btVector3 pad(kReachPad, kReachPad, kReachPad);
    last = {true, start, displacement, cc.slopeLimit, cc.stepOffset, delta, grounded,
            mover.ReachMin() - pad, mover.ReachMax() + pad};
}

}  // namespace hh
