// The first-person controller on a player standing on a floor, stepped frame by frame (one
// physics step of 0.02 s per frame).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/controls/first_person.h"
#include "platform/core/runtime.h"
#include "platform/io/log.h"
#include "platform/physics/physics.h"

namespace hh {
namespace {

// At this length 50 frames make one second, so a speed of 3 covers 3 units in 50 frames and 0.6 in
// 10.
constexpr float kFrame = 0.02f;

// Builds a body with a camera on a child object, so yaw belongs to the player and pitch to the
// head, and the two can be checked apart.
class FirstPersonTest : public ::testing::Test {
protected:
    FirstPersonTest() {
        runtime.AddSystem(std::make_unique<PhysicsSystem>());
        scene = &runtime.AdoptScene(std::make_unique<Scene>("t", "", 1));
        GameObject* floor = scene->CreateObject("Floor");
        floor->SetLocalPosition({0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, which puts its top at y = 0. It reaches 100
        // units each way, so the walks stay on it.
        floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
        player = scene->CreateObject("Player");
        // Starts 5 mm above the resting height of about 1, so tests that need firm ground first
        // run a few frames to settle.
        player->SetLocalPosition({0, 1.005f, 0});
        controller = player->AddComponent<CharacterController>();
        fpc = player->AddComponent<FirstPersonController>();
        GameObject* head = scene->CreateObject("Camera", player);
        head->SetLocalPosition({0, 0.6f, 0});
        camera = head->AddComponent<Camera>();
        fpc->camera = camera;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
    // Drops the height, so settling on the floor does not count as distance walked.
    Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

    // The runtime takes over the scene; the pointers below only refer into it and must not be
    // deleted.
    Runtime runtime;
    Scene* scene = nullptr;
    GameObject* player = nullptr;
    CharacterController* controller = nullptr;
    FirstPersonController* fpc = nullptr;
    Camera* camera = nullptr;
};

TEST_F(FirstPersonTest, SpeedFollowsRunSpeedOrWalkSpeedInWalkingMode) {
    struct Case {
        const char* name;
        float runSpeed;
        bool walking;
        float expect;  // units per second
    };
    const Case cases[] = {
        {"default run speed", 3, false, 3},
        {"a run burst", 6, false, 6},
        {"crouched", 2, false, 2},
        {"walking mode uses walkSpeed", 6, true, 2},
    };
    // The axis stays at full through the whole test, settling included, so the player is already
    // moving when the first case starts. Each case therefore measures from its own start position.
    runtime.input().SetAxis("Vertical", 1);
    Frames(5);  // settle on the floor
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fpc->runSpeed = c.runSpeed;
        fpc->isWalking = c.walking;
        Vec3 before = player->position();
        Frames(50);
        // Total distance and forward distance are both checked against the same number, here the
        // speed times 50 * 0.02 = 1 second. Sideways drift would make them disagree.
        EXPECT_NEAR(Length(Flat(player->position() - before)), c.expect * 50 * kFrame, 0.01f);
        EXPECT_NEAR(player->position().z - before.z, c.expect * 50 * kFrame, 0.01f) << "straight ahead";
        EXPECT_TRUE(controller->isGrounded());
    }
}

TEST_F(FirstPersonTest, KeysAndAxesMoveInTheBodysYawFrame) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        float horizontal, vertical;  // axis values
        float yaw;                   // body yaw, degrees
        Vec3 direction;              // expected unit direction of travel
    };
    // Each component of a unit diagonal, about 0.707. With two keys the player should cover 0.424
    // along x and z, 0.6 in all, and not 0.6 along each.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"w", {"w"}, 0, 0, 0, {0, 0, 1}},
        {"s", {"s"}, 0, 0, 0, {0, 0, -1}},
        {"a", {"a"}, 0, 0, 0, {-1, 0, 0}},
        {"d", {"d"}, 0, 0, 0, {1, 0, 0}},
        {"up", {"up"}, 0, 0, 0, {0, 0, 1}},
        {"down", {"down"}, 0, 0, 0, {0, 0, -1}},
        {"left", {"left"}, 0, 0, 0, {-1, 0, 0}},
        {"right", {"right"}, 0, 0, 0, {1, 0, 0}},
        {"w and d: diagonal, not faster", {"w", "d"}, 0, 0, 0, {d, 0, d}},
        {"w with the axis already full", {"w"}, 0, 1, 0, {0, 0, 1}},
        {"axis only", {}, 1, 0, 0, {1, 0, 0}},
        {"turned right: forward is +x", {"w"}, 0, 0, 90, {1, 0, 0}},
        {"turned around: d is -x", {"d"}, 0, 0, 180, {-1, 0, 0}},
        {"w and s cancel", {"w", "s"}, 0, 0, 0, {0, 0, 0}},
    };
    Frames(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Yaw and both axes are set anew in each case, but the position carries over, so the
        // distance is taken from where the case began.
        player->SetLocalEulerAngles({0, c.yaw, 0});
        for (const char* k : c.keys) runtime.input().SetKey(k, true);
        runtime.input().SetAxis("Horizontal", c.horizontal);
        runtime.input().SetAxis("Vertical", c.vertical);
        Vec3 before = player->position();
        Frames(10);
        Vec3 moved = Flat(player->position() - before);
        Vec3 expect = c.direction * (fpc->runSpeed * 10 * kFrame);
        EXPECT_NEAR(moved.x, expect.x, 0.005f);
        EXPECT_NEAR(moved.z, expect.z, 0.005f);
        // Keys stay down until released; one left over would steer the next case.
        for (const char* k : c.keys) runtime.input().SetKey(k, false);
    }
}

TEST_F(FirstPersonTest, LookInputTurnsTheBodyAndPitchesTheCameraWithinLimits) {
    fpc->lookSensitivityX = 2;
    fpc->lookSensitivityY = 1.5f;
    // Look input is degrees before sensitivity, applied once per frame: 10 * 2 turns the body by
    // 20, with no scaling by the frame time.
    fpc->lookInput = {10, 0};
    Frames(1);
    EXPECT_NEAR(player->localEulerAngles().y, 20, 1e-4f);
    Frames(1);
    EXPECT_NEAR(player->localEulerAngles().y, 40, 1e-4f) << "the input stays until the game changes it";
    // -25 * 2 turns back by 50, from 40 to -10, which is reported as 350.
    fpc->lookInput = {-25, 0};
    Frames(1);
    EXPECT_NEAR(player->localEulerAngles().y, 350, 1e-3f) << "kept within a turn";

    // Dragging up looks up.
    fpc->lookInput = {0, 4};
    Frames(1);
    EXPECT_NEAR(camera->gameObject()->localEulerAngles().x, -6, 1e-4f);
    EXPECT_GT(camera->forward().y, 0.1f);
    EXPECT_NEAR(player->localEulerAngles().y, 350, 1e-3f) << "pitch leaves the body's yaw alone";
    EXPECT_NEAR(player->forward().y, 0, 1e-5f) << "the body never pitches";
    // Thirty more frames would add another 180 degrees, far past the limit, so the pitch must stop
    // exactly at minPitch.
    Frames(30);
    EXPECT_NEAR(camera->gameObject()->localEulerAngles().x, fpc->minPitch, 1e-4f);
    // -200 * 1.5 asks for 300 degrees downward in a single frame: one large jump has to be clamped
    // as well as a slow build-up.
    fpc->lookInput = {0, -200};
    Frames(1);
    EXPECT_NEAR(camera->gameObject()->localEulerAngles().x, fpc->maxPitch, 1e-4f);
    EXPECT_LT(camera->forward().y, -0.9f);
    // The camera follows the body's yaw.
    EXPECT_NEAR(std::atan2(camera->forward().x, camera->forward().z) * kRadToDeg, -10, 1e-2f);
}

TEST_F(FirstPersonTest, GravityPullsDownUntilGrounded) {
    player->SetPosition({0, 4, 0});
    // After 0.1 s the fall speed is about 9.81 * 0.1 = 0.98, hence the bound of 0.9.
    Frames(5);
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_GT(fpc->fallSpeed(), 0.9f);
    EXPECT_LT(player->position().y, 4);
    // Falling the 3 units to the floor takes about 0.78 s, or 39 frames, so 55 frames in all leave
    // time to land.
    Frames(50);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(player->position().y, 1, 0.03f);
    // Landing must clear the speed, or the next fall would begin with what this one had gathered.
    EXPECT_EQ(fpc->fallSpeed(), 0);
}

// The same walk and the same fall at every frame rate: a frame moves by speed times frame time,
// and gravity's pull over a frame is integrated exactly, so a fall of the same time covers the
// same height however it is cut into frames.
TEST_F(FirstPersonTest, WalksAndFallsTheSameAtEveryFrameRate) {
    for (int fps : {20, 30, 45, 60, 75, 90, 120, 144, 165, 240}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        const float dt = 1.0f / float(fps);
        // Every rate starts again from z = 0, which lets the walk be checked against an absolute
        // position.
        player->SetPosition({0, 1.01f, 0});
        runtime.input().SetAxis("Vertical", 1);
        for (int i = 0; i < fps; ++i) runtime.Step(dt);
        runtime.input().SetAxis("Vertical", 0);
        EXPECT_NEAR(player->position().z, 3, 0.01f) << "one second at 3 units per second";
        // Half a second of falling from 4 units up, still in the air at its end.
        player->SetPosition({0, 4.01f, 0});
        // Half a second is not a whole number of frames at every rate: at 75 fps 37.5 rounds to
        // 38, about 0.507 s. The expected height therefore uses the time really stepped, t, not
        // 0.5.
        const int frames = int(std::lround(0.5f * float(fps)));
        for (int i = 0; i < frames; ++i) runtime.Step(dt);
        const float t = float(frames) * dt;
        EXPECT_FALSE(controller->isGrounded());
        // The formula assumes a fall from rest, which holds because the walk before it ended on
        // the ground. In half a second it gives about 1.23 of the 3 units available, so the player
        // is still in the air.
        EXPECT_NEAR(4.01f - player->position().y, 0.5f * 9.81f * t * t, 0.005f);
    }
}

TEST_F(FirstPersonTest, DisabledOrFrozenMeansNoMotionAndNoTurning) {
    Frames(5);
    runtime.input().SetKey("w", true);
    fpc->lookInput = {5, 5};
    // Each pass stops the controller by one means only, and both are restored at the end of the
    // pass. The key and look input stay on throughout, so any motion would show.
    for (bool disable : {true, false}) {
        SCOPED_TRACE(disable ? "disabled" : "time scale 0");
        if (disable) fpc->enabled = false;
        else runtime.SetTimeScale(0);
        Vec3 position = player->position();
        Vec3 yaw = player->localEulerAngles(), pitch = camera->gameObject()->localEulerAngles();
        Frames(10);
        EXPECT_EQ(player->position(), position);
        EXPECT_EQ(player->localEulerAngles(), yaw);
        EXPECT_EQ(camera->gameObject()->localEulerAngles(), pitch);
        fpc->enabled = true;
        runtime.SetTimeScale(1);
    }
    // One frame at the default speed of 3 covers 0.06 units, just over the bound, so walking has
    // to resume at once.
    Frames(1);
    EXPECT_GT(player->position().z, 0.05f) << "enabled again, it walks";
}

TEST_F(FirstPersonTest, FindsTheChildCameraWhenNoneIsAssigned) {
    fpc->camera = nullptr;
    fpc->lookInput = {0, 10};
    // The frame that finds the camera must also pitch it: the input of 10 already shows as -10
    // degrees.
    Frames(1);
    EXPECT_EQ(fpc->camera, camera);
    EXPECT_NEAR(camera->gameObject()->localEulerAngles().x, -10, 1e-4f);
}

TEST_F(FirstPersonTest, WithoutACharacterControllerItWarnsOnceAndStillLooks) {
    ScopedLogCapture capture(true);
    // The fixture's controller pointer must not be used after this.
    Component::Destroy(controller);
    fpc->lookInput = {3, 0};
    runtime.input().SetKey("w", true);
    Vec3 position = player->position();
    Frames(3);
    EXPECT_EQ(capture.Count("Player: FirstPersonController needs a CharacterController"), 1);
    // Exact equality also rules out gravity: the player started slightly above the floor and must
    // not sink without a controller.
    EXPECT_EQ(player->position(), position);
    // Three frames of 3 degrees each; the missing controller stops the walking but not the
    // turning.
    EXPECT_NEAR(player->localEulerAngles().y, 9, 1e-4f);
}

}  // namespace
}  // namespace hh

namespace hh {
namespace {

// A player standing still is left alone while nothing moves, but anything that moves around it
// (a door swinging in, a lift, a floor taken away) is felt at once.
TEST_F(FirstPersonTest, AStillPlayerStillFeelsWhatMovesAroundIt) {
    Frames(20);  // settle on the floor
    const Vec3 rest = player->position();
    Frames(10);
    EXPECT_EQ(player->position(), rest) << "standing still on the ground";

    // A wall slides into the player: the next frame pushes the player out of it.
    GameObject* wall = scene->CreateObject("Wall");
    // The wall spans x from 2.5 to 3.5, clear of the player's reach of 0.5.
    wall->SetLocalPosition({3, 1, 0});
    wall->AddComponent<BoxCollider>()->size = {1, 2, 4};
    Frames(2);
    EXPECT_EQ(player->position(), rest) << "a wall far away changes nothing";
    // Its near face is now at x = 0.1, so it cuts 0.4 into the capsule, and the shortest way out
    // is towards negative x.
    wall->SetLocalPosition({0.6f, 1, 0});  // overlaps the capsule (radius 0.5)
    Frames(2);
    EXPECT_LT(player->position().x, rest.x - 0.05f) << "pushed out by the wall that moved in";

    // The floor goes away: the player falls.
    const float y = player->position().y;
    scene->Find("Floor")->SetActive(false);
    // In 0.2 s a free fall covers about 0.2 units, four times the drop that is required.
    Frames(10);
    EXPECT_LT(player->position().y, y - 0.05f);
}

}  // namespace
}  // namespace hh
