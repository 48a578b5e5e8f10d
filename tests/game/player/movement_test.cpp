// The run burst, the crouch toggle and how they share the run speed; touch look.
#include <ostream>
#include <string>

#include "game/player/movement.h"
#include "platform/controls/first_person.h"
#include "platform/physics/colliders.h"
#include "tests/game/player/player_scene.h"

namespace house::testing {
namespace {

class game_player_Movement : public PlayerScene {
protected:
    void SetUp() override {
        Open(kControls);
        player = Object("Player");
        controller = player->GetComponent<hh::FirstPersonController>();
        capsule = player->GetComponent<hh::CharacterController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(capsule, nullptr);
    }
    void PressRun() { ASSERT_EQ(d.Press("HUD/RunButton"), ""); }
    void PressCrouch() { ASSERT_EQ(d.Press("HUD/CrouchButton"), ""); }
    bool Running() { return State("Player#Run.isRunning") == "true"; }
    bool Crouched() { return State("Player#Crouch.isTrue") == "true"; }

    hh::GameObject* player = nullptr;
    hh::FirstPersonController* controller = nullptr;
    hh::CharacterController* capsule = nullptr;
};

// --- Run ----------------------------------------------------------------------------------------

TEST_F(game_player_Movement, BurstRunsAtSixForOneSecondThenThree) {
    EXPECT_FALSE(Running());
    PressRun();
    EXPECT_EQ(controller->runSpeed, 6);
    EXPECT_TRUE(Running());
    d.Wait(0.95f);
    EXPECT_EQ(controller->runSpeed, 6);
    d.Wait(0.1f);
    EXPECT_EQ(controller->runSpeed, 3);
    EXPECT_FALSE(Running());
}

// A press during a burst neither restarts nor lengthens it; one after it starts a fresh second.
TEST_F(game_player_Movement, PressDuringABurstIsIgnored) {
    PressRun();
    d.Wait(0.6f);
    PressRun();
    d.Wait(0.45f);  // 1.05 s after the first press, 0.45 s after the second
    EXPECT_EQ(controller->runSpeed, 3);
    EXPECT_FALSE(Running());

    PressRun();
    EXPECT_EQ(controller->runSpeed, 6);
    d.Wait(0.9f);
    EXPECT_EQ(controller->runSpeed, 6);
    d.Wait(0.15f);
    EXPECT_EQ(controller->runSpeed, 3);
}

TEST_F(game_player_Movement, PausedGameHoldsTheBurst) {
    PressRun();
    d.Wait(0.5f);
    d.runtime().SetTimeScale(0);
    d.Wait(5);
    EXPECT_EQ(controller->runSpeed, 6);
    EXPECT_TRUE(Running());
    d.runtime().SetTimeScale(1);
    d.Wait(0.4f);
    EXPECT_EQ(controller->runSpeed, 6);
    d.Wait(0.15f);
    EXPECT_EQ(controller->runSpeed, 3);
}

// --- Crouch -------------------------------------------------------------------------------------

TEST_F(game_player_Movement, TwoCrouchPressesRestoreHeightScaleAndSpeed) {
    const hh::Vec3 scale{2, 1.5f, 0.75f};
    player->SetLocalScale(scale);
    PressCrouch();
    EXPECT_TRUE(Crouched());
    EXPECT_FLOAT_EQ(capsule->height, 0.4f);
    EXPECT_EQ(player->localScale(), (hh::Vec3{2, 1, 0.75f})) << "y lowered by 0.5, x and z kept";
    EXPECT_EQ(controller->runSpeed, 2);

    PressCrouch();
    EXPECT_FALSE(Crouched());
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_EQ(player->localScale(), scale);
    EXPECT_EQ(controller->runSpeed, 3);
}

struct SharedSpeedCase {
    const char* name;
    bool crouchFirst;  // crouch before the burst, or during it
    friend void PrintTo(const SharedSpeedCase& c, std::ostream* os) { *os << c.name; }
};

class game_player_SharedSpeed : public game_player_Movement, public ::testing::WithParamInterface<SharedSpeedCase> {};

// Run and crouch both write the run speed, and the last writer wins: the end of a burst leaves 3
// even while crouched, and the stance stays crouched.
TEST_P(game_player_SharedSpeed, EndOfBurstLeavesThreeWhileCrouched) {
    if (GetParam().crouchFirst) {
        PressCrouch();
        PressRun();
        EXPECT_EQ(controller->runSpeed, 6);
    } else {
        PressRun();
        d.Wait(0.3f);
        PressCrouch();
        EXPECT_EQ(controller->runSpeed, 2);
    }
    d.Wait(1.1f);
    EXPECT_EQ(controller->runSpeed, 3);
    EXPECT_TRUE(Crouched());
    EXPECT_FLOAT_EQ(capsule->height, 0.4f);
    EXPECT_FLOAT_EQ(player->localScale().y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Orders, game_player_SharedSpeed,
                         ::testing::Values(SharedSpeedCase{"CrouchThenRun", true},
                                           SharedSpeedCase{"RunThenCrouch", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- TouchScript --------------------------------------------------------------------------------

// The look input is the finger's movement since the last frame, and (0, 0) as soon as it stops
// or lifts, so the view never drifts.
TEST_F(game_player_Movement, LookInputFollowsTheDragFrameByFrame) {
    hh::InputState& in = d.runtime().input();
    hh::Vec3 c = Object("HUD/LookPad")->position();
    hh::Pointer p{-1, {c.x, c.y}};
    in.mousePosition = p.position;
    in.PushPointerEvent({hh::PointerEventType::Down, p});
    d.Frame();
    EXPECT_EQ(controller->lookInput, (hh::Vec2{0, 0}));

    for (hh::Vec2 by : {hh::Vec2{30, -12}, hh::Vec2{-5, 7}, hh::Vec2{0, 0}, hh::Vec2{100, 0}}) {
        p.position = p.position + by;
        in.mousePosition = p.position;
        in.PushPointerEvent({hh::PointerEventType::Move, p});
        d.Frame();
        EXPECT_EQ(controller->lookInput, by);
    }
    d.Frame();  // the finger rests
    EXPECT_EQ(controller->lookInput, (hh::Vec2{0, 0}));

    in.PushPointerEvent({hh::PointerEventType::Up, p});
    d.Frame();
    p.position = p.position + hh::Vec2{50, 50};
    in.mousePosition = p.position;  // moving without a press turns nothing
    d.Frame();
    EXPECT_EQ(controller->lookInput, (hh::Vec2{0, 0}));
}

}  // namespace
}  // namespace house::testing
