#include <cmath>
#include <functional>
#include <string>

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
        // A walk settles a centimetre of skin above the floor; climbing the wall would be far more.
        EXPECT_NEAR(At(player).y, 1.005f, 0.01f) << "pushing into a wall lifts nothing";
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

// Turned boxes and round solids stop the capsule where they stand, met head-on, whatever the
// world axes, and push it out when put down overlapping it.
TEST_F(CharacterTest, StopsAtTurnedAndRoundSolidsAndIsPushedOutOfThem) {
    enum class Kind { Box, Sphere, Capsule };
    struct Case {
        const char* name;
        Kind kind;
        float yaw;    // degrees; the capsule walks along the solid's turned +x
        Vec3 size{};  // a box's
        float along = 0;  // where it meets the box's near face, along the face
        float stride = 0.1f;
    };
    const Case cases[] = {
        {"a box turned 30 degrees", Kind::Box, 30, {1, 3, 4}},
        {"a box turned 100 degrees, in big strides", Kind::Box, 100, {1, 3, 4}, 0, 0.7f},
        // Far from where a box of its size standing square would reach.
        {"a board turned 45 degrees, met near its end", Kind::Box, 45, {0.2f, 3, 6}, 2.5f},
        {"a board turned 135 degrees, met near its other end", Kind::Box, 135, {0.2f, 3, 6}, -2.5f},
        {"a sphere", Kind::Sphere, 30},
        {"an upright capsule", Kind::Capsule, 250},
    };
    Floor();
    const Vec3 start{0, 1.005f, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat turn = Quat::Euler({0, c.yaw, 0});
        const Vec3 ahead = turn * Vec3{1, 0, 0}, side = turn * Vec3{0, 0, 1};
        const float depth = c.kind == Kind::Box ? c.size.x * 0.5f : 0.5f;
        // Its near side is `gap` ahead of the capsule's axis, at the capsule's middle.
        auto place = [&](float gap) {
            GameObject* o = Object("Solid", start + ahead * (gap + depth) - side * c.along);
            o->SetRotation(turn);
            switch (c.kind) {
                case Kind::Box: o->AddComponent<BoxCollider>()->size = c.size; break;
                case Kind::Sphere: o->AddComponent<SphereCollider>()->radius = 0.5f; break;
                case Kind::Capsule: {
                    auto* capsule = o->AddComponent<CapsuleCollider>();
                    capsule->radius = 0.5f;
                    capsule->height = 3;
                    break;
                }
            }
            return o;
        };
        GameObject* solid = place(3);
        CharacterController* player = Player(start);
        MoveRepeatedly(player, ahead * c.stride, 60);
        Vec3 moved = At(player) - start;
        EXPECT_NEAR(Dot(moved, ahead), 3 - 0.5f, kGap) << "one radius short of the near side";
        EXPECT_LT(Dot(moved, ahead), 3 - 0.5f);
        EXPECT_NEAR(Length(moved - ahead * Dot(moved, ahead)), 0, 0.05f) << "met head-on, nothing to slide along";
        Component::Destroy(solid);
        Component::Destroy(player->gameObject());

        // Put down 0.2 into the capsule: the next move starts by leaving it.
        solid = place(0.3f);
        player = Player(start);
        player->Move({0, -0.01f, 0});
        EXPECT_NEAR(Dot(At(player) - start, ahead), -0.2f, kGap);
        EXPECT_LT(Dot(At(player) - start, ahead), -0.2f + 1e-3f);
        Component::Destroy(solid);
        Component::Destroy(player->gameObject());
    }
}

// Put down still on something, pulled by gravity frame by frame the way the player is: it sinks
// onto what is under it, stays on its top without sinking in, and goes nowhere sideways.
TEST_F(CharacterTest, StandsStillOnWhatIsUnderItAtEveryFrameRate) {
    struct Case {
        const char* name;
        std::function<void()> build;
        float top;    // of what it should end up standing on
        Vec3 start;   // the capsule's centre
    };
    const Case cases[] = {
        {"a floor, a centimetre under it", [&] { Floor(); }, 0, {0, 1.01f, 0}},
        {"a floor it touches", [&] { Floor(); }, 0, {0, 1, 0}},
        {"a floor 3 cm under it", [&] { Floor(); }, 0, {0, 1.03f, 0}},
        {"a floor turned a quarter round", [&] { Floor()->gameObject()->SetLocalEulerAngles({0, 90, 0}); }, 0,
         {0, 1.005f, 0}},
        {"a table's top 2 cm inside its edge",
         [&] {
             Floor();
             Box("Table", {-0.98f, 0.4f, 0}, {2, 0.8f, 2});  // edge at x = 0.02
         },
         0.8f, {0, 1.805f, 0}},
        {"the seam of two floors",
         [&] {
             Box("FloorA", {-5, -0.5f, 0}, {10, 1, 10});
             Box("FloorB", {5, -0.5f, 0}, {10, 1, 10});
         },
         0, {0.005f, 1.005f, 0}},
    };
    for (int fps : {20, 60, 240}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps) + " fps");
            runtime = std::make_unique<Runtime>();
            physics = runtime->AddSystem(std::make_unique<PhysicsSystem>());
            scene = &runtime->AdoptScene(std::make_unique<Scene>("t", "", 1));
            c.build();
            CharacterController* player = Player(c.start);
            const float dt = 1.0f / fps;
            float fall = 0;
            for (int i = 0; i < fps * 2; ++i) {
                float before = fall;
                fall += 9.81f * dt;
                player->Move({0, -0.5f * (before + fall) * dt, 0});
                if (player->isGrounded()) fall = 0;
                const float foot = At(player).y - 1;
                ASSERT_GE(foot, c.top - 1e-4f) << "sank into what holds it up, frame " << i;
            }
            EXPECT_TRUE(player->isGrounded());
            EXPECT_LT(At(player).y - 1, c.top + 0.0125f) << "stands on it, not above it";
            EXPECT_EQ(At(player).x, c.start.x);
            EXPECT_EQ(At(player).z, c.start.z);
        }
    }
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

// The game moves the player once a frame by speed times frame time, with gravity, as the
// first-person controller does; this walks `player` along `direction` for `seconds` that way.
void WalkAtFrameRate(CharacterController* player, Vec3 direction, float seconds, int fps) {
    const float dt = 1.0f / float(fps), speed = 3, gravity = 9.81f;
    float fall = 0;
    for (int frame = 0; frame < int(std::lround(seconds * float(fps))); ++frame) {
        fall += gravity * dt;
        player->Move(direction * (speed * dt) + Vec3{0, -fall * dt, 0});
        if (player->isGrounded()) fall = 0;
    }
}

// Spots of the house where a walk stood still for good at some frame rates and not at others.
// Each course rebuilds the spot from plain boxes; the player (the game's capsule, placed as the
// game leaves it there) must reach the same place at every rate.
TEST_F(CharacterTest, WalksAwayFromTheSameSpotsTheSameWayAtEveryFrameRate) {
    struct Course {
        const char* name;
        std::function<void()> build;
        Vec3 start;
        Vec3 direction;
        float seconds;
        Vec3 end;  // where the walk ends, within 5 cm
    };
    const float rampDeg = std::atan2(3.1f, 4.5f) * kRadToDeg, ramp = std::hypot(4.5f, 3.1f) + 0.7f;
    const Course courses[] = {
        // Two rooms' floors meet at the same height under a doorway; the open door leaf slants
        // across the way beside the hinge. The capsule stood exactly on the floor (no gap): at
        // 20 fps its sweep along the leaf caught the far floor's edge and it never got through.
        {"a floor seam beside an open door",
         [&] {
             Box("RoomFloor", {3, -0.1f, 2.5f}, {6.2f, 0.2f, 5.2f});
             Box("HallFloor", {11, -0.1f, 2.5f}, {10.2f, 0.2f, 2.2f});
             Box("WallLeft", {6, 1.5f, 1}, {0.2f, 3, 1.8f});
             Box("WallRight", {6, 1.5f, 4}, {0.2f, 3, 1.8f});
             // The leaf turned 190 degrees about its hinge at (6, 1.9): it lies along -x, 10 degrees off.
             float a = -190 * kDegToRad;
             Box("Leaf", {6 + 0.6f * std::cos(a), 1.1f, 1.9f - 0.6f * std::sin(a)}, {1.16f, 2.18f, 0.08f})
                 ->gameObject()->SetLocalEulerAngles({0, -190, 0});
         },
         {4.48f, 0.9f, 2.05f}, {1, 0, 0}, 1.0f, {7.45f, 0.91f, 2.3f}},
        // Attic stairs pulled down through a hatch: a 35 degree ramp from the floor below up to
        // the attic floor, whose top is a few centimetres above the ramp's upper end; the attic
        // floor is two boxes meeting at the same height further on. At 105 to 144 fps the capsule
        // hung on that lip; at 45, 75 and 144 it stuck at the seam.
        {"attic stairs and the attic floor",
         [&] {
             Box("LowerFloor", {20.25f, -0.1f, 2.5f}, {8.7f, 0.2f, 5.2f});
             Box("AtticFloor", {15, 3.1f, 2.5f}, {6, 0.2f, 5});
             Box("HallCeiling", {11, 3.1f, 2.5f}, {10.2f, 0.2f, 2.2f});
             float a = rampDeg * kDegToRad, d = ramp / 2;
             Box("Ramp", {18 + d * std::cos(a), 3.1f - d * std::sin(a), 2.6f}, {ramp, 0.15f, 1.3f})
                 ->gameObject()->SetLocalEulerAngles({0, 0, -rampDeg});
         },
         {23, 0.9f, 2.6f}, {-1, 0, 0}, 2.9f, {14.3f, 4.11f, 2.6f}},
        // A stair's nose under the middle of the capsule, which rests on the edge: walking off it
        // must come down to the floor, not hang on the edge.
        {"off a stair's edge",
         [&] {
             Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
             Box("Stair", {-2, 0.125f, 0}, {4, 0.25f, 4});  // top at 0.25, nose at x = 0
         },
         {0.05f, 1.16f, 0}, {1, 0, 0}, 1.0f, {3.05f, 0.91f, 0}},
        // And up onto it again from the floor, straight at its nose.
        {"onto a stair",
         [&] {
             Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
             Box("Stair", {-2, 0.125f, 0}, {4, 0.25f, 4});
         },
         {2, 0.91f, 0}, {-1, 0, 0}, 1.0f, {-1, 1.16f, 0}},
    };
    const int rates[] = {20, 30, 45, 50, 60, 75, 90, 105, 120, 144, 165, 200, 240};
    for (const Course& course : courses) {
        for (int fps : rates) {
            SCOPED_TRACE(std::string(course.name) + " at " + std::to_string(fps) + " fps");
            for (auto& o : scene->objects()) Component::Destroy(o.get());
            course.build();
            CharacterController* player = Player(course.start);
            player->height = 1.8f;
            player->radius = 0.35f;
            WalkAtFrameRate(player, course.direction, course.seconds, fps);
            EXPECT_NEAR(At(player).x, course.end.x, 0.05f);
            EXPECT_NEAR(At(player).y, course.end.y, 0.05f);
            EXPECT_NEAR(At(player).z, course.end.z, 0.05f);
        }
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

// Pushed far out of a solid it was put into, the rest of the move still meets what stands
// where the push left it.
TEST_F(CharacterTest, PushedFarOutOfASolidItStillMeetsWhatIsThere) {
    Floor();
    Box("Block", {2, 1.5f, 0}, {2, 3, 10});  // near face at x = 1
    Box("Post", {-0.7f, 1.5f, 0}, {0.2f, 3, 1});  // face at x = -0.6
    CharacterController* player = Player({1.6f, 1.005f, 0});  // 1.1 deep in the block
    player->Move({-1, 0, 0});
    EXPECT_NEAR(At(player).x, -0.1f, kGap) << "out of the block and on to the post";
    EXPECT_GT(At(player).x, -0.1f);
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
