/*
 * Drives the start menu in scene 0 through its buttons and checks which entry it offers, which
 * scene a press loads and what happens to the stored Level value. Each test builds its own driver,
 * and a value meant to steer the first choice of entry is stored before Load(0), because the menu
 * chooses as its scene loads. Starting a game and opening the options run behind a two-second
 * wheel animation, so those tests count frames or wait in seconds. A requested load becomes the
 * active scene only in a later frame, hence the extra frame after a press or a wait.
 */
#include <gtest/gtest.h>

#include "platform/core/animation.h"
#include "tests/game/menus/menus_support.h"

namespace house {
namespace {

using testing::Active;
using testing::Get;
using testing::MenusDriver;
using testing::PlaysOf;

constexpr int kWheelFrames = 120;  // 2 s at 60 frames a second

// Continue needs a stored level above 0: a stored 0 gives the same menu as no value at all. In
// each case exactly one of the two entries is active.
TEST(game_menus_MainMenu, TheStartEntryFollowsTheStoredLevel) {
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        bool continueShown;
    };
    for (const Case& c : {Case{"nothing stored", -1, false}, Case{"a stored 0", 0, false}, Case{"a stored 1", 1, true},
                          Case{"a stored 7", 7, true}}) {
        auto d = MenusDriver();
        // The marker -1 skips the write, so the key is really absent, while 0 is really written.
        if (c.stored >= 0) d->prefs().SetInt("Level", c.stored);
        ASSERT_EQ(d->Load(0), "");
        EXPECT_EQ(Active(*d, "HUD/Menu/Continue"), c.continueShown) << c.what;
        EXPECT_EQ(Active(*d, "HUD/Menu/NewGame"), !c.continueShown) << c.what;
    }
}

TEST(game_menus_MainMenu, StartPlayLoadsTheStoredLevelTwoSecondsAfterThePress) {
    struct Case {
        const char* entry;
        int stored;  // -1: nothing stored
        int loads;
    };
    for (const Case& c : {Case{"HUD/Menu/NewGame", -1, 1}, Case{"HUD/Menu/Continue", 7, 7}}) {
        SCOPED_TRACE(c.entry);
        auto d = MenusDriver();
        if (c.stored >= 0) d->prefs().SetInt("Level", c.stored);
        ASSERT_EQ(d->Load(0), "");
        ASSERT_EQ(d->Press(c.entry), "");
        // With nothing stored, NewGame writes 1 itself. The default of -1 would show up here if
        // the press had stored nothing.
        EXPECT_EQ(d->prefs().GetInt("Level", -1), c.loads) << "stored with the press, before the wait";
        EXPECT_EQ(Get<hh::Animation>(*d, "Wheels/Wheel")->lastPlayed(), "Scene");
        EXPECT_EQ(Get<hh::Animation>(*d, "Wheels/Wheel2")->playCount(), 0);
        EXPECT_EQ(PlaysOf(*d, "sounds/wheel.wav"), 1);

        d->Frames(kWheelFrames - 1);
        EXPECT_FALSE(d->runtime().loadPending()) << "not before 2 s";
        EXPECT_EQ(d->runtime().activeSceneIndex(), 0);
        // 119 + 2 = 121 frames: the full wait of 120, and one more for the requested scene to
        // become active.
        d->Frames(2);
        EXPECT_EQ(d->runtime().activeSceneIndex(), c.loads);
        EXPECT_EQ(d->prefs().GetInt("Level", -1), c.loads);
    }
}

TEST(game_menus_MainMenu, EveryPressStartsItsOwnRoutine) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(0), "");
    ASSERT_EQ(d->Press("HUD/Menu/NewGame"), "");
    d->Frames(60);
    ASSERT_EQ(d->Press("HUD/Menu/NewGame"), "");
    EXPECT_EQ(Get<hh::Animation>(*d, "Wheels/Wheel")->playCount(), 2);
    EXPECT_EQ(PlaysOf(*d, "sounds/wheel.wav"), 2);
    // This adds 120 - 59 = 61 frames to the 60 before the second press. That takes the first press
    // past its 120 frames but leaves the second about halfway, so the load can only come from the
    // first.
    d->Frames(kWheelFrames - 59);
    EXPECT_EQ(d->runtime().activeSceneIndex(), 1) << "the first press still loads on time";
}

TEST(game_menus_MainMenu, LevelSelectLoadsAtOnceAndLeavesLevelToTheScene) {
    struct Case {
        const char* button;
        int scene;
    };
    for (const Case& c : {Case{"HUD/Menu/Level8", 8}, Case{"HUD/Menu/Level9", 9}, Case{"HUD/Menu/Level10", 10},
                          Case{"HUD/Menu/Level11", 11}}) {
        SCOPED_TRACE(c.button);
        auto d = MenusDriver();
        d->prefs().SetInt("Level", 3);
        ASSERT_EQ(d->Load(0), "");
        // Counted just before the press, so that a sound played while the menu loads cannot spoil
        // the comparison.
        size_t playsBefore = d->audio().plays().size();
        ASSERT_EQ(d->Press(c.button), "");
        EXPECT_TRUE(d->runtime().loadPending()) << "requested in the frame of the press";
        EXPECT_EQ(d->prefs().GetInt("Level", -1), 3) << "untouched until the scene starts";
        EXPECT_EQ(d->audio().plays().size(), playsBefore) << "no sound";
        EXPECT_EQ(Get<hh::Animation>(*d, "Wheels/Wheel")->playCount(), 0) << "no wheel";
        d->Frame();
        EXPECT_EQ(d->runtime().activeSceneIndex(), c.scene);
        EXPECT_EQ(d->prefs().GetInt("Level", -1), c.scene) << "the scene's flag holder raised it";
    }
}

TEST(game_menus_MainMenu, PanelsMoveAsTheButtonsSay) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(0), "");
    // Spells the visible panels as three characters for menu, options and controls, with a dash
    // for a hidden one: "-O-" means only the options panel is up.
    auto panels = [&] {
        return std::string(Active(*d, "HUD/Menu") ? "M" : "-") + (Active(*d, "HUD/Options") ? "O" : "-") +
               (Active(*d, "HUD/Controls") ? "C" : "-");
    };
    ASSERT_EQ(panels(), "M--");

    ASSERT_EQ(d->Press("HUD/Menu/OptionsEntry"), "");
    EXPECT_EQ(Get<hh::Animation>(*d, "Wheels/Wheel2")->lastPlayed(), "Scene");
    EXPECT_EQ(PlaysOf(*d, "sounds/wheel.wav"), 1);
    d->Frames(kWheelFrames - 1);
    EXPECT_EQ(panels(), "M--") << "the options panel waits for the wheel";
    // The 120th frame ends the wait, and the menu and options panels swap within that one frame.
    d->Frame();
    EXPECT_EQ(panels(), "-O-");

    struct Step {
        const char* press;
        const char* panels;
    };
    // Unlike the way into the options, these moves have no wheel to wait for, so the panels are
    // read right after each press.
    for (const Step& s : {Step{"HUD/Options/ControlsEntry", "--C"}, Step{"HUD/Controls/Back", "-O-"},
                          Step{"HUD/Options/Back", "M--"}}) {
        ASSERT_EQ(d->Press(s.press), "");
        EXPECT_EQ(panels(), s.panels) << "after " << s.press;
    }

    // Back from the options panel hides the controls panel too, whatever showed it.
    d->Find("HUD/Options")->SetActive(true);
    // Options and controls are switched on together by hand, a state the button steps above do not
    // produce.
    d->Find("HUD/Controls")->SetActive(true);
    ASSERT_EQ(d->Press("HUD/Options/Back"), "");
    EXPECT_EQ(panels(), "M--");
    EXPECT_EQ(d->runtime().activeSceneIndex(), 0);
}

TEST(game_menus_MainMenu, RestartReloadsTheMenuAndChoosesTheEntryAgain) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(0), "");
    ASSERT_TRUE(Active(*d, "HUD/Menu/NewGame"));
    // Kept only to compare addresses after the reload; the old scene's object must not be used
    // through it.
    hh::GameObject* before = d->Find("Menus");
    // Written while the menu is already up, so it can only show once Restart loads the scene
    // again.
    d->prefs().SetInt("Level", 4);
    ASSERT_EQ(d->Press("HUD/Menu/Restart"), "");
    d->Frame();
    EXPECT_EQ(d->runtime().activeSceneIndex(), 0);
    EXPECT_NE(d->Find("Menus"), before) << "a fresh scene";
    EXPECT_TRUE(Active(*d, "HUD/Menu/Continue"));
    EXPECT_FALSE(Active(*d, "HUD/Menu/NewGame"));
}

// Presses are still accepted at time scale 0, but the waits they start stand still. Two are
// started here: one would load scene 1, the other would hide the menu, and neither may happen
// during 5 s, well over the 2 s each needs.
TEST(game_menus_MainMenu, NothingAdvancesWhileTheTimeScaleIsZero) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(0), "");
    d->runtime().SetTimeScale(0);
    ASSERT_EQ(d->Press("HUD/Menu/NewGame"), "");
    ASSERT_EQ(d->Press("HUD/Menu/OptionsEntry"), "");
    d->Wait(5);
    EXPECT_EQ(d->runtime().activeSceneIndex(), 0);
    EXPECT_TRUE(Active(*d, "HUD/Menu"));
    d->runtime().SetTimeScale(1);
    d->Wait(2);
    d->Frame();
    EXPECT_EQ(d->runtime().activeSceneIndex(), 1) << "the waits resume where they stood";
}

// A stored 40 still brings up Continue, since the press succeeds, and the index is turned down
// only when the load is tried. The 2.5 s wait runs past the two-second delay so that this attempt
// has happened before the checks.
TEST(game_menus_MainMenu, AStoredLevelOutsideTheSceneListIsRefusedAndTheMenuStays) {
    auto d = MenusDriver();
    d->prefs().SetInt("Level", 40);
    ASSERT_EQ(d->Load(0), "");
    ASSERT_EQ(d->Press("HUD/Menu/Continue"), "");
    d->Wait(2.5f);
    EXPECT_EQ(d->runtime().activeSceneIndex(), 0);
    EXPECT_TRUE(d->log().Contains("cannot load scene index 40"));
}

}  // namespace
}  // namespace house
