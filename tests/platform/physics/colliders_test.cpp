// Colliders as scene files and the world see them: fields, defaults, placement from the object's
// transform, bad data, and how little a step does when nothing changed.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/core/scene_file.h"
#include "platform/io/log.h"
#include "platform/physics/world.h"
#include "tests/platform/physics/physics_fixture.h"

namespace hh::test {
namespace {

using ColliderTest = PhysicsFixture;

// A kind holding a reference to any collider, as a scene file would write "Player#Collider".
class ColliderRef : public Component {
public:
    HH_KIND(ColliderRef)
    Collider* target = nullptr;
    static void Describe(KindBuilder<ColliderRef>& k) { k.field("target", &ColliderRef::target); }
};

// Registers the physics kinds before the text is parsed, since the scene names them by type.
// `errors` is handed on to the loader, so a caller can print why it got no scene. The clip cache
// lives only for this call.
std::unique_ptr<Scene> Build(const std::string& json, std::vector<std::string>* errors) {
    RegisterPhysicsKinds(Registry::Global());
    ClipCache clips;
    return BuildSceneFromText(json, "scenes/t.json", 1, Registry::Global(), "scenes", clips, errors);
}

// Defaults lists its components by type alone, so the values read from it come from the kinds
// themselves. Set gives the same five kinds explicit values, so a field the loader skipped would
// keep its default: the box size would read 1, 1, 1 instead of 2, 3, 4.
TEST(ColliderKinds, SceneFilesSetFieldsAndKeepDefaults) {
    std::vector<std::string> errors;
    auto scene = Build(R"({ "name": "t", "objects": [
        { "name": "Defaults", "components": [
            { "type": "BoxCollider" }, { "type": "SphereCollider" }, { "type": "CapsuleCollider" },
            { "type": "CharacterController" }, { "type": "Rigidbody" } ] },
        { "name": "Set", "components": [
            { "type": "BoxCollider", "size": [2, 3, 4], "center": [0, 1, 0], "isTrigger": true },
            { "type": "SphereCollider", "radius": 2 },
            { "type": "CapsuleCollider", "radius": 0.25, "height": 1 },
            { "type": "CharacterController", "height": 1.8, "radius": 0.4, "stepOffset": 0.2, "slopeLimit": 30 },
            { "type": "Rigidbody", "isKinematic": false, "freezeRotation": true } ] } ] })",
                       &errors);
    // Ends the test when loading fails, because the lines below dereference what Find and
    // GetComponent return with no null check of their own.
    ASSERT_TRUE(scene) << ::testing::PrintToString(errors);

    GameObject* d = scene->Find("Defaults");
    EXPECT_EQ(d->GetComponent<BoxCollider>()->size, (Vec3{1, 1, 1}));
    EXPECT_FALSE(d->GetComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(d->GetComponent<SphereCollider>()->radius, 0.5f);
    EXPECT_EQ(d->GetComponent<CapsuleCollider>()->radius, 0.5f);
    EXPECT_EQ(d->GetComponent<CapsuleCollider>()->height, 2);
    EXPECT_EQ(d->GetComponent<CharacterController>()->height, 2);
    EXPECT_EQ(d->GetComponent<CharacterController>()->radius, 0.5f);
    // Kinematic is the default, so the explicit false given to Set is a real change and not a
    // repeat of the default.
    EXPECT_TRUE(d->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(d->GetComponent<Rigidbody>()->freezeRotation);

    GameObject* s = scene->Find("Set");
    auto* box = s->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, (Vec3{2, 3, 4}));
    EXPECT_EQ(box->center, (Vec3{0, 1, 0}));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(s->GetComponent<SphereCollider>()->radius, 2);
    EXPECT_EQ(s->GetComponent<CapsuleCollider>()->height, 1);
    auto* cc = s->GetComponent<CharacterController>();
    // Compared exactly: the JSON number 1.8 has to end up as the same float as the literal 1.8f,
    // with no rounding slack.
    EXPECT_EQ(cc->height, 1.8f);
    EXPECT_EQ(cc->stepOffset, 0.2f);
    EXPECT_EQ(cc->slopeLimit, 30);
    EXPECT_FALSE(s->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(s->GetComponent<Rigidbody>()->freezeRotation);
}

TEST(ColliderKinds, EveryColliderSatisfiesCollider) {
    RegisterPhysicsKinds(Registry::Global());
    // Collider itself is in the list, so a kind must satisfy its own name as well as that of its
    // base. The lookup is asserted because `k` is dereferenced right after it.
    for (const char* name : {"Collider", "BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"}) {
        const KindInfo* k = Registry::Global().Find(name);
        ASSERT_NE(k, nullptr) << name;
        EXPECT_TRUE(k->Satisfies("Collider")) << name;
        EXPECT_EQ(k->family, "platform/physics");
    }
    // The counter-example: a Satisfies that answered true for everything would pass the loop above
    // but not this line.
    EXPECT_FALSE(Registry::Global().Find("Rigidbody")->Satisfies("Collider"));
    // A controller is always solid; it offers no isTrigger to scene files.
    EXPECT_EQ(Registry::Global().Find("CharacterController")->FindField("isTrigger"), nullptr);
}

// A component with a Collider reference, the way game kinds hold one.
struct ColliderHolder : Component {
    HH_KIND(ColliderHolder)
    Collider* target = nullptr;
    static void Describe(KindBuilder<ColliderHolder>& k) { k.field("target", &ColliderHolder::target); }
};

TEST(ColliderKinds, AnyConcreteColliderFillsAColliderReference) {
    // Goes into the same global registry that Build reads, and before the parse, so that the type
    // name in the text is known.
    Registry::Global().Add<ColliderHolder>("tests");
    std::vector<std::string> errors;
    auto scene = Build(R"({ "name": "t", "objects": [
        { "name": "Player", "components": [ { "type": "CharacterController" } ] },
        { "name": "Door", "components": [ { "type": "BoxCollider" } ] },
        { "name": "Holder", "components": [
            { "type": "ColliderHolder", "target": "Player#CharacterController" },
            { "type": "ColliderHolder", "target": "Door#BoxCollider" } ] } ] })",
                       &errors);
    ASSERT_TRUE(scene) << ::testing::PrintToString(errors);
    // Two components of one kind sit on Holder, so they are read by position and not by kind. The
    // static_cast is unchecked and relies on components() keeping the order of the file.
    auto& comps = scene->Find("Holder")->components();
    EXPECT_EQ(static_cast<ColliderHolder*>(comps[0].get())->target,
              scene->Find("Player")->GetComponent<CharacterController>());
    EXPECT_EQ(static_cast<ColliderHolder*>(comps[1].get())->target, scene->Find("Door")->GetComponent<BoxCollider>());
}

// Shapes take the object's world transform: position, rotation, lossy scale, and `center`.
TEST_F(ColliderTest, ShapesFollowTheLossyScaleAndCenter) {
    struct Case {
        const char* name;
        Vec3 from;
        float expect;  // distance to the first hit along +z, or -1 for a miss
    };
    // Only the parent is scaled, so the ball gets its size through the lossy scale. The largest
    // axis counts even though the ray runs along z, where the scale is 2: the first hit is at 10 -
    // 1.5 = 8.5, not 10 - 1 = 9. At height 1.4 the half chord is sqrt(2.25 - 1.96), about 0.54, so
    // the hit is near 9.46.
    GameObject* big = Object("Big", {0, 0, 10});
    big->SetLocalScale({2, 3, 2});
    GameObject* ball = Object("Ball", {0, 0, 0}, big);
    ball->AddComponent<SphereCollider>();  // radius 0.5 * 3 = 1.5 in the world

    // The x and z scale of 1 keeps the radius at 0.5, while the y scale halves the height to 0.75.
    // That is less than the two radii, 1.0, so the caps alone remain: the top is at 0.5 and not at
    // 0.375, which is why a ray at 0.45 still hits.
    GameObject* pill = Object("Pill", {20, 0, 10});
    pill->SetLocalScale({1, 0.5f, 1});
    pill->AddComponent<CapsuleCollider>()->height = 1.5f;  // 0.75 tall: below two radii, a sphere of 0.5

    // The offset of 1 becomes -1 by the mirrored scale, and the quarter turn about y carries local
    // -x to world +z, so the box is centred at z = 11. Its length of 4 reaches 2 back from there,
    // giving a near face at 9. Local z, 1 wide, now lies along world x: 39.5 to 40.5.
    GameObject* shelf = Object("Shelf", {40, 0, 10});
    shelf->SetLocalEulerAngles({0, 90, 0});
    shelf->SetLocalScale({-1, 1, 1});  // mirrored: still a box
    auto* board = shelf->AddComponent<BoxCollider>();
    board->size = {4, 0.2f, 1};  // 4 long in local x, which the turn lays along world z
    board->center = {1, 0, 0};   // mirrored, then turned: the offset lands at world +z

    const Case cases[] = {
        {"sphere scaled by the largest axis", {0, 0, 0}, 8.5f},
        {"sphere reaches 1.4 up", {0, 1.4f, 0}, 10 - std::sqrt(1.5f * 1.5f - 1.4f * 1.4f)},
        {"sphere ends at 1.5", {0, 1.55f, 0}, -1},
        {"short capsule is a sphere", {20, 0, 0}, 9.5f},
        {"short capsule is 0.5 high", {20, 0.45f, 0}, 10 - std::sqrt(0.25f - 0.45f * 0.45f)},
        {"short capsule ends at 0.5", {20, 0.55f, 0}, -1},
        {"turned, mirrored, offset box", {40, 0, 0}, 10 + 1 - 2},
        {"box is 1 wide after the turn", {40.45f, 0, 0}, 9},
        {"box ends at 0.5", {40.55f, 0, 0}, -1},
    };
    // No step runs in this test, so the first ray alone has to bring the new objects into the
    // physics world.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Ray(c.from, {0, 0, 1}, 30, &hit);
        // A negative `expect` stands for a miss. A wrong answer ends the whole test here, so
        // `hit.distance` is compared only after an expected hit.
        ASSERT_EQ(got, c.expect >= 0);
        if (got) {
            EXPECT_NEAR(hit.distance, c.expect, 2e-3f);
        }
    }
}

TEST_F(ColliderTest, BadShapesAreReportedAndLeftOut) {
    ScopedLogCapture capture(true);
    // The row along z is Plain at 2, Lost at 3, Flat at 4 and Wall at 5. A ray down the row names
    // the nearest one that is really in the world, so the expected name shows which were left out.
    Box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    GameObject* plain = Object("Plain", {0, 0, 2});
    plain->AddComponent<Collider>();
    GameObject* lost = Object("Lost", {0, 0, 3});
    lost->AddComponent<BoxCollider>()->size = {4, 4, 0.2f};
    lost->SetLocalScale({1, std::numeric_limits<float>::quiet_NaN(), 1});
    GameObject* flat = Object("Flat", {0, 0, 4});
    flat->AddComponent<BoxCollider>()->size = {4, 4, 0};  // a sheet: still stops rays
    GameObject* inverted = Object("Inverted", {0, 5, 0});
    inverted->AddComponent<SphereCollider>()->radius = -1;  // taken as 1
    GameObject* drifting = Object("Drifting", {});
    drifting->AddComponent<Rigidbody>()->isKinematic = false;
    drifting->AddComponent<SphereCollider>();
    Step(3);
    EXPECT_EQ(capture.Count("Plain: Collider has no shape"), 1) << "once, not every step";
    EXPECT_EQ(capture.Count("Lost: BoxCollider has a non-finite"), 1);
    EXPECT_EQ(capture.Count("Drifting: Rigidbody.isKinematic is false"), 1);
    EXPECT_EQ(capture.Count("Inverted: SphereCollider has a negative size, radius or height"), 1);
    EXPECT_EQ(RayName({0, 5, -3}, {0, 0, 1}), "Inverted");
    RaycastHit hit;
    ASSERT_TRUE(Ray({0, 5, -3}, {0, 0, 1}, 10, &hit));
    // The ray starts 3 in front of the centre, so a radius of 1 gives 3 - 1 = 2. Falling back to
    // the default radius of 0.5 would give 2.5.
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    // Starts at z = 0.7, beyond the sphere of radius 0.5 that Drifting holds at the origin.
    // Passing z = 2 and z = 3 untouched proves that Plain and Lost are not in the world.
    EXPECT_EQ(RayName({0, 0, 0.7f}, {0, 0, 1}), "Flat");
    EXPECT_EQ(drifting->position(), (Vec3{})) << "nothing falls";
    // Fixed data comes back.
    lost->SetLocalScale({1, 1, 1});
    // No step follows the repair, so the ray itself must pick it up. Lost now has its near face at
    // 2.9, ahead of Flat at 4.
    EXPECT_EQ(RayName({0, 0, 0.7f}, {0, 0, 1}), "Lost");
}

// 600 still boxes must cost nothing but a look at their versions each step.
TEST_F(ColliderTest, AStepTouchesOnlyWhatChanged) {
    std::vector<GameObject*> boxes;
    GameObject* house = Object("House", {});
    for (int i = 0; i < 600; ++i) {
        // A grid of 30 columns and 20 rows, 2 apart, so the unit boxes do not touch. For example,
        // i = 31 lands at x = 2, z = 2. All share one parent, so that a single move can reach all
        // of them later.
        GameObject* o = Object("Box" + std::to_string(i), {float(i % 30) * 2, 0, float(i / 30) * 2}, house);
        o->AddComponent<BoxCollider>();
        boxes.push_back(o);
    }
    Player({-5, 1, -5});
    Step();
    // A copy taken as the baseline. The counters run on from step to step, so later checks compare
    // against it and add what each change should cost. The 601 are the 600 boxes and the player's
    // controller.
    PhysicsStats first = physics->stats();
    EXPECT_EQ(first.colliders, 601);
    EXPECT_EQ(first.inWorld, 601);
    EXPECT_EQ(first.placements, 601u);
    Step(5);
    EXPECT_EQ(physics->stats().placements, first.placements) << "nothing moved";
    EXPECT_EQ(physics->stats().rebuilds, first.rebuilds) << "nothing was added or removed";
    boxes[7]->SetLocalPosition({100, 0, 0});
    Step();
    EXPECT_EQ(physics->stats().placements, first.placements + 1);
    house->SetLocalPosition({0, 1, 0});  // moves every child
    Step();
    // Only the children of House are placed again; the player stands outside it. The running total
    // is 601 + 1 + 600 = 1202.
    EXPECT_EQ(physics->stats().placements, first.placements + 1 + 600);
    boxes[3]->SetActive(false);
    Step();
    // Taking one collider out costs one rebuild and leaves 601 - 1 = 600 in the world, while the
    // placements stay at 1202.
    EXPECT_EQ(physics->stats().rebuilds, first.rebuilds + 1);
    EXPECT_EQ(physics->stats().inWorld, 600);
    EXPECT_EQ(physics->stats().placements, first.placements + 601) << "a rebuild re-places nothing";
}

// Every field that shapes a collider, written between two rays with no step between: the second
// ray sees the edit. Each case stands in its own lane, with a ray along +z towards z = 5.
TEST_F(ColliderTest, EveryShapeFieldEditIsSeenByTheNextRay) {
    // `make` adds a collider with default fields and `edit` changes it through the base pointer.
    // The downcasts in the edits are unchecked, so each row must pair an edit with the maker of
    // that same kind.
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
        std::function<void(Collider*)> edit;
        float y;              // the ray's height
        float before, after;  // distance to the hit, -1 for a miss
    };
    auto box = [](GameObject* o) { return o->AddComponent<BoxCollider>(); };
    auto sphere = [](GameObject* o) { return o->AddComponent<SphereCollider>(); };
    auto capsule = [](GameObject* o) { return o->AddComponent<CapsuleCollider>(); };
    auto controller = [](GameObject* o) { return o->AddComponent<CharacterController>(); };
    // Used by the two height rows, whose ray runs at y = 1.2. With height 2 the top is at 1.0 and
    // the ray misses. With height 3 the upper cap is centred at 1.5 - 0.5 = 1.0, so the ray meets
    // it 0.2 above the centre, at 5 - sqrt(0.21), about 4.54.
    const float capTop = 5 - std::sqrt(0.25f - 0.2f * 0.2f);  // the cap of radius 0.5 met 0.2 above its centre
    // The default shapes reach 0.5 towards the ray, hence 5 - 0.5 = 4.5 before most edits. A box
    // depth of 3 moves the near face to 5 - 1.5 = 3.5, and a centre of z = -1 gives the same 3.5
    // as 4 - 0.5.
    const Case cases[] = {
        {"box size", box, [](Collider* c) { static_cast<BoxCollider*>(c)->size.z = 3; }, 0, 4.5f, 3.5f},
        {"box center", box, [](Collider* c) { c->center.z = -1; }, 0, 4.5f, 3.5f},
        {"sphere radius", sphere, [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 1; }, 0, 4.5f, 4},
        {"sphere center", sphere, [](Collider* c) { c->center = {0, 2, 0}; }, 0, 4.5f, -1},
        {"capsule radius", capsule, [](Collider* c) { static_cast<CapsuleCollider*>(c)->radius = 1; }, 0, 4.5f, 4},
        {"capsule height", capsule, [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 3; }, 1.2f, -1,
         capTop},
        {"controller radius", controller, [](Collider* c) { static_cast<CharacterController*>(c)->radius = 1; }, 0,
         4.5f, 4},
        {"controller height", controller, [](Collider* c) { static_cast<CharacterController*>(c)->height = 3; },
         1.2f, -1, capTop},
        {"disabled", box, [](Collider* c) { c->enabled = false; }, 0, 4.5f, -1},
        {"made a trigger", box, [](Collider* c) { c->isTrigger = true; }, 0, 4.5f, -1},
    };
    // Kept in the order of `cases`, since the loop below pairs collider, edit and lane by one
    // index. Lanes are 10 apart and no edit makes a shape wider than 2, so a ray meets only its
    // own collider.
    std::vector<Collider*> colliders;
    for (size_t i = 0; i < std::size(cases); ++i)
        colliders.push_back(cases[i].make(Object(cases[i].name, {10.0f * float(i), 0, 5})));
    Step();
    // Folds hit and miss into one number, -1 for a miss, so that a single EXPECT_NEAR covers both
    // outcomes.
    auto distance = [&](size_t i) {
        RaycastHit hit;
        return Ray({10.0f * float(i), cases[i].y, 0}, {0, 0, 1}, 20, &hit) ? hit.distance : -1.0f;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(distance(i), cases[i].before, 1e-3f);
        cases[i].edit(colliders[i]);
        EXPECT_NEAR(distance(i), cases[i].after, 1e-3f);
    }
}

// A NaN written into a field leaves the collider out, once: it is not placed anew at every sync
// (a NaN never equals itself), and a good value brings it back.
TEST_F(ColliderTest, ANaNFieldLeavesTheColliderOutOnce) {
    ScopedLogCapture capture(true);
    BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 0.2f});
    Step();
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "Wall");
    wall->size.y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "none");
    // Read after the ray that first saw the NaN, so the one placement it may cost is already in
    // the baseline. The five steps and the next ray must then add none.
    const std::uint64_t placements = physics->stats().placements;
    Step(5);
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "none");
    EXPECT_EQ(physics->stats().placements, placements) << "placed once, not at every sync";
    EXPECT_EQ(capture.Count("Wall: BoxCollider has a non-finite"), 1);
    wall->size.y = 4;
    EXPECT_EQ(RayName({0, 0, 0}, {0, 0, 1}), "Wall");
}

// Colliders at every depth of a turned, scaled chain are placed exactly where the objects' own
// world transform puts them, bit for bit, whichever link of the chain moves.
TEST_F(ColliderTest, PlacementsMatchTheObjectsWorldTransformExactly) {
    // Turns on several axes and uneven scales are stacked so that a wrong order of scale, rotation
    // and translation changes the result. Frame, Leaf and Knob keep the default scale and so take
    // theirs from above.
    GameObject* root = Object("Root", {1, 2, 3});
    root->SetLocalEulerAngles({10, 20, 30});
    root->SetLocalScale({1.5f, 1, 2});
    GameObject* frame = Object("Frame", {0.3f, -1, 2}, root);
    frame->SetLocalEulerAngles({-40, 5, 70});
    GameObject* pivot = Object("Pivot", {2, 0.5f, -1}, frame);
    pivot->SetLocalEulerAngles({0, 33, 0});
    pivot->SetLocalScale({0.7f, 1.2f, 0.9f});
    GameObject* leaf = Object("Leaf", {0.1f, 0.2f, 0.3f}, pivot);
    leaf->SetLocalEulerAngles({15, -25, 35});
    GameObject* knob = Object("Knob", {-0.5f, 0, 0.25f}, leaf);
    std::vector<Collider*> colliders;
    for (GameObject* o : {root, frame, pivot, leaf, knob}) {
        auto* box = o->AddComponent<BoxCollider>();
        box->center = {0.2f, -0.4f, 0.6f};
        colliders.push_back(box);
    }
    // Finds the proxy through the user pointer of Bullet's collision objects, skipping objects
    // that carry none. It searches anew for each check, so no pointer is held across a step that
    // might replace the proxy.
    auto placed = [&](const Collider* c) -> const Proxy* {
        const btCollisionObjectArray& objects = physics->bulletWorld()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (auto* p = static_cast<const Proxy*>(objects[i]->getUserPointer()); p && p->collider == c) return p;
        return nullptr;
    };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes build on one another: each starts from the pose the previous one left. The first
    // does nothing and checks the initial placement, and the last moves two links before a single
    // step.
    const Change changes[] = {
        {"first placement", [] {}},
        {"the leaf turns", [&] { leaf->SetLocalEulerAngles({15, -25, 80}); }},
        {"the pivot turns again and again", [&] { pivot->SetLocalEulerAngles({0, 61, 0}); }},
        {"the pivot turns once more", [&] { pivot->SetLocalEulerAngles({0, 88, 0}); }},
        {"the frame moves under a still pivot", [&] { frame->SetLocalPosition({0.5f, -1, 2.5f}); }},
        {"the root is scaled", [&] { root->SetLocalScale({1, 3, 0.5f}); }},
        {"the root turns and the knob moves", [&] {
             root->SetLocalEulerAngles({-5, 140, 12});
             knob->SetLocalPosition({-0.5f, 0.1f, 0.25f});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        Step();
        for (const Collider* c : colliders) {
            SCOPED_TRACE(c->gameObject()->name());
            const Proxy* p = placed(c);
            ASSERT_NE(p, nullptr);
            const GameObject* o = c->gameObject();
            // Scale comes first, then rotation, then position. For Root at the start, the centre
            // 0.2, -0.4, 0.6 becomes 0.3, -0.4, 1.2 before it is turned and moved by 1, 2, 3. The
            // comparison has no tolerance, so even rounding has to agree.
            const Vec3 center = o->position() + o->rotation() * Scale(c->center, o->lossyScale());
            const Quat rotation = o->rotation();
            EXPECT_EQ(p->worldCenter, center);
            // Compared component by component, so a quaternion of opposite sign fails here
            // although it describes the same rotation.
            EXPECT_TRUE(rotation.x == p->worldRotation.x && rotation.y == p->worldRotation.y &&
                        rotation.z == p->worldRotation.z && rotation.w == p->worldRotation.w);
        }
    }
}

// "Path#Collider" names whatever collider the object has: a character controller is one.
TEST(ColliderKinds, AReferenceToTheBaseKindFindsAConcreteCollider) {
    Registry::Global().Add<ColliderRef>("tests");
    std::vector<std::string> errors;
    auto scene = Build(R"({ "name": "t", "objects": [
        { "name": "Player", "components": [ { "type": "CharacterController" } ] },
        { "name": "Wall", "components": [ { "type": "BoxCollider" } ] },
        { "name": "Holder", "components": [ { "type": "ColliderRef", "target": "Player#Collider" } ] },
        { "name": "Holder2", "components": [ { "type": "ColliderRef", "target": "Wall#BoxCollider" } ] } ] })",
                       &errors);
    // Streams the first error only when there is one, since indexing an empty vector is undefined.
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
    // The text asks for the base kind, yet the stored pointer must be the very controller on
    // Player. Holder2 names the concrete kind, so both spellings are seen to work in one scene.
    EXPECT_EQ(scene->Find("Holder")->GetComponent<ColliderRef>()->target,
              scene->Find("Player")->GetComponent<CharacterController>());
    EXPECT_EQ(scene->Find("Holder2")->GetComponent<ColliderRef>()->target,
              scene->Find("Wall")->GetComponent<BoxCollider>());
}

}  // namespace
}  // namespace hh::test
