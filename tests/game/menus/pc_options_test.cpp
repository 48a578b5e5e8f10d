// The desktop options on the real scenes: each one changes what it names, is stored under its own
// key and comes back at the next start; a key changed in the options survives a restart; the
// keys and the prompt. The "restart" is a second driver on the same data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "platform/audio/audio.h"
#include "platform/core/camera.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"

namespace house {
namespace {

constexpr const char* kPanel = "HUD/PcOptionsPanel/";

class PcOptionsTest : public ::testing::Test {
public:
    void SetUp() override {
        char pattern[] = "/tmp/hh-pc-options-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        d_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A fresh game on the same data folder, in scene `index`; with pictures when `render`.
    hh::Driver& Start(int index, bool render = false) {
        d_.reset();
        hh::DriverOptions o;
        o.scenesFolder = HH_SOURCE_DIR "/scenes";
        o.dataDir = dir_;
        o.render = render;
        d_ = std::make_unique<hh::Driver>(o);
        AttachGame(*d_);
        EXPECT_EQ(d_->Load(index), "");
        return *d_;
    }
    // Stands in the bedroom facing its locked door, with the door's prompt up; `hint` is the
    // animator that plays the locked hint each time the prompt is pressed.
    void FaceTheLockedDoor(hh::Animator** hint) {
        ASSERT_EQ(d_->Teleport({5.0f, 0.9f, 2.5f}), "");
        ASSERT_EQ(d_->LookAt("House/Bedroom/Door/Leaf"), "");
        d_->Frames(3);
        ASSERT_TRUE(d_->Find("HUD/Prompts/Door")->activeInHierarchy());
        *hint = d_->Find("HUD/Hints/BedroomLocked")->GetComponent<hh::Animator>();
        ASSERT_TRUE(*hint);
    }
    // Opens the panel as a player does: pause, options, more options.
    void OpenPanel() {
        ASSERT_EQ(d_->Press("HUD/UI/PauseButton"), "");
        ASSERT_EQ(d_->Press("HUD/PausePanel/Options"), "");
        ASSERT_EQ(d_->Press("HUD/OptionsPanel/More"), "");
        ASSERT_TRUE(d_->Find("HUD/PcOptionsPanel")->activeInHierarchy());
        ASSERT_FALSE(d_->Find("HUD/OptionsPanel")->activeInHierarchy());
    }
    std::string Label(const std::string& name) {
        return d_->Find(kPanel + name)->GetComponent<hh::Button>()->label;
    }
    float Mixer(const char* name) {
        float v = -1;
        d_->Find("Game")->GetComponent<hh::AudioMixer>()->GetFloat(name, &v);
        return v;
    }
    // A component's state by "Path#Kind.name", or the reason it cannot be read.
    std::string State(const std::string& ref) {
        std::string err;
        std::string v = d_->Field(ref, &err);
        return err.empty() ? v : "unreadable: " + err;
    }
    hh::Vec3 Walked(const std::string& key) {
        hh::GameObject* p = d_->player();
        hh::Vec3 before = p->position();
        d_->Key(key, true);
        d_->Frames(20);
        d_->Key(key, false);
        d_->Frame();
        hh::Vec3 moved = p->position() - before;
        return {moved.x, 0, moved.z};
    }

    std::string dir_;
    std::unique_ptr<hh::Driver> d_;
};

TEST_F(PcOptionsTest, EachSliderChangesWhatItNamesIsStoredAndComesBack) {
    struct Case {
        const char* slider;
        const char* prefsKey;
        float value;
        std::function<float(PcOptionsTest&)> read;  // what the setting changes
    };
    const Case cases[] = {
        {"Sensitivity", "MouseSensitivity", 2.5f, [](PcOptionsTest&) { return hh::Input::State().settings.mouseSensitivity; }},
        {"FieldOfView", "FieldOfView", 90, [](PcOptionsTest&) { return hh::Camera::main()->fieldOfView; }},
        {"Brightness", "Brightness", 1.6f, [](PcOptionsTest&) { return hh::Graphics::Brightness(); }},
        {"RenderScale", "RenderScale", 0.6f, [](PcOptionsTest&) { return hh::Graphics::RenderScale(); }},
        {"Effects", "EffectsVolume", 0.3f,
         [](PcOptionsTest& t) { return t.d_->audio().effectsGain() == t.Mixer("VolumeEffects") ? t.Mixer("VolumeEffects") : -1; }},
        {"Master", "MasterVolume", 0.4f,
         [](PcOptionsTest& t) { return t.d_->audio().masterGain() == t.Mixer("VolumeMaster") ? t.Mixer("VolumeMaster") : -1; }},
    };
    // Pictures are drawn here (headless), so brightness and render scale reach a renderer.
    Start(1, true);
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        EXPECT_NE(c.read(*this), c.value) << "the test must change the setting";
        ASSERT_EQ(d_->Slide(kPanel + std::string(c.slider), c.value), "");
        EXPECT_FLOAT_EQ(c.read(*this), c.value);
        EXPECT_FLOAT_EQ(d_->prefs().GetFloat(c.prefsKey, -1), c.value);
    }
    // The next start of any scene with the panel applies the stored choices and shows them.
    Start(3, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        EXPECT_FLOAT_EQ(c.read(*this), c.value);
        EXPECT_FLOAT_EQ(d_->Find(kPanel + std::string(c.slider))->GetComponent<hh::Slider>()->value(), c.value);
    }
}

TEST_F(PcOptionsTest, TogglesSayWhatTheyDoAndAreStored) {
    Start(1);
    OpenPanel();
    EXPECT_EQ(Label("InvertY"), "Invert Y: off");
    EXPECT_EQ(Label("Fullscreen"), "Full screen: off");
    EXPECT_EQ(Label("MouseCapture"), "Mouse look: captured");
    ASSERT_EQ(d_->Press(kPanel + std::string("InvertY")), "");
    ASSERT_EQ(d_->Press(kPanel + std::string("Fullscreen")), "");
    ASSERT_EQ(d_->Press(kPanel + std::string("MouseCapture")), "");
    EXPECT_TRUE(hh::Input::State().settings.invertY);
    EXPECT_EQ(Label("InvertY"), "Invert Y: on");
    EXPECT_EQ(Label("Fullscreen"), "Full screen: on");
    EXPECT_EQ(Label("MouseCapture"), "Mouse look: drag");
    EXPECT_EQ(d_->prefs().GetInt("InvertY", -1), 1);
    EXPECT_EQ(d_->prefs().GetInt("Fullscreen", -1), 1);
    EXPECT_EQ(d_->prefs().GetInt("MouseCapture", -1), 0);

    // Inverted, the captured mouse moved up looks down.
    ASSERT_EQ(d_->Press(kPanel + std::string("Back")), "");
    ASSERT_EQ(d_->Press("HUD/OptionsPanel/Back"), "");
    ASSERT_EQ(d_->Press("HUD/PausePanel/Resume"), "");
    hh::GameObject* head = hh::Camera::main()->gameObject();
    float before = head->localEulerAngles().x;
    hh::Input::State().lookDelta = {0, 40};
    d_->Frame();
    EXPECT_GT(head->localEulerAngles().x, before + 1) << "positive pitch looks down";

    Start(1);
    EXPECT_TRUE(hh::Input::State().settings.invertY);
    EXPECT_EQ(Label("InvertY"), "Invert Y: on");
}

// A browser leaves full screen by itself (Esc) or refuses it, and the window stores what really
// happened: the label on the open panel follows the store, not only the button.
TEST_F(PcOptionsTest, TheFullScreenLabelFollowsTheStoreWhileThePanelIsUp) {
    Start(1);
    OpenPanel();
    ASSERT_EQ(Label("Fullscreen"), "Full screen: off");
    d_->prefs().SetInt("Fullscreen", 1);
    d_->Frame();
    EXPECT_EQ(Label("Fullscreen"), "Full screen: on");
    d_->prefs().SetInt("Fullscreen", 0);
    d_->Frame();
    EXPECT_EQ(Label("Fullscreen"), "Full screen: off");
}

TEST_F(PcOptionsTest, ARemappedKeySurvivesARestart) {
    Start(1);
    OpenPanel();
    EXPECT_EQ(Label("KeyForward"), "Forward: W");
    ASSERT_EQ(d_->Press(kPanel + std::string("KeyForward")), "");
    EXPECT_EQ(Label("KeyForward"), "Forward: press a key");
    d_->KeyTap("i");
    EXPECT_EQ(Label("KeyForward"), "Forward: I");
    EXPECT_EQ(d_->prefs().GetInt("KeyForward", -1), hh::Scancode::FromName("i"));
    // Taking a key another action has swaps them: Back gets I, Forward gets Back's S.
    ASSERT_EQ(d_->Press(kPanel + std::string("KeyBack")), "");
    d_->KeyTap("i");
    EXPECT_EQ(Label("KeyBack"), "Back: I");
    EXPECT_EQ(Label("KeyForward"), "Forward: S");
    ASSERT_EQ(d_->Press(kPanel + std::string("KeyForward")), "");
    d_->KeyTap("i");  // and back again
    EXPECT_EQ(Label("KeyForward"), "Forward: I");
    EXPECT_EQ(Label("KeyBack"), "Back: S");
    // Esc keeps the old key.
    ASSERT_EQ(d_->Press(kPanel + std::string("KeyUse")), "");
    d_->KeyTap("escape");
    EXPECT_EQ(Label("KeyUse"), "Use: F");

    Start(1);
    d_->Frames(5);
    hh::Vec3 forward = d_->player()->forward();
    hh::Vec3 moved = Walked("i");
    EXPECT_GT(moved.x * forward.x + moved.z * forward.z, 0.5f) << "I walks forward after the restart";
    moved = Walked("w");
    EXPECT_LT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.01f) << "W no longer walks";

    // Default keys puts everything back and forgets the stored ones.
    OpenPanel();
    ASSERT_EQ(d_->Press(kPanel + std::string("ResetKeys")), "");
    EXPECT_EQ(Label("KeyForward"), "Forward: W");
    EXPECT_FALSE(d_->prefs().HasKey("KeyForward"));
}

TEST_F(PcOptionsTest, KeysPressTheShownPromptRunAndCrouch) {
    Start(1);
    hh::Animator* hint = nullptr;
    ASSERT_NO_FATAL_FAILURE(FaceTheLockedDoor(&hint));
    EXPECT_EQ(hint->triggerCount("Text"), 0);
    d_->KeyTap("f");
    EXPECT_EQ(hint->triggerCount("Text"), 1) << "F pressed the locked door's prompt";
    // The captured mouse's left button presses it too; a free mouse's click only points.
    hh::Input::State().mouseCaptured = true;
    d_->Mouse(0, true);
    d_->Frame();
    d_->Mouse(0, false);
    d_->Frame();
    EXPECT_EQ(hint->triggerCount("Text"), 2);
    hh::Input::State().mouseCaptured = false;
    d_->Mouse(0, true);
    d_->Frame();
    d_->Mouse(0, false);
    d_->Frame();
    EXPECT_EQ(hint->triggerCount("Text"), 2);

    std::string err;
    d_->KeyTap("left shift");
    EXPECT_EQ(d_->Field("Player#Run.isRunning", &err), "true") << err;
    d_->KeyTap("c");
    EXPECT_EQ(d_->Field("Player#Crouch.isTrue", &err), "true") << err;
    d_->KeyTap("left ctrl");
    EXPECT_EQ(d_->Field("Player#Crouch.isTrue", &err), "false") << err;
}

// The panel is the one thing a player sees and presses while it is open: a press on its empty
// places reaches nothing under it, and Back brings back what was up before.
TEST_F(PcOptionsTest, NothingUnderThePanelShowsOrTakesAPress) {
    Start(1);
    hh::Animator* hint = nullptr;
    ASSERT_NO_FATAL_FAILURE(FaceTheLockedDoor(&hint));
    OpenPanel();

    struct Case {
        const char* under;  // what lies there below the panel
        hh::Vec2 at;        // canvas pixels inside the panel's backdrop, off its own widgets
        std::function<std::string(PcOptionsTest&)> state;  // what a press there would change
    };
    const Case cases[] = {
        {"the door's prompt", {930, 430}, [&](PcOptionsTest&) { return std::to_string(hint->triggerCount("Text")); }},
        {"the run button", {1680, 190},
         [](PcOptionsTest& t) { return t.State("Player#Run.isRunning"); }},
        {"the crouch button", {1680, 330},
         [](PcOptionsTest& t) { return t.State("Player#Crouch.isTrue"); }},
        {"the pause button", {1830, 1020},
         [](PcOptionsTest& t) { return t.State("Game#Pause.isPaused"); }},
    };
    hh::InputState& in = d_->runtime().input();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.under);
        std::string before = c.state(*this);
        hh::Pointer p{-1, c.at};
        in.PushPointerEvent({hh::PointerEventType::Down, p});
        d_->Frame();
        in.PushPointerEvent({hh::PointerEventType::Up, p});
        d_->Frame();
        EXPECT_EQ(c.state(*this), before);
        EXPECT_TRUE(d_->Find("HUD/PcOptionsPanel")->activeInHierarchy());
    }
    for (const char* path : {"HUD/UI", "HUD/Prompts/Door", "HUD/OptionsPanel"})
        EXPECT_FALSE(d_->Find(path)->activeInHierarchy()) << path << " shows under the panel";

    ASSERT_EQ(d_->Press(kPanel + std::string("Back")), "");
    for (const char* path : {"HUD/UI", "HUD/OptionsPanel"})
        EXPECT_TRUE(d_->Find(path)->activeInHierarchy()) << path << " is back";
    // The pause panel was closed, and the prompts stay behind the menu while the game is paused.
    for (const char* path : {"HUD/PausePanel", "HUD/Prompts/Door"})
        EXPECT_FALSE(d_->Find(path)->activeInHierarchy()) << "only what was up comes back: " << path;
    EXPECT_FALSE(d_->Find("HUD/PcOptionsPanel")->activeInHierarchy());
}

// Paused, what the player looked at stays behind the menu: neither the use key nor a press
// between the pause or options panel's buttons reaches its prompt; resumed, both do again.
TEST_F(PcOptionsTest, APausedGameTakesNoUseOfThePromptBehindTheMenu) {
    Start(1);
    hh::Animator* hint = nullptr;
    ASSERT_NO_FATAL_FAILURE(FaceTheLockedDoor(&hint));
    hh::InputState& in = d_->runtime().input();
    auto tapAt = [&](hh::Vec2 at) {
        hh::Pointer p{-1, at};
        in.PushPointerEvent({hh::PointerEventType::Down, p});
        d_->Frame();
        in.PushPointerEvent({hh::PointerEventType::Up, p});
        d_->Frame();
    };
    struct Case {
        const char* panel;  // the panel up, opened by pressing `open` first
        const char* open;
        hh::Vec2 gap;       // between that panel's buttons, on the prompt
    };
    const Case cases[] = {
        {"HUD/PausePanel", "HUD/UI/PauseButton", {960, 465}},
        {"HUD/OptionsPanel", "HUD/PausePanel/Options", {960, 450}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_EQ(d_->Press(c.open), "");
        ASSERT_TRUE(d_->Find(c.panel)->activeInHierarchy());
        d_->KeyTap("f");
        tapAt(c.gap);
        EXPECT_EQ(hint->triggerCount("Text"), 0);
        EXPECT_FALSE(d_->Find("HUD/Prompts/Door")->activeInHierarchy()) << "drawn beside the menu";
    }
    ASSERT_EQ(d_->Press("HUD/OptionsPanel/Back"), "");
    ASSERT_EQ(d_->Press("HUD/PausePanel/Resume"), "");
    ASSERT_TRUE(d_->Find("HUD/Prompts/Door")->activeInHierarchy());
    d_->KeyTap("f");
    EXPECT_EQ(hint->triggerCount("Text"), 1);
}

// A player who needs captions turns them on before the first level: the main menu's more options
// carry the same option, stored under the same key, and the level starts with it on.
TEST_F(PcOptionsTest, CaptionsCanBeTurnedOnFromTheMainMenu) {
    Start(0);
    ASSERT_EQ(d_->Press("HUD/Menu/OptionsButton"), "");
    d_->Wait(2);  // the options come after the wheel turns
    ASSERT_EQ(d_->Press("HUD/OptionsPanel/More"), "");
    ASSERT_NE(d_->Find(kPanel + std::string("Captions")), nullptr) << "no captions option in the menu";
    ASSERT_EQ(Label("Captions"), "Captions: off");
    ASSERT_EQ(d_->Press(kPanel + std::string("Captions")), "");
    EXPECT_EQ(Label("Captions"), "Captions: on");
    EXPECT_EQ(d_->prefs().GetInt("Captions", -1), 1);

    Start(1);
    EXPECT_EQ(State("Game#Captions.on"), "true");
    EXPECT_EQ(Label("Captions"), "Captions: on");
}

TEST_F(PcOptionsTest, QuitShowsWhereTheGameCanQuitAndAsksToClose) {
    Start(0);
    EXPECT_FALSE(d_->Find("HUD/Menu/Quit")->activeInHierarchy()) << "a headless run (or a browser) has no Quit";
    // The window says the game may quit; the menu's start then shows the button.
    d_->runtime().SetCanQuit(true);
    ASSERT_EQ(d_->Load(0), "");
    ASSERT_TRUE(d_->Find("HUD/Menu/Quit")->activeInHierarchy());
    ASSERT_EQ(d_->Press("HUD/Menu/Quit"), "");
    EXPECT_TRUE(d_->runtime().quitRequested());
}

}  // namespace
}  // namespace house
