// Scene objects: activity through the hierarchy, paths, tags and world transforms.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

// The tolerance absorbs float error from rotations. The label tells which of several transform
// checks failed.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(SceneObject, ActiveInHierarchyNeedsEveryAncestorActive) {
    Scene s("t", "", 1);
    GameObject* house = s.CreateObject("House");
    GameObject* hall = s.CreateObject("Hall", house);
    GameObject* lamp = s.CreateObject("Lamp", hall);
    EXPECT_TRUE(lamp->activeInHierarchy());
    // Switching off the house leaves the lamp's own flag alone, so switching it on again brings
    // the lamp back without touching it.
    house->SetActive(false);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_FALSE(lamp->activeInHierarchy());
    house->SetActive(true);
    lamp->SetActive(false);
    EXPECT_TRUE(hall->activeInHierarchy());
    EXPECT_FALSE(lamp->activeInHierarchy());
    EXPECT_EQ(lamp->path(), "House/Hall/Lamp");
    EXPECT_EQ(s.Find("House/Hall/Lamp"), lamp) << "Find sees inactive objects";
    EXPECT_EQ(s.Find("Hall/Lamp"), nullptr) << "paths start at a root";
    EXPECT_EQ(s.Find(""), nullptr);
}

// HasPath answers what path() == p answers, names built in code (a '/' inside, empty) included.
TEST(SceneObject, HasPathMatchesTheBuiltPath) {
    Scene s("t", "", 1);
    GameObject* a = s.CreateObject("A");
    GameObject* ab = s.CreateObject("B", a);
    // A slash inside a name makes the path A/B/x/y, just like a deeper chain of objects. The empty
    // name below gives "A/", and its child "A//C".
    GameObject* slash = s.CreateObject("x/y", ab);
    GameObject* empty = s.CreateObject("", a);
    GameObject* under = s.CreateObject("C", empty);
    const char* probes[] = {"", "A", "B", "A/B", "A/B/", "/A/B", "A//B", "A/B/x/y", "A/B/x", "B/x/y", "x/y",
                            "A/", "A//C", "A/C", "AA/B", "A/BB", "A/B/x/yy"};
    // All 5 objects meet all 17 probes, with path() as the reference. Near misses such as "A/BB"
    // and "A/B/x" catch a comparison that accepts a mere prefix or stops early.
    for (GameObject* o : {a, ab, slash, empty, under})
        for (const char* p : probes) EXPECT_EQ(o->HasPath(p), o->path() == p) << '"' << o->path() << "\" vs \"" << p << '"';
}

TEST(SceneObject, TagsCompareExactly) {
    Scene s("t", "", 1);
    GameObject* o = s.CreateObject("Key");
    o->tag = "Drawer2";
    EXPECT_TRUE(o->CompareTag("Drawer2"));
    EXPECT_FALSE(o->CompareTag("Drawer"));
    // Neither a shared prefix nor a different letter case counts as a match.
    EXPECT_FALSE(o->CompareTag("drawer2"));
}

TEST(SceneObject, WorldTransformsRoundTripUnderARotatedScaledParent) {
    Scene s("t", "", 1);
    GameObject* parent = s.CreateObject("Cabinet");
    parent->SetLocalPosition({2, 0, -3});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    GameObject* child = s.CreateObject("Drawer", parent);
    // Scale comes first, then rotation, then the parent's position: 0,0,1 becomes 0,0,2, then
    // 2,0,0, and adding 2,0,-3 gives 4,0,-3.
    child->SetLocalPosition({0, 0, 1});
    // +z turned 90 degrees about y points along +x, scaled by 2.
    ExpectNear(child->position(), {4, 0, -3}, "child world position");

    // The setter has to undo the parent's transform: the offset -1,5,10 turned back and halved is
    // a local position of -5,2.5,-0.5.
    child->SetPosition({1, 5, 7});
    ExpectNear(child->position(), {1, 5, 7}, "SetPosition round trip");
    Quat want = Quat::Euler({10, 45, 0});
    child->SetRotation(want);
    ExpectNear(child->forward(), want * Vec3{0, 0, 1}, "SetRotation round trip");
    ExpectNear(child->lossyScale(), {2, 2, 2}, "lossy scale");
    unsigned v = child->transformVersion();
    child->SetLocalPosition({0, 0, 0});
    // Only growth is required, so a write may raise the version by more than one.
    EXPECT_GT(child->transformVersion(), v) << "a transform write is visible to physics";
}

}  // namespace
}  // namespace hh
