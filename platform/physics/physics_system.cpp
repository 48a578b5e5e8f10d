#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/io/log.h"
#include "platform/physics/world.h"

namespace hh {

namespace {

constexpr float kMinExtent = 1e-4f;      // smallest half extent or radius Bullet is handed
constexpr float kMaxRayLength = 1e6f;    // "unlimited", when the scene's bounds are no tighter
constexpr int kScansBeforeRest = 50;     // a moved object rests again after a second without moving
constexpr int kAddsBeforeOptimize = 16;  // objects added before the broadphase tree is rebuilt

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Axis(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// A child moves when any ancestor does; the sum of the chain's versions grows whenever any
// of them is written, so it tells a moved collider from a still one.
unsigned ChainVersion(const GameObject* o) {
    unsigned v = 0;
    for (; o; o = o->parent()) v += o->transformVersion();
    return v;
}

// Points the proxy at its collider's shape fields, once, so that reading and comparing them needs
// no look at the kind.
void WatchShapeFields(Proxy& p) {
    static constexpr float kNone = 0;
    p.shapeFields[0] = p.shapeFields[1] = p.shapeFields[2] = &kNone;
    Collider& c = *p.collider;
    if (p.controller) {
        p.shapeFields[0] = &p.controller->radius;
        p.shapeFields[1] = &p.controller->height;
        return;
    }
    switch (c.shape()) {
        case ColliderShape::Box: {
            Vec3& size = static_cast<BoxCollider&>(c).size;
            p.shapeFields[0] = &size.x;
            p.shapeFields[1] = &size.y;
            p.shapeFields[2] = &size.z;
            break;
        }
        case ColliderShape::Sphere: p.shapeFields[0] = &static_cast<SphereCollider&>(c).radius; break;
        case ColliderShape::Capsule:
            p.shapeFields[0] = &static_cast<CapsuleCollider&>(c).radius;
            p.shapeFields[1] = &static_cast<CapsuleCollider&>(c).height;
            break;
        case ColliderShape::None: break;
    }
}

ColliderParams ReadParams(const Proxy& p) {
    const Collider& c = *p.collider;
    ColliderParams out;
    out.center = c.center;
    out.isTrigger = c.isTrigger;
    out.enabled = c.enabled;
    for (int i = 0; i < 3; ++i) out.shape[i] = *p.shapeFields[i];
    return out;
}

// Bit patterns, not float compares: exact for every value a field can hold (a sign-of-zero edit
// costs one harmless re-place), and a NaN equals itself, so a collider with a NaN field is placed
// (and left out) once instead of at every sync. Or-ed together, the check has one branch per
// collider instead of one per field.
inline std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
inline std::uint32_t Diff(float a, float b) { return Bits(a) ^ Bits(b); }
// The first two coordinates as one word, the third as another.
inline std::uint64_t Diff(const Vec3& a, const Vec3& b) {
    std::uint64_t ab, bb;
    std::memcpy(&ab, &a, sizeof ab);
    std::memcpy(&bb, &b, sizeof bb);
    return (ab ^ bb) | Diff(a.z, b.z);
}

// A collider's two flags in one byte.
inline std::uint32_t PlacedFlags(bool isTrigger, bool enabled) {
    return std::uint32_t(isTrigger) | std::uint32_t(enabled) << 1;
}

// ReadParams(p) equals p.params bit for bit, and p has been placed, without building the copy:
// checked for every collider before every query, so it stays a handful of compares.
inline bool SameParams(const Proxy& p) {
    const Collider& c = *p.collider;
    const ColliderParams& k = p.params;
    const std::uint64_t diff = Diff(c.center, k.center) | Diff(*p.shapeFields[0], k.shape[0]) |
                               Diff(*p.shapeFields[1], k.shape[1]) | Diff(*p.shapeFields[2], k.shape[2]) |
                               (PlacedFlags(c.isTrigger, c.enabled) ^ p.placedFlags);
    return diff == 0;
}

// Whether the proxy is placed as its collider and transforms stand now.
inline bool Still(const Proxy& p, bool chainsMayHaveMoved) {
    return SameParams(p) && (!chainsMayHaveMoved || ChainVersion(p.object) == p.version);
}

// Rebuilds a broadphase tree whole. Bullet's own optimize splits a set top-down into parts of at
// most 128 leaves and builds each part bottom-up, merging the best pair of all pairs at a time: a
// pass that costs the cube of the part's size, 1.4 M instructions for a room's 79 colliders, more
// than all of the room's rays and sweeps win from it (the whole-game walkthrough's rays and
// sweeps are no slower on trees split down to parts of 16). A set larger than one part keeps the
// full pass: on 600 boxes the look-at ray of the physics benchmark walks 5% fewer instructions
// for it.
void Optimize(btDbvt& tree) {
    constexpr int kGreedyPart = 128, kSmallPart = 16;
    tree.optimizeTopDown(tree.m_leaves > kGreedyPart ? kGreedyPart : kSmallPart);
}

bool AabbOverlap(const Proxy& a, const Proxy& b) {
    return a.aabbMin.x() <= b.aabbMax.x() && b.aabbMin.x() <= a.aabbMax.x() &&  //
           a.aabbMin.y() <= b.aabbMax.y() && b.aabbMin.y() <= a.aabbMax.y() &&  //
           a.aabbMin.z() <= b.aabbMax.z() && b.aabbMin.z() <= a.aabbMax.z();
}

const char* ShapeKindName(const Proxy& p) {
    if (p.controller) return CharacterController::kKindName;
    switch (p.collider->shape()) {
        case ColliderShape::Box: return BoxCollider::kKindName;
        case ColliderShape::Sphere: return SphereCollider::kKindName;
        case ColliderShape::Capsule: return CapsuleCollider::kKindName;
        case ColliderShape::None: break;
    }
    return Collider::kKindName;
}

// The broadphase walk of a ray: Bullet's tree finds the solids whose bounds the ray crosses, and
// each is tested exactly against its shape. Bullet's own ray test (a convex cast) misses box faces
// by up to 4 mm near their edges and can report edges the ray passes; its exact variant costs 1.4x.
struct RayWalk : btBroadphaseRayCallback {
    Vec3 origin, direction;
    float best;
    const Proxy* hit = nullptr;
    Vec3 normal{};

    RayWalk(Vec3 o, Vec3 unitDirection, float length) : origin(o), direction(unitDirection), best(length) {
        for (int i = 0; i < 3; ++i) {
            float d = Axis(unitDirection, i);
            m_rayDirectionInverse[i] = d == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d;
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* bp) override {
        if (!(bp->m_collisionFilterGroup & kGroupSolid) || !(bp->m_collisionFilterMask & kGroupQuery)) return true;
        auto* p = static_cast<const Proxy*>(static_cast<const btCollisionObject*>(bp->m_clientObject)->getUserPointer());
        float t;
        Vec3 n;
        // The shape the ray starts in (the player's own capsule) never stops it.
        if (!p->Contains(origin) && p->Intersect(origin, direction, best, &t, &n)) {
            best = t;
            hit = p;
            normal = n;
        }
        return true;
    }
};

bool RaySphere(Vec3 o, Vec3 d, Vec3 center, float r, float* t) {
    Vec3 oc = o - center;
    float b = Dot(oc, d);
    float c = Dot(oc, oc) - r * r;
    if (c > 0 && b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    *t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

bool IsLive(const Collider* c) {
    return c->isAliveComponent() && c->enabled && c->gameObject()->activeInHierarchy();
}

bool Proxy::Contains(Vec3 p) const {
    if (!placed) return false;
    Vec3 d = p - worldCenter;
    switch (collider->shape()) {
        case ColliderShape::Box: {
            Vec3 l = worldRotation.Conjugate() * d;
            return std::fabs(l.x) < dims.x && std::fabs(l.y) < dims.y && std::fabs(l.z) < dims.z;
        }
        case ColliderShape::Sphere: return Dot(d, d) < dims.x * dims.x;
        case ColliderShape::Capsule: {
            Vec3 axis = worldRotation * Vec3{0, 1, 0};
            float t = std::clamp(Dot(d, axis), -dims.y, dims.y);
            Vec3 off = d - axis * t;
            return Dot(off, off) < dims.x * dims.x;
        }
        case ColliderShape::None: break;
    }
    return false;
}

bool Proxy::Intersect(Vec3 o, Vec3 d, float maxT, float* t, Vec3* n) const {
    if (!placed) return false;
    switch (collider->shape()) {
        case ColliderShape::Box: {
            // Slabs in the box's own frame.
            Quat inv = worldRotation.Conjugate();
            Vec3 lo = inv * (o - worldCenter), ld = inv * d;
            float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                float oi = Axis(lo, i), di = Axis(ld, i), h = Axis(dims, i);
                if (std::fabs(di) < 1e-12f) {
                    if (oi < -h || oi > h) return false;
                    continue;
                }
                float near = ((di > 0 ? -h : h) - oi) / di;
                float far = ((di > 0 ? h : -h) - oi) / di;
                if (near > enter) {
                    enter = near;
                    axis = i;
                }
                exit = std::min(exit, far);
            }
            if (axis < 0 || enter > exit || enter < 0 || enter > maxT) return false;
            float side = Axis(ld, axis) > 0 ? -1.0f : 1.0f;
            Vec3 ln{axis == 0 ? side : 0, axis == 1 ? side : 0, axis == 2 ? side : 0};
            *t = enter;
            *n = worldRotation * ln;
            return true;
        }
        case ColliderShape::Sphere: {
            if (!RaySphere(o, d, worldCenter, dims.x, t) || *t > maxT) return false;
            *n = Normalize(o + d * *t - worldCenter);
            return true;
        }
        case ColliderShape::Capsule: {
            // A capsule is the union of two spheres and a cylinder's side; the first entry into a
            // union of convex pieces is the first entry into any of them.
            Vec3 axisDir = worldRotation * Vec3{0, 1, 0};
            Vec3 a = worldCenter - axisDir * dims.y, b = worldCenter + axisDir * dims.y;
            float r = dims.x;
            float best = std::numeric_limits<float>::infinity(), s;
            if (RaySphere(o, d, a, r, &s)) best = std::min(best, s);
            if (dims.y > 0 && RaySphere(o, d, b, r, &s)) best = std::min(best, s);
            if (dims.y > 0) {
                Vec3 ba = b - a, oa = o - a;
                float baba = Dot(ba, ba), bard = Dot(ba, d), baoa = Dot(ba, oa);
                float qa = baba - bard * bard;
                float qb = baba * Dot(d, oa) - baoa * bard;
                float qc = baba * Dot(oa, oa) - baoa * baoa - r * r * baba;
                float h = qb * qb - qa * qc;
                if (qa > 1e-9f * baba && h >= 0) {
                    float side = (-qb - std::sqrt(h)) / qa;
                    float y = baoa + side * bard;
                    if (side >= 0 && y > 0 && y < baba) best = std::min(best, side);
                }
            }
            if (!(best <= maxT)) return false;
            *t = best;
            Vec3 p = o + d * best;
            float along = std::clamp(Dot(p - worldCenter, axisDir), -dims.y, dims.y);
            *n = Normalize(p - (worldCenter + axisDir * along));
            return true;
        }
        case ColliderShape::None: break;
    }
    return false;
}

// --- Impl: lifetime -----------------------------------------------------------------------------

PhysicsSystem::Impl::Impl() {
    // Never asked to collide objects with each other; the stage rotation would only cost time.
    broadphase.m_deferedcollide = true;
    probe.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
}

PhysicsSystem::Impl::~Impl() { Clear(); }

void PhysicsSystem::Impl::Clear() {
    controllers.clear();
    for (auto& [c, p] : byCollider) RemoveFromWorld(*p);
    byCollider.clear();
    proxies.clear();
    triggers.clear();
    bodies.clear();
    moving.clear();
    overlaps.clear();
    current.clear();
    events.clear();
    warnedBodies.clear();
    scene = nullptr;
    structureKnown = false;
    transformsKnown = false;
    boundsEmpty = true;
    listsDirty = true;
    counters = {};
}

Proxy* PhysicsSystem::Impl::Find(const Collider* c) {
    auto it = byCollider.find(c);
    return it == byCollider.end() ? nullptr : it->second.get();
}

// --- Impl: sync ---------------------------------------------------------------------------------

void PhysicsSystem::Impl::FullSync() {
    if (!scene) return;
    if (!structureKnown || scene->structureVersion() != structureSeen) Rebuild();
    // Most syncs come before queries in frames where nothing with a collider moved: then no
    // parent chain needs summing, only the colliders' own fields a look.
    const bool chainsMayHaveMoved = !transformsKnown || scene->transformEpoch() != transformsSeen;
    for (Proxy* p : proxies) {
        if (Still(*p, chainsMayHaveMoved)) ++p->stillScans;
        else Replace(*p);
        if (p->moving && !p->isBody && p->stillScans > kScansBeforeRest) {
            p->moving = false;
            listsDirty = true;
        }
    }
    // Placing reads transforms and never writes one, so every recorded chain version is current.
    transformsSeen = scene->transformEpoch();
    transformsKnown = true;
    if (listsDirty) RefreshLists();
    // Objects added one by one make a lopsided tree that rays walk slowly; rebuild it whole
    // once a batch has come in (a scene load, a room's worth of objects).
    if (addedSinceOptimize >= kAddsBeforeOptimize) {
        for (btDbvt& tree : broadphase.m_sets) Optimize(tree);
        addedSinceOptimize = 0;
        for (Proxy* c : controllers) c->lastMove.valid = false;
    }
}

void PhysicsSystem::Impl::PrepareQuery() {
    if (!scene) return;
    if (!dispatching || !structureKnown || scene->structureVersion() != structureSeen) {
        FullSync();
        return;
    }
    // Inside the trigger reactions of a step the full sync has just run; look only at what moves.
    for (size_t i = 0; i < moving.size(); ++i) Refresh(*moving[i]);
    if (listsDirty) RefreshLists();
}

void PhysicsSystem::Impl::Rebuild() {
    structureSeen = scene->structureVersion();
    structureKnown = true;
    ++counters.rebuilds;

    std::vector<Proxy*> next;
    next.reserve(proxies.size());
    std::vector<Collider*> found;
    std::size_t hint = 0;
    for (auto& owned : scene->objects()) {
        GameObject* o = owned.get();
        if (!o->activeInHierarchy()) continue;
        bool body = false;
        found.clear();
        for (auto& c : o->components()) {
            if (!c->isAliveComponent()) continue;
            const Role role = RoleOf(*c);
            if (role == Role::Collider) {
                found.push_back(static_cast<Collider*>(c.get()));
            } else if (role == Role::Rigidbody) {
                auto* rb = static_cast<Rigidbody*>(c.get());
                body = true;
                if (!rb->isKinematic && warnedBodies.insert(rb).second)
                    Log::Warning(o->path() + ": Rigidbody.isKinematic is false, but bodies are never simulated; "
                                 "it moves only where code or animation puts it");
            }
        }
        for (Collider* col : found) {
            // The scene keeps its order between scans, so the collider most likely stands
            // where the last scan's order continues; only a miss needs the map.
            Proxy* p = nullptr;
            if (hint < proxies.size() && proxies[hint]->collider == col) {
                p = proxies[hint];
            } else if (auto it = byCollider.find(col); it != byCollider.end()) {
                p = it->second.get();
            }
            if (p) {
                hint = p->order + 1;  // still the last scan's: each collider comes once a scan
            } else {
                auto slot = std::make_unique<Proxy>();
                p = slot.get();
                p->collider = col;
                p->object = o;
                p->controller = dynamic_cast<CharacterController*>(col);
                WatchShapeFields(*p);
                p->bt.setUserPointer(p);
                byCollider.emplace(col, std::move(slot));
            }
            p->isBody = body || p->controller;
            p->seen = counters.rebuilds;
            p->order = next.size();
            next.push_back(p);
        }
    }
    // Only proxies that stay: the ones about to go are freed below.
    controllers.clear();
    for (Proxy* p : next)
        if (p->controller) controllers.push_back(p);
    if (next.size() != byCollider.size()) {
        for (auto it = byCollider.begin(); it != byCollider.end();) {
            if (it->second->seen != counters.rebuilds) {
                RemoveFromWorld(*it->second);
                it = byCollider.erase(it);
            } else {
                ++it;
            }
        }
    }
    proxies.swap(next);
    listsDirty = true;
    boundsDirty = true;
}

PhysicsSystem::Impl::Role PhysicsSystem::Impl::FindRole(const Component& c) {
    const std::type_info* type = &typeid(c);
    Role role;
    if (auto it = roles.find(type); it != roles.end()) {
        role = it->second;
    } else {
        role = dynamic_cast<const Collider*>(&c)    ? Role::Collider
               : dynamic_cast<const Rigidbody*>(&c) ? Role::Rigidbody
                                                    : Role::Other;
        roles.emplace(type, role);
    }
    recentRoles[(reinterpret_cast<std::uintptr_t>(type) >> 4) % std::size(recentRoles)] = {type, role};
    return role;
}

void PhysicsSystem::Impl::Refresh(Proxy& p, bool chainsMayHaveMoved) {
    if (Still(p, chainsMayHaveMoved)) {
        ++p.stillScans;
        return;
    }
    Replace(p);
}

void PhysicsSystem::Impl::Replace(Proxy& p) {
    ColliderParams params = ReadParams(p);
    unsigned version = ChainVersion(p.object);
    if (p.everPlaced && version != p.version && !p.moving) {
        p.moving = true;
        listsDirty = true;
    }
    p.everPlaced = true;
    p.placedFlags = std::uint8_t(PlacedFlags(params.isTrigger, params.enabled));
    p.stillScans = 0;
    p.version = version;
    p.params = params;
    ++counters.placements;
    // Where it stood before counts as much as where it goes.
    if (p.inWorld) WorldChanged(p.aabbMin, p.aabbMax);

    bool trigger = !p.controller && params.isTrigger;
    if (!p.warnedNegative && (params.shape[0] < 0 || params.shape[1] < 0 || params.shape[2] < 0)) {
        p.warnedNegative = true;
        Log::Warning(p.object->path() + ": " + ShapeKindName(p) +
                     " has a negative size, radius or height; its absolute value is used");
    }
    p.placed = params.enabled && Place(p);
    if (params.enabled && !p.placed && !p.warned) {
        p.warned = true;
        Log::Warning(p.object->path() + ": " + ShapeKindName(p) +
                     (p.collider->shape() == ColliderShape::None
                          ? " has no shape (use BoxCollider, SphereCollider or CapsuleCollider)"
                          : " has a non-finite position, rotation, scale or size") +
                     "; it takes no part in physics");
    }
    if (!p.placed) {
        RemoveFromWorld(p);
        return;
    }
    if (p.inWorld && trigger != p.isTrigger) RemoveFromWorld(p);
    p.isTrigger = trigger;
    if (p.inWorld) {
        world.updateSingleAabb(&p.bt);
        WorldChanged(p.aabbMin, p.aabbMax);
    } else {
        AddToWorld(p);
    }
    if (!trigger) {
        if (boundsEmpty) {
            boundsMin = p.aabbMin;
            boundsMax = p.aabbMax;
            boundsEmpty = false;
        } else {
            boundsMin.setMin(p.aabbMin);
            boundsMax.setMax(p.aabbMax);
        }
    }
}

bool PhysicsSystem::Impl::Place(Proxy& p) {
    const ColliderParams& prm = p.params;
    const GameObject* o = p.object;
    // GameObject's position(), rotation() and lossyScale() each walk the whole chain, converting
    // every Euler rotation on the way. Here the chain is walked once, from the grandparent's
    // transform (kept while no transform in its chain changed; objects never change parents),
    // by the very operations those functions apply in the same order: the same bits.
    Vec3 scale, position;
    Quat rotation = Quat::Euler(o->localEulerAngles());
    if (const GameObject* parent = o->parent()) {
        const Quat parentLocal = Quat::Euler(parent->localEulerAngles());
        const Mat4 parentTrs = Mat4::TRS(parent->localPosition(), parentLocal, parent->localScale());
        Mat4 parentMatrix;
        Quat parentRotation;
        Vec3 parentScale;
        if (const GameObject* grand = parent->parent()) {
            Proxy::Frame& g = p.grandparent;
            const unsigned chain = p.version - o->transformVersion() - parent->transformVersion();
            if (!g.known || g.version != chain) {
                g.matrix = grand->localToWorld();
                g.rotation = grand->rotation();
                g.scale = grand->lossyScale();
                g.version = chain;
                g.known = true;
            }
            parentMatrix = g.matrix * parentTrs;
            parentRotation = g.rotation * parentLocal;
            parentScale = Scale(g.scale, parent->localScale());
        } else {
            parentMatrix = parentTrs;
            parentRotation = parentLocal;
            parentScale = parent->localScale();
        }
        position = parentMatrix.TransformPoint(o->localPosition());
        rotation = parentRotation * rotation;
        scale = Scale(parentScale, o->localScale());
    } else {
        position = o->localPosition();
        scale = o->localScale();
    }
    Vec3 absScale = Abs(scale);
    Vec3 center = position + rotation * Scale(prm.center, scale);

    Vec3 dims;
    switch (p.collider->shape()) {
        case ColliderShape::Box: {
            Vec3 h = Scale(Abs(Vec3{prm.shape[0], prm.shape[1], prm.shape[2]}), absScale) * 0.5f;
            dims = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
            break;
        }
        case ColliderShape::Sphere:
            dims = {std::max(std::fabs(prm.shape[0]) * std::max({absScale.x, absScale.y, absScale.z}), kMinExtent), 0, 0};
            break;
        case ColliderShape::Capsule: {
            float r = std::max(std::fabs(prm.shape[0]) * std::max(absScale.x, absScale.z), kMinExtent);
            float h = std::fabs(prm.shape[1]) * absScale.y;
            dims = {r, std::max(0.0f, h * 0.5f - r), 0};
            // The controller stands upright whatever its object's rotation.
            if (p.controller) rotation = Quat{};
            break;
        }
        case ColliderShape::None: return false;
    }
    if (!Finite(center) || !Finite(dims) || !Finite(rotation)) return false;

    if (!p.shape || !(dims == p.dims)) {
        std::unique_ptr<btConvexShape> shape;
        switch (p.collider->shape()) {
            case ColliderShape::Box: {
                auto box = std::make_unique<btBoxShape>(ToBt(dims));
                // A zero margin keeps edges and corners sharp, so overlaps and rays are exact;
                // the other shape of every pair we test has a margin of its own.
                box->setMargin(0);
                shape = std::move(box);
                break;
            }
            case ColliderShape::Sphere: shape = std::make_unique<btSphereShape>(dims.x); break;
            case ColliderShape::Capsule: shape = std::make_unique<btCapsuleShape>(dims.x, dims.y * 2); break;
            case ColliderShape::None: return false;
        }
        p.bt.setCollisionShape(shape.get());
        p.shape = std::move(shape);
        p.dims = dims;
    }
    p.worldCenter = center;
    p.worldRotation = rotation;
    btTransform xf(ToBt(rotation), ToBt(center));
    p.bt.setWorldTransform(xf);
    p.shape->getAabb(xf, p.aabbMin, p.aabbMax);
    return true;
}

void PhysicsSystem::Impl::AddToWorld(Proxy& p) {
    if (p.inWorld) return;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.bt.setCollisionFlags(flags);
    world.addCollisionObject(&p.bt, p.isTrigger ? kGroupTrigger : kGroupSolid, kGroupQuery);
    p.inWorld = true;
    WorldChanged(p.aabbMin, p.aabbMax);
    ++addedSinceOptimize;
    listsDirty = true;
}

void PhysicsSystem::Impl::RemoveFromWorld(Proxy& p) {
    if (!p.inWorld) return;
    world.removeCollisionObject(&p.bt);
    p.inWorld = false;
    WorldChanged(p.aabbMin, p.aabbMax);
    listsDirty = true;
    boundsDirty = true;
}

void PhysicsSystem::Impl::WorldChanged(const btVector3& aabbMin, const btVector3& aabbMax) {
    for (Proxy* c : controllers) {
        Proxy::LastMove& m = c->lastMove;
        if (m.valid && TestAabbAgainstAabb2(aabbMin, aabbMax, m.reachMin, m.reachMax)) m.valid = false;
    }
}

void PhysicsSystem::Impl::RefreshLists() {
    triggers.clear();
    bodies.clear();
    moving.clear();
    for (Proxy* p : proxies) {
        if (p->inWorld && p->isTrigger) triggers.push_back(p);
        if (p->inWorld && p->isBody) bodies.push_back(p);
        if (p->moving || p->isBody) moving.push_back(p);
    }
    listsDirty = false;
    if (boundsDirty) {
        boundsDirty = false;
        boundsEmpty = true;
        for (Proxy* p : proxies) {
            if (!p->inWorld || p->isTrigger) continue;
            if (boundsEmpty) {
                boundsMin = p->aabbMin;
                boundsMax = p->aabbMax;
                boundsEmpty = false;
            } else {
                boundsMin.setMin(p->aabbMin);
                boundsMax.setMax(p->aabbMax);
            }
        }
    }
}

// --- Impl: triggers -----------------------------------------------------------------------------

bool PhysicsSystem::Impl::Overlap(const Proxy& trigger, const Proxy& body) const {
    if (!AabbOverlap(trigger, body)) return false;
    // The usual case, a body well inside a volume, needs no GJK.
    if (trigger.Contains(body.worldCenter) || body.Contains(trigger.worldCenter)) return true;
    btGjkEpaSolver2::sResults r;
    const btTransform& a = trigger.bt.getWorldTransform();
    const btTransform& b = body.bt.getWorldTransform();
    // Distance() measures between the shapes without their margins and says false once those
    // cores meet; the margins (radii of spheres and capsules, zero for boxes) are added back here.
    if (!btGjkEpaSolver2::Distance(trigger.shape.get(), a, body.shape.get(), b, btVector3(1, 0, 0), r)) return true;
    return r.distance < trigger.shape->getMargin() + body.shape->getMargin();
}

void PhysicsSystem::Impl::UpdateOverlaps() {
    current.clear();
    for (Proxy* t : triggers)
        for (Proxy* b : bodies) {
            if (b == t || b->object == t->object) continue;
            if (Overlap(*t, *b)) current.push_back({t->collider, b->collider});
        }
    events.clear();
    for (const Pair& pr : current) {
        bool was = std::find(overlaps.begin(), overlaps.end(), pr) != overlaps.end();
        events.push_back({was ? EventType::Stay : EventType::Enter, pr});
    }
    for (const Pair& pr : overlaps)
        if (std::find(current.begin(), current.end(), pr) == current.end() && IsLive(pr.trigger) && IsLive(pr.body))
            events.push_back({EventType::Exit, pr});
    overlaps.swap(current);
    counters.overlaps = static_cast<int>(overlaps.size());
}

void PhysicsSystem::Impl::Dispatch() {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    dispatching = true;
    Scene* const atStart = scene;
    // Reactions may deactivate, destroy or create anything, so every call re-checks both
    // sides; a scene unloaded by a reaction (Clear() empties `events`) ends the dispatch.
    for (size_t i = 0; i < events.size() && scene == atStart; ++i) {
        const Event ev = events[i];
        Collider* volume = ev.pair.trigger;
        Collider* other = ev.pair.body;
        GameObject* o = volume->gameObject();
        const size_t n = o->components().size();  // components added by a reaction wait for the next step
        auto go = [&](size_t k) {
            return scene == atStart && k < n && k < o->components().size() && IsLive(volume) && IsLive(other);
        };
        if (ev.type == EventType::Exit) {
            for (size_t k = 0; go(k); ++k) {
                Component* c = o->components()[k].get();
                rt->Invoke(c, [c] { c->OnTriggerExit(); });
                if (go(k)) rt->Invoke(c, [c, other] { c->OnTriggerExitBy(*other); });
            }
            continue;
        }
        if (ev.type == EventType::Enter)
            for (size_t k = 0; go(k); ++k) {
                Component* c = o->components()[k].get();
                rt->Invoke(c, [c, other] { c->OnTriggerEnter(*other); });
            }
        for (size_t k = 0; go(k); ++k) {
            Component* c = o->components()[k].get();
            rt->Invoke(c, [c, other] { c->OnTriggerStay(*other); });
        }
    }
    events.clear();
    dispatching = false;
}

// --- Impl: rays ---------------------------------------------------------------------------------

bool PhysicsSystem::Impl::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
    hit = RaycastHit{};
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0) return false;
    float len2 = Dot(direction, direction);
    if (!(len2 > 1e-12f)) return false;
    Vec3 dir = direction / std::sqrt(len2);

    PrepareQuery();
    if (boundsEmpty) return false;
    // A long ray costs more and its hit fraction loses precision, so stop it where the scene
    // ends: no solid lies farther than the farthest corner of their bounds.
    btVector3 o = ToBt(origin);
    btVector3 far = (o - boundsMin).absolute();
    far.setMax((o - boundsMax).absolute());
    float length = std::min({maxDistance, kMaxRayLength, far.length() + 1.0f});

    RayWalk walk(origin, dir, length);
    broadphase.rayTest(o, o + ToBt(dir) * length, walk);
    if (!walk.hit) return false;
    hit.collider = walk.hit->collider;
    hit.point = origin + dir * walk.best;
    hit.normal = walk.normal;
    hit.distance = walk.best;
    return true;
}

// --- PhysicsSystem ------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::SceneLoaded(Scene& scene) {
    impl_->Clear();
    impl_->scene = &scene;
}

void PhysicsSystem::SceneUnloading(Scene& scene) {
    (void)scene;
    impl_->Clear();
}

void PhysicsSystem::PhysicsStep(float dt) {
    (void)dt;
    impl_->FullSync();
    impl_->UpdateOverlaps();
    impl_->Dispatch();
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
    return impl_->Raycast(origin, direction, hit, maxDistance);
}

void PhysicsSystem::MoveCharacter(CharacterController& controller, Vec3 displacement) {
    impl_->MoveCharacter(controller, displacement);
}

PhysicsStats PhysicsSystem::stats() const {
    PhysicsStats s = impl_->counters;
    s.colliders = static_cast<int>(impl_->proxies.size());
    s.inWorld = 0;
    for (const Proxy* p : impl_->proxies) s.inWorld += p->inWorld;
    s.triggers = static_cast<int>(impl_->triggers.size());
    s.bodies = static_cast<int>(impl_->bodies.size());
    return s;
}

btCollisionWorld* PhysicsSystem::bulletWorld() { return &impl_->world; }

PhysicsSystem* PhysicsSystem::Current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<PhysicsSystem>() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) return s->Raycast(origin, direction, hit, maxDistance);
    hit = RaycastHit{};
    return false;
}

std::string detail::FormatHit(const void* hitRecord) {
    auto* h = static_cast<const RaycastHit*>(hitRecord);
    if (!h || !h->collider || !h->collider->gameObject()) return "none";
    return h->collider->gameObject()->path();
}

}  // namespace hh
