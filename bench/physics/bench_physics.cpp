// Physics costs beside bare Bullet on the same geometry: 600 static boxes (a house's walls and
// furniture), the player standing inside 20 trigger volumes, and the player's look-at ray.
//
//   bench_physics                       # all four, then the two ratios
//   bench_physics --benchmark_filter=Ray
//
// Ratios, not absolute times, are what to compare between machines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "platform/core/runtime.h"
#include "platform/physics/physics.h"
#include "platform/physics/world.h"

namespace {

using namespace hh;

constexpr int kBoxes = 600;
constexpr int kVolumes = 20;
const Vec3 kPlayer{31, 1, 21};  // between grid boxes, facing +z
const Vec3 kEye{31, 1.6f, 21};
const Vec3 kTarget{31, 1.6f, 22.7f};  // a crate 1.5 in front of the eye (its face at 22.45)

// The geometry both worlds hold: centre and size of every box, and of every volume.
struct Layout {
    std::vector<std::pair<Vec3, Vec3>> boxes, volumes;
    Layout() {
        // A 30 x 20 grid of furniture-sized boxes 2 apart, with one aisle where the player stands.
        for (int i = 0; boxes.size() < kBoxes - 1; ++i) {
            Vec3 c{float(i % 30) * 2 + 0.0f, 0.5f, float(i / 30) * 2 + 0.0f};
            if (c.x == 30 || c.x == 32) continue;  // the aisle
            boxes.push_back({c, {1, 1, 1}});
        }
        boxes.push_back({kTarget, {1, 1, 0.5f}});
        // Nested volumes around the player, each a little larger and off-centre.
        for (int i = 0; i < kVolumes; ++i) {
            float s = 2.5f + 0.25f * float(i);
            volumes.push_back({kPlayer + Vec3{0.05f * float(i % 3), 0, -0.05f * float(i % 4)}, {s, 3, s}});
        }
    }
};

// Counts stays, standing in for the look-at reactions.
class StayCounter : public Component {
public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

struct House {
    Runtime runtime;
    PhysicsSystem* physics = nullptr;
    GameObject* player = nullptr;
    std::vector<StayCounter*> counters;

    House() {
        physics = runtime.AddSystem(std::make_unique<PhysicsSystem>());
        Scene& scene = runtime.AdoptScene(std::make_unique<Scene>("bench", "", 1));
        Layout layout;
        GameObject* house = scene.CreateObject("House");
        int n = 0;
        for (auto& [c, s] : layout.boxes) {
            GameObject* o = scene.CreateObject("Box" + std::to_string(n++), house);
            o->SetLocalPosition(c);
            o->AddComponent<BoxCollider>()->size = s;
        }
        n = 0;
        for (auto& [c, s] : layout.volumes) {
            GameObject* o = scene.CreateObject("Volume" + std::to_string(n++));
            o->SetLocalPosition(c);
            auto* b = o->AddComponent<BoxCollider>();
            b->size = s;
            b->isTrigger = true;
            counters.push_back(o->AddComponent<StayCounter>());
        }
        player = scene.CreateObject("Player");
        player->SetLocalPosition(kPlayer);
        player->AddComponent<CharacterController>();
        physics->PhysicsStep(0.02f);
    }
};

// Bare Bullet: the same boxes as static objects, the volumes as ghost objects with the pair
// callback, the player a kinematic capsule; statics asleep and only active AABBs updated.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCapsuleShape capsule{0.5f, 1};
    btCollisionObject player;

    BareWorld() {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setForceUpdateAllAabbs(false);
        Layout layout;
        for (auto& [c, s] : layout.boxes) Add(std::make_unique<btCollisionObject>(), c, s, false);
        for (auto& [c, s] : layout.volumes) Add(std::make_unique<btGhostObject>(), c, s, true);
        player.setCollisionShape(&capsule);
        player.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(kPlayer.x, kPlayer.y, kPlayer.z)));
        player.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        player.setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&player, btBroadphaseProxy::CharacterFilter, btBroadphaseProxy::AllFilter);
        world.performDiscreteCollisionDetection();
    }
    ~BareWorld() {
        world.removeCollisionObject(&player);
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Add(std::unique_ptr<btCollisionObject> o, Vec3 c, Vec3 s, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.x / 2, s.y / 2, s.z / 2)));
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter,
                                 trigger ? btBroadphaseProxy::CharacterFilter
                                         : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
};

// The player shuffles a millimetre each step, as a standing player's gravity push does.
Vec3 Shuffle(benchmark::IterationCount i) { return kPlayer + Vec3{(i & 1) ? 0.001f : 0.0f, 0, 0}; }

void BM_PhysicsStep(benchmark::State& state) {
    House h;
    benchmark::IterationCount i = 0;
    for (auto _ : state) {
        h.player->SetPosition(Shuffle(++i));
        h.physics->PhysicsStep(0.02f);
    }
    if (h.physics->stats().overlaps != kVolumes || h.counters.back()->stays == 0)
        state.SkipWithError("the player is not inside every volume");
}

void BM_BareBulletStep(benchmark::State& state) {
    BareWorld w;
    benchmark::IterationCount i = 0;
    for (auto _ : state) {
        Vec3 p = Shuffle(++i);
        w.player.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        w.world.performDiscreteCollisionDetection();
    }
    int inside = 0;
    for (auto& o : w.objects)
        if (auto* g = btGhostObject::upcast(o.get())) inside += g->getNumOverlappingObjects() > 0;
    if (inside != kVolumes) state.SkipWithError("the player is not inside every volume");
}

// The look-at ray as the game casts it: from a trigger volume's stay reaction, during a step.
class LookAt : public Component {
public:
    benchmark::State* state = nullptr;
    bool hitTarget = true;
    void OnTriggerStay(Collider&) override {
        if (!state) return;
        RaycastHit hit;
        for (auto _ : *state) {
            benchmark::DoNotOptimize(Physics::Raycast(kEye, {0, 0, 1}, hit, 2));
        }
        hitTarget = hit.collider && hit.gameObject()->name() == "Box" + std::to_string(kBoxes - 1);
        state = nullptr;
    }
};

void BM_LookAtRay(benchmark::State& state) {
    House h;
    auto* look = h.counters.front()->gameObject()->AddComponent<LookAt>();
    look->state = &state;
    h.physics->PhysicsStep(0.02f);
    if (!look->hitTarget) state.SkipWithError("the ray missed the crate");
}

// The same ray from outside a step (an Update): every collider's version is looked at first.
void BM_RayOutsideStep(benchmark::State& state) {
    House h;
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast(kEye, {0, 0, 1}, hit, 2));
    }
    if (!hit.collider) state.SkipWithError("the ray missed the crate");
}

void BM_BareBulletRay(benchmark::State& state) {
    House h;  // the very world Physics::Raycast uses
    btCollisionWorld* world = h.physics->bulletWorld();
    btVector3 from(kEye.x, kEye.y, kEye.z), to(kEye.x, kEye.y, kEye.z + 2);
    const btCollisionObject* got = nullptr;
    for (auto _ : state) {
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = kGroupQuery;  // the mask leaves out trigger volumes
        cb.m_collisionFilterMask = kGroupSolid;
        world->rayTest(from, to, cb);
        got = cb.m_collisionObject;
        // Not DoNotOptimize(got): its "+m,r" form loses the store under GCC 12 here.
        benchmark::DoNotOptimize(static_cast<const void*>(got));
    }
    if (!got) state.SkipWithError("the ray missed the crate");
}

BENCHMARK(BM_PhysicsStep);
BENCHMARK(BM_BareBulletStep);
BENCHMARK(BM_LookAtRay);
BENCHMARK(BM_RayOutsideStep);
BENCHMARK(BM_BareBulletRay);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Ratio(const char* what, const std::string& ours, const std::string& bare, double goal) {
        if (!ns.count(ours) || !ns.count(bare)) return;
        double r = ns[ours] / ns[bare];
        if (goal > 0) std::printf("%-40s %6.2fx  (goal <= %.1fx) %s\n", what, r, goal, r <= goal ? "ok" : "OVER");
        else std::printf("%-40s %6.2fx\n", what, r);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.Ratio("physics step / bare Bullet step", "BM_PhysicsStep", "BM_BareBulletStep", 2.0);
    reporter.Ratio("look-at ray / raw Bullet rayTest", "BM_LookAtRay", "BM_BareBulletRay", 1.2);
    reporter.Ratio("ray from Update / raw Bullet rayTest", "BM_RayOutsideStep", "BM_BareBulletRay", 0);
    benchmark::Shutdown();
    return 0;
}
