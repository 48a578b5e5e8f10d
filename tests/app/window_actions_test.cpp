// What the window does to the game by itself: Esc presses the pause button; losing focus pauses
// a game in play (once: never resumes it, never pauses the caught screen or the main menu).
#include <string>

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

}  // namespace
}  // namespace hh
