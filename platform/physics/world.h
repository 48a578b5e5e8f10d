// Inside the physics system: the Bullet collision world and the proxies that mirror colliders.
// Private to platform/physics (and its tests and benchmarks); game code never includes it.
//
// Bullet traps this code avoids, measured on our machines:
// - btCollisionWorld and btDiscreteDynamicsWorld give addCollisionObject different default
//   filters, so every add passes group and mask explicitly.
// - rays hit trigger objects unless the mask leaves them out: triggers have their own group.
// - rays: Bullet's convex-cast ray test is off by millimetres near box edges; rays here walk the
//   broadphase tree and test our three primitive shapes exactly.
// - ghost objects report AABB overlaps steps early; trigger overlaps here are exact GJK tests.
// - deep penetration runs EPA (~10 us a pair); overlap tests need only GJK's yes/no (~0.4 us).
// World objects never form broadphase pairs (their masks only admit queries, and the pair cache
// is a null cache): nothing is simulated, so pairs would only cost time.
#pragma once

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/physics.h"

namespace hh {

// Collision filter groups of the world's objects and of queries.
enum : int {
    kGroupSolid = 1 << 0,
    kGroupTrigger = 1 << 1,
    kGroupQuery = 1 << 2,
};

// The fields of a collider that decide its shape, compared each sync to notice edits. `shape`
// holds the kind's own fields in order: a box's size; a sphere's radius; a capsule's or
// controller's radius and height; zero where the kind has fewer.
struct ColliderParams {
    Vec3 center{};
    float shape[3] = {};
    bool isTrigger = false;
    bool enabled = false;
};

// One collider mirrored into Bullet.
struct Proxy {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    CharacterController* controller = nullptr;  // when the collider is one
    bool isBody = false;     // reported by trigger volumes
    bool isTrigger = false;  // as placed (controllers never are)
    bool placed = false;     // has finite geometry
    bool inWorld = false;
    bool everPlaced = false;
    std::uint8_t placedFlags = 4;  // PlacedFlags() as last placed; 4, which none is, before that
    bool moving = false;     // checked before every query, not only once per step
    bool warned = false;          // about a shape it cannot place
    bool warnedNegative = false;  // about negative dimensions
    int stillScans = 0;      // full syncs in a row without a change
    std::uint64_t seen = 0;  // the structure scan that last found the collider
    std::size_t order = 0;   // index in the scene-order list of that scan
    unsigned version = 0;    // summed transform versions of the object and its ancestors
    ColliderParams params;
    // Where the collider keeps the fields behind params.shape (a constant zero where it has none).
    const float* shapeFields[3] = {};

    // A controller's last move, replayed when the next one starts from the same place with the
    // same displacement and settings, and nothing in the world changed within reach of what the
    // move looked at: a move depends on nothing else, so the replay is the move itself, bit for
    // bit. A player held still by the ground while a door swings in another room makes the same
    // move every frame. (The broadphase tree keeps the order of its other leaves when one leaf is
    // moved, added or removed, so a change out of reach cannot even reorder equal hits; a full
    // rebuild of the tree forgets every recorded move.)
    struct LastMove {
        bool valid = false;
        Vec3 start{}, displacement{};
        float slopeLimit = 0, stepOffset = 0;
        Vec3 delta{};
        bool grounded = false;
        btVector3 reachMin{0, 0, 0}, reachMax{0, 0, 0};  // around every query the move made
    } lastMove;

    // The grandparent's world transform as of a placement, and the summed versions of its chain
    // then: a door leaf swings on a pivot under a still frame, so most placements of a child need
    // only the two transforms nearest to it on top of this.
    struct Frame {
        bool known = false;
        unsigned version = 0;
        Mat4 matrix;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    } grandparent;

    // World geometry as placed.
    Vec3 worldCenter{};
    Quat worldRotation{};
    Vec3 dims{};             // box: half extents; sphere: (r, 0, 0); capsule: (r, half segment, 0)
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};  // exact, no contact margin
    std::unique_ptr<btConvexShape> shape;
    btCollisionObject bt;    // the Bullet object; its user pointer is this proxy

    // Whether `p` lies inside the placed shape.
    bool Contains(Vec3 p) const;
    // The first point where the ray o + t d (d unit length, o outside) enters the shape, for
    // t up to maxT; the distance and the outward normal there.
    bool Intersect(Vec3 o, Vec3 d, float maxT, float* t, Vec3* n) const;
};

struct PhysicsSystem::Impl {
    Impl();
    ~Impl();

    // --- Sync -----------------------------------------------------------------------------------
    void Clear();
    // Everything: structure when it changed, then every proxy's fields and transform.
    void FullSync();
    // Before a ray or a Move.
    void PrepareQuery();
    void Rebuild();
    // `chainsMayHaveMoved` false: no transform of the scene was written since the last full sync,
    // so the proxy's recorded chain version still holds and only its fields need a look.
    void Refresh(Proxy& p, bool chainsMayHaveMoved = true);
    // Refresh's work once the proxy is known to have changed: kept out of line so that the
    // common case, nothing changed, costs the syncs no call.
    void Replace(Proxy& p);
    bool Place(Proxy& p);
    void AddToWorld(Proxy& p);
    void RemoveFromWorld(Proxy& p);
    void RefreshLists();
    Proxy* Find(const Collider* c);

    // --- Triggers -------------------------------------------------------------------------------
    void UpdateOverlaps();
    void Dispatch();
    bool Overlap(const Proxy& trigger, const Proxy& body) const;

    // --- Queries --------------------------------------------------------------------------------
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance);
    void MoveCharacter(CharacterController& controller, Vec3 displacement);

    // Bullet, in construction order. Its default configuration lays out pools for 4096 contact
    // manifolds and collision algorithms and writes every page of them at start (4 MB, a third of
    // a headless run's page faults); nothing here builds contacts, and Bullet allocates past a
    // pool when one runs out, so small pools do.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 32;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 32;
        return info;
    }
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btCollisionObject probe;  // the controller's capsule while it looks for penetrations

    Scene* scene = nullptr;
    unsigned structureSeen = 0;
    bool structureKnown = false;
    std::uint64_t transformsSeen = 0;  // the scene's transform epoch at the last full sync
    bool transformsKnown = false;
    bool dispatching = false;
    bool listsDirty = true;
    int addedSinceOptimize = 0;
    // Proxies of controllers, for forgetting their recorded moves when the world changes near them.
    std::vector<Proxy*> controllers;
    // A proxy in the world with these bounds moved, came or went.
    void WorldChanged(const btVector3& aabbMin, const btVector3& aabbMax);

    std::unordered_map<const Collider*, std::unique_ptr<Proxy>> byCollider;
    std::vector<Proxy*> proxies;  // scene order
    std::vector<Proxy*> triggers, bodies, moving;  // scene order, in the world
    btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};  // around every solid in the world
    bool boundsEmpty = true;
    bool boundsDirty = false;  // a solid left: recompute instead of growing
    std::unordered_set<const Rigidbody*> warnedBodies;
    // What each component type is to physics, found once per type instead of two dynamic casts
    // per component at every structure change.
    enum class Role : std::uint8_t { Other, Collider, Rigidbody };
    std::unordered_map<const std::type_info*, Role> roles;
    // The roles last asked for, by a few bits of the type's address: a structure scan asks for
    // every component's, and a map lookup each cost more than the rest of the scan.
    struct RecentRole {
        const std::type_info* type = nullptr;
        Role role = Role::Other;
    };
    RecentRole recentRoles[64];
    Role RoleOf(const Component& c) {
        const std::type_info* type = &typeid(c);
        const RecentRole& recent = recentRoles[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 64];
        return recent.type == type ? recent.role : FindRole(c);
    }
    Role FindRole(const Component& c);

    struct Pair {
        Collider* trigger;
        Collider* body;
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    enum class EventType { Enter, Stay, Exit };
    struct Event {
        EventType type;
        Pair pair;
    };
    std::vector<Pair> overlaps, current;
    std::vector<Event> events;

    PhysicsStats counters;
};

// Geometry helpers shared by the system and the controller.
inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Whether the collider takes part in physics right now (alive, enabled, its object active).
bool IsLive(const Collider* c);

}  // namespace hh
