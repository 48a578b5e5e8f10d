/*
 * Casts rays into small scenes and checks which collider stops them, at what distance, and that a
 * miss leaves the hit's collider null. Objects come from the fixture, and its Ray and RayName
 * forward to Physics::Raycast; within a test they share one scene, so whatever an earlier part
 * leaves behind can still stop a later ray. Many rays follow a change with no step between,
 * because a query has to see the scene as it stands at that moment. One test builds a runtime
 * without a PhysicsSystem instead, and the last reads a stored hit back as text through a registry
 * of its own.
 */
#include <cmath>
#include <limits>

#include "platform/core/registry.h"
#include "tests/platform/physics/physics_fixture.h"

namespace hh::test {
namespace {

using RaycastTest = PhysicsFixture;

// Ray length against a target whose near face is `distance` in front of the origin.
TEST_F(RaycastTest, LengthDecidesWhetherTheTargetIsReached) {
    struct Case {
        float distance;
        float length;
        bool hit;
    };
    const Case cases[] = {
        {1.9f, 2, true},     {2.1f, 2, false},   {3.9f, 4, true},
        {4.1f, 4, false},    {0.5f, 0.4f, false}, {1.9f, Physics::kUnlimited, true},
        {250, Physics::kUnlimited, true}, {9000, Physics::kUnlimited, true},
        {9000, std::numeric_limits<float>::max(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target at " + std::to_string(c.distance) + ", length " + std::to_string(c.length));
        // The cube is 1 deep, so its centre goes half a unit beyond the wanted near face: for 1.9
        // it stands at 2.4. No step follows; the ray has to find it unaided.
        BoxCollider* target = Box("Target", {0, 1, c.distance + 0.5f}, {1, 1, 1});
        RaycastHit hit;
        EXPECT_EQ(Ray({0, 1, 0}, {0, 0, 1}, c.length, &hit), c.hit);
        if (c.hit) {
            EXPECT_EQ(hit.collider, target);
            EXPECT_EQ(hit.gameObject(), target->gameObject());
            // Precision holds for far targets too: unlimited rays stop at the scene's bounds.
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f * std::max(1.0f, c.distance / 100));
            // The allowance is 0.001 up to a distance of 100 and then grows in proportion, as
            // float spacing does: 0.0025 at 250 and 0.09 at 9000.
            EXPECT_NEAR(hit.point.z, c.distance, 1e-3f * std::max(1.0f, c.distance / 100));
            EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
        } else {
            EXPECT_EQ(hit.collider, nullptr);
        }
        // Without this the target at 1.9 would stay and stop the next ray of length 2, which is
        // meant to fall short of 2.1.
        Component::Destroy(target->gameObject());
    }
}

TEST_F(RaycastTest, FirstColliderAlongTheRayWins) {
    // Created far first, so scene order and distance disagree.
    Box("Far", {0, 1, 6}, {1, 1, 1});
    Box("Near", {0, 1, 3}, {1, 1, 1});
    Box("Behind", {0, 1, -3}, {1, 1, 1});
    // Spans x from 1.5 to 2.5, so it is closest to the origin but off the line of the rays at x =
    // 0.
    Box("Beside", {2, 1, 1}, {1, 1, 1});
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}), "Near");
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, -1}), "Behind");
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 2.5f}), "Near") << "direction needs no normalising";
    EXPECT_EQ(RayName({0, 1, 7}, {0, 0, -1}), "Far");
}

TEST_F(RaycastTest, WhatNeverStopsARay) {
    struct Case {
        const char* name;
        void (*setup)(GameObject* blocker, BoxCollider* box);
    };
    const Case cases[] = {
        {"trigger volume", [](GameObject*, BoxCollider* b) { b->isTrigger = true; }},
        {"inactive object", [](GameObject* o, BoxCollider*) { o->SetActive(false); }},
        {"inactive parent", [](GameObject* o, BoxCollider*) { o->parent()->SetActive(false); }},
        {"destroyed object", [](GameObject* o, BoxCollider*) { Component::Destroy(o); }},
        {"destroyed collider", [](GameObject*, BoxCollider* b) { Component::Destroy(b); }},
        {"disabled collider", [](GameObject*, BoxCollider* b) { b->enabled = false; }},
    };
    // Stands behind every blocker with its near face at 4.9, so a ray that passes the blocker
    // names Wall rather than nothing.
    Box("Wall", {0, 1, 5}, {4, 4, 0.2f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra parent lets one row switch off the parent alone, and gives the cleanup a
        // handle that no row destroys.
        GameObject* holder = Object("Holder", {});
        GameObject* blocker = Object("Blocker", {0, 1, 2}, holder);
        auto* box = blocker->AddComponent<BoxCollider>();
        box->size = {2, 2, 0.5f};
        Step();
        // Proves that the blocker does stop the ray beforehand; otherwise a Wall result after the
        // change would mean nothing.
        ASSERT_EQ(RayName({0, 1, 0}, {0, 0, 1}, 10), "Blocker");
        // Two rows destroy the object or its collider, so `blocker` and `box` are not used after
        // this call.
        c.setup(blocker, box);
        EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}, 10), "Wall") << "right after the change";
        Step();
        EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}, 10), "Wall") << "after a step";
        Component::Destroy(holder);
    }
}

// The look-at ray starts at the camera, inside the player's own capsule.
TEST_F(RaycastTest, TheColliderHoldingTheOriginIsNotHit) {
    CharacterController* player = Player({0, 1, 0});
    Box("Wall", {0, 1, 3}, {4, 4, 0.2f});
    Step();
    RaycastHit hit;
    // The capsule spans y from 0 to 2 with its upper cap centred at 1.5, so an origin at 1.6 lies
    // inside it. The wall's near face is at 3 - 0.1 = 2.9.
    ASSERT_TRUE(Ray({0, 1.6f, 0}, {0, 0, 1}, 5, &hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.distance, 2.9f, 1e-3f);
    // From outside, the same capsule does stop a ray.
    ASSERT_TRUE(Ray({0, 1, -3}, {0, 0, 1}, 5, &hit));
    EXPECT_EQ(hit.collider, player);
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f);

    // Any shape: a ray leaving a box, sphere or capsule it starts in passes on.
    auto* sphere = Object("Ball", {0, 1, -10})->AddComponent<SphereCollider>();
    auto* capsule = Object("Pill", {0, 1, -20})->AddComponent<CapsuleCollider>();
    auto* box = Box("Crate", {0, 1, -30}, {2, 2, 2});
    for (Collider* c : {static_cast<Collider*>(sphere), static_cast<Collider*>(capsule), static_cast<Collider*>(box)}) {
        // Off centre, yet inside all three shapes. Each ray then runs along +z to the next object:
        // from Crate at -30 to Pill, from Pill at -20 to Ball, and from Ball at -10 to Player.
        Vec3 inside = c->gameObject()->position() + Vec3{0.1f, 0.2f, 0};
        EXPECT_EQ(RayName(inside, {0, 0, 1}, 50), c == sphere ? "Player" : c == capsule ? "Ball" : "Pill")
            << c->gameObject()->name();
    }
}

TEST_F(RaycastTest, SeesChangesMadeSinceTheLastStep) {
    Box("Wall", {0, 1, 8}, {4, 4, 0.2f});
    Step();
    // Created after the step.
    BoxCollider* door = Box("Door", {0, 1, 4}, {1, 2, 0.2f});
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}), "Door");
    // Moved out of the way, never having moved before.
    door->gameObject()->SetPosition({5, 1, 4});
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}), "Wall");
    // Turned edge-on to the ray; then grown by scale.
    door->gameObject()->SetPosition({0, 1, 4});
    door->gameObject()->SetLocalEulerAngles({0, 90, 0});
    RaycastHit hit;
    // The turn lays the door's 0.2 thickness along x, so it covers only -0.1 to 0.1 and the ray at
    // 0.3 goes by.
    ASSERT_TRUE(Ray({0.3f, 1, 0}, {0, 0, 1}, 20, &hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall") << "a 0.2-wide door seen edge-on";
    door->gameObject()->SetLocalScale({1, 1, 4});  // 0.8 thick now, turned across the ray
    // Scaling local z by 4 makes 0.2 * 4 = 0.8, which covers x from -0.4 to 0.4 and so reaches the
    // ray at 0.3.
    EXPECT_EQ(RayName({0.3f, 1, 0}, {0, 0, 1}), "Door");
    // A field edit.
    door->size = {1, 2, 0.05f};
    // The scale of 4 still applies: 0.05 * 4 = 0.2, back to 0.1 on either side, and the ray passes
    // again.
    EXPECT_EQ(RayName({0.3f, 1, 0}, {0, 0, 1}), "Wall");
}

TEST_F(RaycastTest, ChildCollidersFollowTheirParent) {
    GameObject* cupboard = Object("Cupboard", {0, 0, 0});
    GameObject* drawer = Object("Drawer", {0, 1, 3}, cupboard);
    drawer->AddComponent<BoxCollider>()->size = {1, 0.5f, 1};
    Step();
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}, 5), "Drawer");
    // Only the parent changes from here on; the drawer's own local position stays 0, 1, 3. It
    // moves to y = 3, and the half turn below then takes it to z = -3.
    cupboard->SetLocalPosition({0, 2, 0});
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}, 5), "none");
    EXPECT_EQ(RayName({0, 3, 0}, {0, 0, 1}, 5), "Drawer");
    cupboard->SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(RayName({0, 3, 0}, {0, 0, -1}, 5), "Drawer");
    cupboard->SetLocalScale({1, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(Ray({0, 3, 0}, {0, 0, -1}, 10, &hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f) << "the drawer sits at 6 with a depth of 2";
}

TEST_F(RaycastTest, BadInputMissesQuietly) {
    Box("Wall", {0, 1, 3}, {4, 4, 0.2f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float length;
    };
    const Case cases[] = {
        {"zero direction", {0, 1, 0}, {0, 0, 0}, 10},
        {"NaN origin", {nan, 1, 0}, {0, 0, 1}, 10},
        {"infinite origin", {0, inf, 0}, {0, 0, 1}, 10},
        {"NaN direction", {0, 1, 0}, {0, nan, 1}, 10},
        {"NaN length", {0, 1, 0}, {0, 0, 1}, nan},
        {"negative length", {0, 1, 0}, {0, 0, 1}, -5},
        {"zero length", {0, 1, 0}, {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        hit.collider = reinterpret_cast<Collider*>(&hit);  // stale garbage the call must clear
        // Calls Physics::Raycast directly, since the fixture's Ray fills a fresh hit and copies it
        // over, which would hide whether the call itself clears the old collider.
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.length));
        EXPECT_EQ(hit.collider, nullptr);
    }
    EXPECT_EQ(RayName({0, 1, 0}, {0, 0, 1}, 10), "Wall") << "good input still works";
}

TEST(RaycastWithoutPhysics, MissesWhenTheRuntimeHasNoPhysicsSystem) {
    Runtime runtime;
    Scene& scene = runtime.AdoptScene(std::make_unique<Scene>("t", "", 1));
    // The default box sits at the origin, right in the ray's path, so only the absent system can
    // explain the miss.
    scene.CreateObject("Wall")->AddComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, nullptr);
}

// Game components keep their last hit in a registered field; tools print it by path.
struct Looker : Component {
    HH_KIND(Looker)
    RaycastHit vision;
    static void Describe(KindBuilder<Looker>& k) { k.state("vision", &Looker::vision); }
};

TEST_F(RaycastTest, HitRecordsPrintAsThePathOfTheHitObject) {
    // A registry of its own keeps Looker out of the global one that other tests share.
    Registry registry;
    registry.Add<Looker>("tests");
    const FieldInfo* field = registry.Find("Looker")->FindField("vision");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, FieldType::HitRecord);

    GameObject* house = Object("House", {});
    GameObject* door = Object("Door", {0, 1, 3}, house);
    door->AddComponent<BoxCollider>();
    auto* looker = Object("Eye", {})->AddComponent<Looker>();
    EXPECT_EQ(field->get(*looker), "none");
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, looker->vision, 5));
    EXPECT_EQ(field->get(*looker), "House/Door");
    // The same record is reused for a ray that misses, so the old hit must be wiped and not left
    // to print as House/Door.
    Physics::Raycast({0, 1, 0}, {0, 0, -1}, looker->vision, 5);
    EXPECT_EQ(field->get(*looker), "none");
}

}  // namespace
}  // namespace hh::test
