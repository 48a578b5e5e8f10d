// What the window does to the game by itself: Esc presses the pause button, or steps back out of
// the panels behind the pause panel; losing focus pauses a game in play (once: never resumes it,
// never pauses the caught screen or the main menu).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/window_actions.h"
#include "platform/ui/ui.h"

namespace hh {
namespace {

class WindowActionsTest : public ::testing::Test {
public:
    static DriverOptions Options() {
        DriverOptions o;
        o.scenesFolder = "tests/scenes/menus";
        return o;
    }
    WindowActionsTest() : d(Options()) {
        house::AttachGame(d);
        EXPECT_EQ(d.Load(1), "");
    }
    bool PanelShown() { return d.Find("HUD/PausePanel")->activeSelf(); }

    Driver d;
};

TEST_F(WindowActionsTest, EscapePausesAndResumesThroughTheButtons) {
    Runtime& rt = d.runtime();
    ASSERT_EQ(FindPauseButton(rt), d.Find("HUD/UI/PauseButton")->GetComponent<Button>());
    EXPECT_TRUE(PressPauseButton(rt));
    EXPECT_EQ(rt.timeScale(), 1) << "the press lands in the next input phase, like a click";
    d.Frame();
    EXPECT_EQ(rt.timeScale(), 0);
    EXPECT_TRUE(IsPaused(rt));
    EXPECT_TRUE(PanelShown());
    // Paused, a button bound to the toggle is still there to press (pause or resume alike).
    EXPECT_NE(FindPauseButton(rt), nullptr);
    EXPECT_TRUE(PressPauseButton(rt));
    d.Frame();
    EXPECT_EQ(rt.timeScale(), 1);
    EXPECT_FALSE(IsPaused(rt));
    EXPECT_FALSE(PanelShown());
}

TEST_F(WindowActionsTest, FocusLossPausesOnlyAGameInPlay) {
    Runtime& rt = d.runtime();
    EXPECT_TRUE(PauseForFocusLoss(rt));
    d.Frame();
    EXPECT_TRUE(IsPaused(rt));
    EXPECT_FALSE(PauseForFocusLoss(rt)) << "already paused: a second loss must not resume";
    d.Frames(2);
    EXPECT_TRUE(IsPaused(rt));
    EXPECT_EQ(rt.timeScale(), 0);
}

TEST_F(WindowActionsTest, FocusLossPausesEvenWhenThePauseButtonIsBlocked) {
    Runtime& rt = d.runtime();
    d.Find("HUD/UI/PauseButton")->GetComponent<Button>()->interactable = false;
    EXPECT_EQ(FindPauseButton(rt), nullptr);
    EXPECT_FALSE(PressPauseButton(rt)) << "Esc presses only what a finger could";
    EXPECT_TRUE(PauseForFocusLoss(rt));
    d.Frame();
    EXPECT_TRUE(IsPaused(rt));
    EXPECT_TRUE(PanelShown());
}

TEST_F(WindowActionsTest, StoppedTimeAndScenesWithoutPauseAreLeftAlone) {
    Runtime& rt = d.runtime();
    rt.SetTimeScale(0);  // what the caught screen does
    EXPECT_FALSE(PauseForFocusLoss(rt));
    d.Frame();
    EXPECT_FALSE(IsPaused(rt));
    rt.SetTimeScale(1);
    ASSERT_EQ(d.Load(0), "");
    EXPECT_EQ(FindPause(rt), nullptr);
    EXPECT_FALSE(PauseForFocusLoss(rt));
    EXPECT_FALSE(PressPauseButton(rt));
}

// Esc on the real scenes, as a player goes through the pause menu: every panel behind the pause
// panel closes back towards it with the game still paused, and only Esc on the pause panel itself
// resumes.
class EscapeTest : public ::testing::Test {
public:
    static DriverOptions Options() {
        DriverOptions o;
        o.scenesFolder = "scenes";
        return o;
    }
    EscapeTest() : d(Options()) {
        house::AttachGame(d);
        EXPECT_EQ(d.Load(1), "");
    }
    // The panel the player sees ("" while playing); "?" when more than one or an odd mix is up.
    std::string Shown() {
        const char* const panels[] = {"PausePanel", "OptionsPanel", "LayoutPanel", "PcOptionsPanel"};
        std::string shown;
        for (const char* p : panels)
            if (d.Find(std::string("HUD/") + p)->activeSelf()) shown += shown.empty() ? p : "?";
        // The play controls are hidden only while the layout editor or the desktop options are up.
        if (d.Find("HUD/UI")->activeSelf() == (shown == "LayoutPanel" || shown == "PcOptionsPanel")) shown += "?";
        return shown;
    }
    void Escape() {
        EXPECT_TRUE(PressEscape(d.runtime()));
        d.Frame();
    }

    Driver d;
};

TEST_F(EscapeTest, StepsBackOnePanelAtATimeAndResumesOnlyFromThePausePanel) {
    struct Step {
        const char* press;  // a button to press first, or nullptr
        const char* shown;  // the panel up after Esc
        bool paused;
    };
    // Each line opens a panel (or not), then presses Esc once.
    const std::vector<Step> steps = {
        {nullptr, "PausePanel", true},
        {"HUD/PausePanel/Options", "PausePanel", true},
        {"HUD/PausePanel/Options", nullptr, true},  // options again: Esc below goes one further
        {"HUD/OptionsPanel/Layout", "OptionsPanel", true},
        {"HUD/OptionsPanel/More", "OptionsPanel", true},
        {nullptr, "PausePanel", true},
        {nullptr, "", false},
    };
    Runtime& rt = d.runtime();
    int line = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("line " + std::to_string(line++));
        if (s.press) {
            ASSERT_EQ(d.Press(s.press), "");
        }
        if (!s.shown) continue;
        Escape();
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(IsPaused(rt), s.paused);
        EXPECT_EQ(rt.timeScale(), s.paused ? 0 : 1);
    }
}

// The main menu has no pause, but its panels step back with Esc just the same; on the menu
// itself Esc presses nothing.
TEST_F(EscapeTest, OnTheMainMenuStepsBackOutOfItsPanelsAndNoFurther) {
    Runtime& rt = d.runtime();
    ASSERT_EQ(d.Load(0), "");
    auto shown = [&] {
        std::string s;
        for (const char* p : {"Menu", "OptionsPanel", "ControlsPanel", "PcOptionsPanel"})
            if (d.Find(std::string("HUD/") + p)->activeSelf()) s += s.empty() ? p : "?";
        return s;
    };
    EXPECT_FALSE(PressEscape(rt));
    ASSERT_EQ(d.Press("HUD/Menu/OptionsButton"), "");
    d.Wait(2.5f);  // the wheel turns before the options open
    ASSERT_EQ(shown(), "OptionsPanel");
    struct Step {
        const char* press;  // a button to press first, or nullptr
        const char* shown;  // the panel up after Esc
    };
    const Step steps[] = {
        {"HUD/OptionsPanel/More", "OptionsPanel"},
        {"HUD/OptionsPanel/Controls", "OptionsPanel"},
        {nullptr, "Menu"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press ? s.press : "Esc");
        if (s.press) {
            ASSERT_EQ(d.Press(s.press), "");
        }
        Escape();
        EXPECT_EQ(shown(), s.shown);
    }
    EXPECT_FALSE(PressEscape(rt)) << "nothing to step back from on the menu";
    d.Frame();
    EXPECT_EQ(shown(), "Menu");
}

// Caught, time stands still under a screen whose only ways on are its own buttons; the pause
// button (still there under it) and Esc must not start the game again beneath it.
TEST_F(EscapeTest, TheCaughtScreenCannotBePausedOrResumedAway) {
    Runtime& rt = d.runtime();
    ASSERT_EQ(d.Load(11), "");
    // What the monster's catch does.
    d.Find("HUD/Caught")->SetActive(true);
    rt.SetTimeScale(0);
    d.Frame();
    auto up = [&](const char* path) { return d.Find(path)->activeInHierarchy(); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(d.Press("HUD/UI/PauseButton"), "");
        EXPECT_EQ(rt.timeScale(), 0);
        EXPECT_FALSE(up("HUD/PausePanel"));
        PressEscape(rt);
        d.Frame();
        EXPECT_EQ(rt.timeScale(), 0);
        EXPECT_FALSE(up("HUD/PausePanel"));
    }
    EXPECT_TRUE(up("HUD/Caught"));
    // Its own buttons still lead on.
    ASSERT_EQ(d.Press("HUD/Caught/TryAgain"), "");
    d.Frame();  // the reload takes effect
    EXPECT_EQ(rt.timeScale(), 1);
    EXPECT_FALSE(up("HUD/Caught"));
}

// Giving up forgets the progress for good, so the pause panel's button only asks; Esc, the pause
// button and the question's Back all keep the progress, and only its Give up forgets it.
TEST_F(EscapeTest, GivingUpAsksFirstAndEveryWayBackKeepsTheProgress) {
    Runtime& rt = d.runtime();
    d.prefs().SetInt("Level", 3);
    auto up = [&](const char* path) { return d.Find(path)->activeInHierarchy(); };
    ASSERT_EQ(d.Press("HUD/UI/PauseButton"), "");
    const std::function<void()> ways[] = {
        [&] { Escape(); },
        [&] { ASSERT_EQ(d.Press("HUD/UI/PauseButton"), ""); },
        [&] { ASSERT_EQ(d.Press("HUD/GiveUpPanel/Back"), ""); },
    };
    for (const auto& back : ways) {
        ASSERT_EQ(d.Press("HUD/PausePanel/Finish"), "");
        EXPECT_TRUE(up("HUD/GiveUpPanel"));
        EXPECT_FALSE(up("HUD/PausePanel"));
        EXPECT_EQ(d.prefs().GetInt("Level", 0), 3) << "asking forgets nothing";
        back();
        EXPECT_FALSE(up("HUD/GiveUpPanel"));
        EXPECT_TRUE(up("HUD/PausePanel"));
        EXPECT_TRUE(IsPaused(rt));
        EXPECT_EQ(rt.timeScale(), 0);
        EXPECT_EQ(d.prefs().GetInt("Level", 0), 3);
    }
    // A gamepad's first press on the question lands on the way back, not on the forgetting.
    ASSERT_EQ(d.Press("HUD/PausePanel/Finish"), "");
    rt.input().SetPadButton(PadButton::Down, true);
    d.Frame();
    rt.input().SetPadButton(PadButton::Down, false);
    d.Frame();
    Component* focus = rt.system<HudSystem>()->focus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->gameObject()->path(), "HUD/GiveUpPanel/Back");
    ASSERT_EQ(d.Press("HUD/GiveUpPanel/GiveUp"), "");
    d.Frame();  // the main menu loads
    EXPECT_EQ(d.prefs().GetInt("Level", -1), 0);
    EXPECT_EQ(rt.timeScale(), 1);
    EXPECT_TRUE(up("HUD/Menu/NewGame"));
}

TEST_F(EscapeTest, WhileAKeyIsWaitedForEscKeepsTheOldKeyAndTheOptionsOpen) {
    Runtime& rt = d.runtime();
    for (const char* p : {"HUD/UI/PauseButton", "HUD/PausePanel/Options", "HUD/OptionsPanel/More",
                          "HUD/PcOptionsPanel/KeyForward"})
        ASSERT_EQ(d.Press(p), "");
    const std::string before = d.Find("HUD/PcOptionsPanel/KeyForward")->GetComponent<Button>()->label;
    ASSERT_NE(before.find("press a key"), std::string::npos) << before;

    // As the window sees it: the key itself reaches the options, the press reaches nothing.
    EXPECT_FALSE(PressEscape(rt));
    d.Key("escape", true);
    d.Frame();
    d.Key("escape", false);
    d.Frame();
    EXPECT_EQ(Shown(), "PcOptionsPanel");
    EXPECT_EQ(d.Find("HUD/PcOptionsPanel/KeyForward")->GetComponent<Button>()->label, "Forward: W");
    EXPECT_EQ(rt.timeScale(), 0);

    // No key awaited any more: the next Esc steps back as usual.
    Escape();
    EXPECT_EQ(Shown(), "OptionsPanel");
    EXPECT_EQ(rt.timeScale(), 0);
}

}  // namespace
}  // namespace hh
