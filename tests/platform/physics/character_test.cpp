#include <cmath>

#include "platform/io/log.h"
#include "tests/platform/physics/physics_fixture.h"

namespace hh::test {
namespace {

using CharacterTest = PhysicsFixture;

constexpr float kGap = 0.03f;  // how far from exact contact a resting capsule may stay

Vec3 At(const CharacterController* c) { return c->gameObject()->position(); }

// Moves `count` times by `step`, the way a controller is driven frame by frame.
void MoveRepeatedly(CharacterController* c, Vec3 step, int count) {
    for (int i = 0; i < count; ++i) c->Move(step);
}

TEST_F(CharacterTest, StopsAboutOneRadiusFromAWallAndSlidesAlongIt) {
    struct Case {
        const char* name;
        Vec3 step;
        float expectZ;
    };
    const Case cases[] = {
        {"straight at the wall", {0.1f, 0, 0}, 0},
        {"diagonally", {0.1f, 0, 0.1f}, 5},
        {"diagonally, the other way", {0.1f, 0, -0.1f}, -5},
        {"in big strides", {0.7f, 0, 0}, 0},
    };
    Floor();
    Box("Wall", {3, 1.5f, 0}, {0.2f, 3, 40});  // face at x = 2.9
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterController* player = Player({0, 1.005f, 0});
        MoveRepeatedly(player, c.step, 50);
        EXPECT_NEAR(At(player).x, 2.9f - 0.5f, kGap);
        EXPECT_GT(At(player).x, 2.9f - 0.5f - kGap);
        EXPECT_NEAR(At(player).z, c.expectZ, 0.05f) << "the part along the wall is kept";
        EXPECT_NEAR(At(player).y, 1.005f, 1e-3f) << "pushing into a wall lifts nothing";
        Component::Destroy(player->gameObject());
    }
}

TEST_F(CharacterTest, StopsInACorner) {
    Floor();
    Box("WallX", {3, 1.5f, 0}, {0.2f, 3, 10});   // face at x = 2.9
    Box("WallZ", {0, 1.5f, 3}, {10, 3, 0.2f});   // face at z = 2.9
    CharacterController* player = Player({0, 1.005f, 0});
    MoveRepeatedly(player, {0.1f, -0.01f, 0.13f}, 80);
    EXPECT_NEAR(At(player).x, 2.4f, kGap);
    EXPECT_NEAR(At(player).z, 2.4f, kGap);
    EXPECT_TRUE(player->isGrounded());
}

TEST_F(CharacterTest, StandsOnTheFloorAndFallsWithoutOne) {
    Floor(10);  // x and z from -5 to 5
    CharacterController* player = Player({0, 3, 0});
    player->Move({0, -0.5f, 0});
    EXPECT_FALSE(player->isGrounded()) << "still in the air";
    EXPECT_NEAR(At(player).y, 2.5f, 1e-4f);
    MoveRepeatedly(player, {0, -0.5f, 0}, 10);
    EXPECT_TRUE(player->isGrounded());
    EXPECT_NEAR(At(player).y, 1, kGap) << "the capsule's bottom rests on the floor's top";
    EXPECT_GE(At(player).y, 1);
    // Walking stays on the floor and grounded, even with no downward push at all.
    player->Move({0.2f, 0, 0});
    EXPECT_TRUE(player->isGrounded());
    EXPECT_NEAR(At(player).x, 0.2f, 1e-4f);
    // Off the edge there is nothing to stand on.
    MoveRepeatedly(player, {0.5f, 0, 0}, 12);
    player->Move({0, -0.5f, 0});
    EXPECT_FALSE(player->isGrounded());
    EXPECT_LT(At(player).y, 0.6f);
    EXPECT_NEAR(player->lastMotion().y, -0.5f, 1e-4f);
}

TEST_F(CharacterTest, WalksUpStairsAndRampsButNotHigherLedgesOrSteepSlopes) {
    struct Case {
        const char* name;
        float height;  // of a ledge from x = 2 on; 0 for a ramp
        float rampDegrees;
        bool climbs;
    };
    const Case cases[] = {
        {"0.15 stair", 0.15f, 0, true},
        {"0.28 stair", 0.28f, 0, true},
        {"0.4 ledge", 0.4f, 0, false},
        {"1.0 table", 1.0f, 0, false},
        {"25 degree ramp", 0, 25, true},
        {"60 degree slope", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* floor = Floor();
        BoxCollider* obstacle;
        if (c.height > 0) {
            obstacle = Box("Ledge", {4, c.height / 2, 0}, {4, c.height, 4});
        } else {
            // A slab tilted about Z, rising towards +x, its lower end on the floor at x = 2.
            float a = c.rampDegrees * kDegToRad;
            obstacle = Box("Ramp", {2 + 2 * std::cos(a) + 0.05f * std::sin(a), 2 * std::sin(a) - 0.05f * std::cos(a), 0},
                           {4, 0.1f, 4});
            obstacle->gameObject()->SetLocalEulerAngles({0, 0, c.rampDegrees});
        }
        CharacterController* player = Player({0, 1.005f, 0});
        float fall = 0;
        for (int i = 0; i < 60; ++i) {  // 3 units per second for one second, with gravity
            fall += 9.81f / 60;
            player->Move({0.05f, -fall / 60, 0});
            if (player->isGrounded()) fall = 0;
        }
        if (c.climbs) {
            EXPECT_GT(At(player).x, 2.5f);
            EXPECT_GT(At(player).y, 1.1f) << "up on the stair or ramp";
        } else {
            EXPECT_LT(At(player).x, 2.0f);
            EXPECT_NEAR(At(player).y, 1, kGap) << "still on the floor";
        }
        Component::Destroy(player->gameObject());
        Component::Destroy(obstacle->gameObject());
        Component::Destroy(floor->gameObject());
    }
}

TEST_F(CharacterTest, TeleportingBySettingThePositionJustWorks) {
    Floor();
    Box("Wall", {13, 1.5f, 0}, {0.2f, 3, 10});  // face at x = 12.9
    CharacterController* player = Player({0, 1.005f, 0});
    player->Move({0.1f, 0, 0});
    player->gameObject()->SetPosition({12, 1.005f, 0});
    player->Move({1, 0, 0});
    EXPECT_NEAR(At(player).x, 12.4f, kGap) << "moved from the new place, stopped by the wall there";
    // Teleported into the wall: the next move starts by pushing out to the near side.
    player->gameObject()->SetPosition({12.7f, 1.005f, 0});
    player->Move({0, 0, 0});
    EXPECT_NEAR(At(player).x, 12.4f, kGap);
}

TEST_F(CharacterTest, GrowingBackFromACrouchPushesOutOfTheFloor) {
    Floor();
    CharacterController* player = Player({0, 1.005f, 0});
    player->height = 1;
    MoveRepeatedly(player, {0, -0.1f, 0}, 10);
    EXPECT_NEAR(At(player).y, 0.5f, kGap) << "the shorter capsule sank to the floor";
    player->height = 2;  // the bottom is now half a unit under the floor
    player->Move({0, -0.01f, 0});
    EXPECT_NEAR(At(player).y, 1, kGap);
    EXPECT_TRUE(player->isGrounded());
}

TEST_F(CharacterTest, DisabledOrInactiveControllersDoNotMove) {
    CharacterController* player = Player({0, 1, 0});
    player->enabled = false;
    player->Move({1, 0, 0});
    EXPECT_EQ(At(player).x, 0);
    player->enabled = true;
    player->gameObject()->SetActive(false);
    player->Move({1, 0, 0});
    EXPECT_EQ(At(player).x, 0);
    player->gameObject()->SetActive(true);
    player->Move({1, 0, 0});
    EXPECT_NEAR(At(player).x, 1, 1e-5f);
    const float nan = std::nanf("");
    player->Move({nan, 0, 0});
    EXPECT_NEAR(At(player).x, 1, 1e-5f) << "a non-finite move is ignored";
}

TEST_F(CharacterTest, IgnoresTriggersItsOwnCollidersAndDisabledOnes) {
    Floor();
    Box("Volume", {2, 1, 0}, {1, 3, 3}, true);
    Box("Disabled", {3.5f, 1, 0}, {1, 3, 3})->enabled = false;
    CharacterController* player = Player({0, 1.005f, 0});
    player->gameObject()->AddComponent<BoxCollider>()->size = {3, 1, 3};  // carried along
    MoveRepeatedly(player, {0.1f, 0, 0}, 50);
    EXPECT_NEAR(At(player).x, 5, 1e-3f);
}

TEST_F(CharacterTest, OtherBodiesBlockIt) {
    Floor();
    CharacterController* player = Player({0, 1.005f, 0});
    CharacterController* other = Player({3, 1.005f, 0}, "Other");
    MoveRepeatedly(player, {0.1f, 0, 0}, 50);
    EXPECT_NEAR(At(player).x, 2, kGap) << "two radii apart";
    EXPECT_EQ(At(other).x, 3);
}

TEST_F(CharacterTest, WorksOnAChildObjectAndMovesItInWorldSpace) {
    Floor();
    GameObject* rig = Object("Rig", {5, 0, 0});
    rig->SetLocalEulerAngles({0, 90, 0});
    GameObject* body = Object("Body", {0, 1.005f, 0}, rig);
    auto* player = body->AddComponent<CharacterController>();
    player->Move({1, 0, 0});
    EXPECT_NEAR(body->position().x, 6, 1e-4f);
    EXPECT_NEAR(body->position().z, 0, 1e-4f);
}

TEST_F(CharacterTest, MovesFreelyWithoutAPhysicsSystem) {
    Runtime bare;
    Scene& s = bare.AdoptScene(std::make_unique<Scene>("t", "", 1));
    auto* player = s.CreateObject("Player")->AddComponent<CharacterController>();
    player->Move({1, 2, 3});
    EXPECT_EQ(player->gameObject()->position(), (Vec3{1, 2, 3}));
    EXPECT_FALSE(player->isGrounded());
}

}  // namespace
}  // namespace hh::test
