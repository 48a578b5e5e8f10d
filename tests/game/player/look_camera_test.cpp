// The mouse-look camera: the right button, yaw read back, the pitch clamp, the overview key and
// the rigid body frozen at start.
#include <string>
#include <vector>

#include "game/player/look_camera.h"
#include "tests/game/player/player_scene.h"

namespace house::testing {
namespace {

// The scene's LookCamera: mouseSensitivityX 4, mouseSensitivityY 3, on Rig/Eye tilted (20, 30, 0).
constexpr float kSensX = 4;
constexpr float kSensY = 3;

class game_player_LookCamera : public PlayerScene {
protected:
    void SetUp() override {
        Open(kInspect);
        eye = Object("Rig/Eye");
    }
    float RotY() { return std::stof(State("Rig/Eye#LookCamera.rotY")); }

    hh::GameObject* eye = nullptr;
};

TEST_F(game_player_LookCamera, FreezesTheRigidBodyAtStart) {
    EXPECT_EQ(State("Rig/Eye#Rigidbody.freezeRotation"), "true");
}

TEST_F(game_player_LookCamera, MouseWithoutTheRightButtonTurnsNothing) {
    d.Mouse(0, true);  // the left button is not the look button
    d.MouseMove(40, 25);
    d.Mouse(0, false);
    d.MouseMove(-10, 5);
    EXPECT_EQ(eye->localEulerAngles(), (hh::Vec3{20, 30, 0}));
    EXPECT_EQ(RotY(), 0);
}

TEST_F(game_player_LookCamera, FirstLookFrameLevelsATiltedCamera) {
    d.Mouse(1, true);
    d.MouseMove(0, 0);
    EXPECT_EQ(eye->localEulerAngles(), (hh::Vec3{0, 30, 0}));
}

// Yaw comes back from the object each frame, so a turn made by anything else carries over.
TEST_F(game_player_LookCamera, YawIsReadBackFromTheObject) {
    d.Mouse(1, true);
    d.MouseMove(5, 0);
    EXPECT_FLOAT_EQ(eye->localEulerAngles().y, 30 + 5 * kSensX);
    eye->SetLocalEulerAngles({0, 100, 0});
    d.MouseMove(2, 0);
    EXPECT_FLOAT_EQ(eye->localEulerAngles().y, 100 + 2 * kSensX);
    EXPECT_FLOAT_EQ(eye->localEulerAngles().z, 0);
}

// The sum itself is clamped, so coming back from the limit answers at once.
TEST_F(game_player_LookCamera, PitchStopsAtTheLimitWithoutBacklash) {
    struct Move {
        float dy;
        float rotY;
    };
    const std::vector<Move> moves = {
        {10, 30}, {100, 89.5f}, {100, 89.5f}, {-1, 86.5f}, {-1000, -89.5f}, {1, -86.5f}, {-0.5f, -88}};
    d.Mouse(1, true);
    for (const Move& m : moves) {
        d.MouseMove(0, m.dy);
        EXPECT_FLOAT_EQ(RotY(), m.rotY) << "after " << m.dy;
        EXPECT_FLOAT_EQ(eye->localEulerAngles().x, -m.rotY) << "mouse up looks up";
    }
}

TEST_F(game_player_LookCamera, ReleasingTheButtonKeepsTheRotation) {
    d.Mouse(1, true);
    d.MouseMove(3, 4);
    hh::Vec3 held = eye->localEulerAngles();
    d.Mouse(1, false);
    d.MouseMove(30, -30);
    EXPECT_EQ(eye->localEulerAngles(), held);
    d.Mouse(1, true);
    d.MouseMove(0, 1);
    EXPECT_FLOAT_EQ(RotY(), 4 * kSensY + 1 * kSensY) << "the pitch resumes from rotY";
}

// Held, U puts the camera on the overview point in its parent's space every frame, whatever moved
// it; released, it stays wherever it was last put.
TEST_F(game_player_LookCamera, UKeyHoldsTheOverviewPointEveryFrame) {
    const hh::Vec3 overview{0, 3500, 0};
    d.Key("u", true);
    d.Frame();
    EXPECT_EQ(eye->localPosition(), overview);
    EXPECT_EQ(eye->position(), (hh::Vec3{5, 3502, 5}));
    for (int i = 0; i < 3; ++i) {
        eye->SetLocalPosition({float(i), 1, 2});
        d.Frame();
        EXPECT_EQ(eye->localPosition(), overview);
    }
    d.Key("u", false);
    d.Frame();
    EXPECT_EQ(eye->localPosition(), overview);
    eye->SetLocalPosition({1, 1, 1});
    d.Frame();
    EXPECT_EQ(eye->localPosition(), (hh::Vec3{1, 1, 1}));
}

// With the developer aids off (a player's window without --dev), U does nothing; on again, it acts.
TEST_F(game_player_LookCamera, UKeyIsADeveloperAid) {
    d.runtime().SetDeveloperAids(false);
    eye->SetLocalPosition({1, 1, 1});
    d.Key("u", true);
    d.Frames(2);
    EXPECT_EQ(eye->localPosition(), (hh::Vec3{1, 1, 1}));
    d.runtime().SetDeveloperAids(true);
    d.Frame();
    EXPECT_EQ(eye->localPosition(), (hh::Vec3{0, 3500, 0}));
}

}  // namespace
}  // namespace house::testing
