// A gamepad through SDL's game-controller API, fed by SDL's virtual joystick: plugged in, its
// left stick walks the player, its right stick turns them, A presses the shown prompt, Start
// pauses and the d-pad and A work the pause menu; pulled out, nothing is left held.
#include <SDL.h>

#include <cmath>

#include <gtest/gtest.h>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/window_actions.h"
#include "platform/input/sdl_input.h"
#include "platform/ui/ui.h"

namespace hh {
namespace {

class GamepadTest : public ::testing::Test {
public:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game-controller subsystem: " << SDL_GetError();
        DriverOptions o;
        o.scenesFolder = HH_SOURCE_DIR "/scenes";
        d_ = std::make_unique<Driver>(o);
        house::AttachGame(*d_);
        ASSERT_EQ(d_->Load(1), "");
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
    }
    void TearDown() override {
        input_.CloseControllers();
        if (device_ >= 0 && SDL_JoystickIsVirtual(device_)) SDL_JoystickDetachVirtual(device_);
        if (joystick_) SDL_JoystickClose(joystick_);
        d_.reset();
        SDL_Quit();
    }

    // SDL's events into the game's input, then one frame; what the events signalled.
    InputSignals Pump() {
        SDL_JoystickUpdate();
        InputSignals signals;
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_.Handle(e, d_->runtime().input(), PointerSpace{}, &signals);
        if (signals.pause) PressEscape(d_->runtime());
        d_->Frame();
        return signals;
    }
    SDL_Joystick* Stick() {
        if (!joystick_) joystick_ = SDL_JoystickOpen(device_);
        return joystick_;
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(Stick(), a, v); }
    // A press and release, each seen by a frame of its own.
    InputSignals Tap(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(Stick(), b, 1);
        InputSignals s = Pump();
        SDL_JoystickSetVirtualButton(Stick(), b, 0);
        Pump();
        return s;
    }
    bool Shown(const char* path) {
        GameObject* o = d_->Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Focused() {
        Component* c = d_->runtime().system<HudSystem>()->focus();
        return c ? c->gameObject()->path() : "";
    }

    std::unique_ptr<Driver> d_;
    SdlInput input_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, WalksLooksUsesThePromptAndDrivesTheMenu) {
    InputSignals plugged = Pump();
    EXPECT_TRUE(plugged.padChanged);
    ASSERT_EQ(input_.controllerCount(), 1) << "the pad plugged in while the game runs is opened";

    // Left stick forward walks the way the player faces.
    GameObject* player = d_->player();
    Vec3 forward = player->forward();
    Vec3 start = player->position();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    for (int i = 0; i < 20; ++i) Pump();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pump();
    Vec3 moved = player->position() - start;
    EXPECT_GT(moved.x * forward.x + moved.z * forward.z, 0.5f);
    Vec3 rest = player->position();
    Pump();
    EXPECT_LT(Length(player->position() - rest), 0.01f) << "a centred stick stands still (a step would be 0.05)";

    // Right stick to the right turns the body right.
    float yaw = player->localEulerAngles().y;
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    for (int i = 0; i < 10; ++i) Pump();
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    Pump();
    float turned = std::fmod(player->localEulerAngles().y - yaw + 360.0f, 360.0f);
    EXPECT_GT(turned, 5);
    EXPECT_LT(turned, 180);

    // A presses the prompt of what the player looks at: the bedroom door is locked.
    ASSERT_EQ(d_->Teleport({5.0f, 0.9f, 2.5f}), "");
    ASSERT_EQ(d_->LookAt("House/Bedroom/Door/Leaf"), "");
    d_->Frames(3);
    ASSERT_TRUE(Shown("HUD/Prompts/Door"));
    auto* hint = d_->Find("HUD/Hints/BedroomLocked")->GetComponent<Animator>();
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(hint->triggerCount("Text"), 1);

    // Start pauses; the d-pad walks down the pause panel from its first button; A presses.
    EXPECT_TRUE(Tap(SDL_CONTROLLER_BUTTON_START).pause);
    ASSERT_TRUE(Shown("HUD/PausePanel"));
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "HUD/PausePanel/Resume");
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), "HUD/PausePanel/Options");
    EXPECT_TRUE(d_->Find("HUD/PausePanel/Options")->GetComponent<Button>()->focused) << "drawn lit";
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Shown("HUD/OptionsPanel"));
    EXPECT_EQ(hint->triggerCount("Text"), 1) << "A pressed the menu, not the prompt behind it";
    // A focused slider takes left and right.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(Focused(), "HUD/OptionsPanel/Music");
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_FLOAT_EQ(d_->Find("HUD/OptionsPanel/Music")->GetComponent<Slider>()->value(), 0.95f);
    EXPECT_FLOAT_EQ(d_->prefs().GetFloat("MusicVolume", -1), 0.95f);

    // Pulled out mid-walk: closed, and the player is not left walking.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Pump();
    EXPECT_GT(d_->runtime().input().padMove.y, 0.9f);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
    device_ = -1;
    EXPECT_TRUE(Pump().padChanged);
    EXPECT_EQ(input_.controllerCount(), 0);
    EXPECT_EQ(d_->runtime().input().padMove.y, 0);
}

}  // namespace
}  // namespace hh
