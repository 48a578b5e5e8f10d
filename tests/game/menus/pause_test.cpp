/*
 * Checks pausing: the button that toggles it, the panels reached from the pause panel, and the
 * ways out to a restarted scene or the main menu. The paused state shows in three places that must
 * agree, namely the time scale, the pause panel and the isPaused field, so the tests read them
 * together. Buttons that change the scene are followed by a frame before the new scene is
 * examined, while what must happen ahead of the load is checked before that frame.
 */
#include <gtest/gtest.h>

#include "game/core/mecanics.h"
#include "tests/game/menus/menus_support.h"

namespace house {
namespace {

using testing::Active;
using testing::MenusDriver;

// Joins the value and the error text, so a field that cannot be read matches neither "true" nor
// "false" and the failure prints why.
std::string Paused(hh::Driver& d) {
    std::string err;
    return d.Field("Menus#Pause.isPaused", &err) + err;
}

// The names the scene data binds, in declared order ("*": private state).
TEST(game_menus_Kinds, FieldsInDeclaredOrderThenRoutines) {
    struct Case {
        const char* kind;
        const char* fields;
    };
    const Case cases[] = {
        {"MENU", "Wheel Wheel2 Menu Options Controls NewGame Continue Audio New() Option()"},
        {"Options", "mixer slider slider3 Low High OptionButton PauseButton"},
        {"Pause", "Canvas OptionButton isPaused* MoveButtons UI Prompts Confirm"},
    };
    // The whole string is compared, so a field added, renamed or moved fails as well as a missing
    // one.
    for (const Case& c : cases) EXPECT_EQ(testing::KindFields(c.kind), c.fields) << c.kind;
}

TEST(game_menus_Pause, SceneStartPlaysAtTimeScaleOne) {
    auto d = MenusDriver();
    // Stands for a scene left while paused: the 1 expected after the load has to be set by the
    // scene start.
    d->runtime().SetTimeScale(0);
    ASSERT_EQ(d->Load(5), "");
    EXPECT_EQ(d->runtime().timeScale(), 1);
    EXPECT_EQ(Paused(*d), "false");
    EXPECT_FALSE(Active(*d, "HUD/PausePanel"));
}

TEST(game_menus_Pause, PausingAndResumingTwiceEndsPlayingWithOnlyTheCanvasTouched) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(1), "");
    d->Find("HUD/MovePanel")->SetActive(true);  // the toggle leaves other panels alone
    // The second round catches a toggle whose flag and panel fall out of step after the first
    // resume.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(d->Press("HUD/UI/PauseButton"), "");
        EXPECT_EQ(d->runtime().timeScale(), 0);
        EXPECT_TRUE(Active(*d, "HUD/PausePanel"));
        EXPECT_EQ(Paused(*d), "true");
        ASSERT_EQ(d->Press("HUD/PausePanel/Resume"), "");
        EXPECT_EQ(d->runtime().timeScale(), 1);
        EXPECT_FALSE(Active(*d, "HUD/PausePanel"));
        EXPECT_EQ(Paused(*d), "false");
    }
    EXPECT_TRUE(Active(*d, "HUD/MovePanel"));
    EXPECT_FALSE(Active(*d, "HUD/OptionsPanel"));
}

// The pause button is still in sight while the options panel is up; pressing it must not leave
// that panel over a running game.
TEST(game_menus_Pause, ThePauseButtonUnderTheOptionsStepsBackToThePausePanel) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(1), "");
    ASSERT_EQ(d->Press("HUD/UI/PauseButton"), "");
    ASSERT_EQ(d->Press("HUD/PausePanel/Options"), "");
    // The same button as two presses earlier, but with the options up it only swaps panels and
    // isPaused stays true. The next press, from the pause panel, resumes.
    ASSERT_EQ(d->Press("HUD/UI/PauseButton"), "");
    EXPECT_FALSE(Active(*d, "HUD/OptionsPanel"));
    EXPECT_TRUE(Active(*d, "HUD/PausePanel"));
    EXPECT_EQ(Paused(*d), "true");
    EXPECT_EQ(d->runtime().timeScale(), 0);
    // From the pause panel it resumes as ever.
    ASSERT_EQ(d->Press("HUD/UI/PauseButton"), "");
    EXPECT_FALSE(Active(*d, "HUD/PausePanel"));
    EXPECT_EQ(Paused(*d), "false");
    EXPECT_EQ(d->runtime().timeScale(), 1);
}

TEST(game_menus_Pause, TheLayoutEditorHidesTheInterfaceAndTheGameStaysPaused) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(1), "");
    // One digit per panel in the order of the list, so "0010" means the layout editor alone, with
    // even the pause button's UI hidden.
    auto shown = [&] {
        std::string s;
        for (const char* p : {"HUD/PausePanel", "HUD/OptionsPanel", "HUD/MovePanel", "HUD/UI"})
            s += Active(*d, p) ? "1" : "0";
        return s;
    };
    struct Step {
        const char* press;
        const char* shown;  // pause panel, options panel, layout editor, UI
    };
    // The steps go in and back out the same way, 1001, 0101, 0010, 0101, 1001, and each press
    // needs the panel that the step before it opened.
    const Step steps[] = {
        {"HUD/UI/PauseButton", "1001"},     {"HUD/PausePanel/Options", "0101"}, {"HUD/OptionsPanel/Move", "0010"},
        {"HUD/MovePanel/Back", "0101"},     {"HUD/OptionsPanel/Back", "1001"},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(d->Press(s.press), "") << s.press;
        EXPECT_EQ(shown(), s.shown) << "after " << s.press;
        EXPECT_EQ(d->runtime().timeScale(), 0) << "after " << s.press;
    }
}

TEST(game_menus_Pause, TryAgainRestartsTheSceneWithFreshFlagsAtTimeScaleOne) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(3), "");
    // These flags are static and so outlive the scene's objects; setting them first shows that the
    // restart clears them.
    Mecanics::KeyBedroom = true;
    Mecanics::StrangeKey = true;
    // Kept only to compare addresses after the restart; it must not be used as an object then.
    hh::GameObject* before = d->Find("Menus");
    ASSERT_EQ(d->Press("HUD/UI/PauseButton"), "");
    ASSERT_EQ(d->Press("HUD/PausePanel/Try"), "");
    EXPECT_EQ(d->runtime().timeScale(), 1) << "set before the load";
    d->Frame();
    EXPECT_EQ(d->runtime().activeSceneIndex(), 3);
    EXPECT_NE(d->Find("Menus"), before);
    EXPECT_FALSE(Mecanics::KeyBedroom);
    EXPECT_FALSE(Mecanics::StrangeKey);
    EXPECT_EQ(d->prefs().GetInt("Level", -1), 3);
    EXPECT_EQ(d->runtime().timeScale(), 1);
}

TEST(game_menus_Pause, LeavingForTheMainMenuRestoresTheTimeScaleAndChoosesTheEntry) {
    struct Case {
        const char* button;
        int levelAfter;
        const char* entryShown;
    };
    // Finish is the mended one: it restores the time scale too, or the menu's 2-second
    // routines would never run.
    for (const Case& c : {Case{"HUD/PausePanel/MainMenu", 6, "HUD/Menu/Continue"},
                          Case{"HUD/PausePanel/Finish", 0, "HUD/Menu/NewGame"}}) {
        SCOPED_TRACE(c.button);
        auto d = MenusDriver();
        ASSERT_EQ(d->Load(6), "");
        // Loading scene 6 has stored it as the level, which gives the two buttons something to
        // keep or to clear.
        ASSERT_EQ(d->prefs().GetInt("Level", -1), 6);
        ASSERT_EQ(d->Press("HUD/UI/PauseButton"), "");
        ASSERT_EQ(d->runtime().timeScale(), 0);
        ASSERT_EQ(d->Press(c.button), "");
        EXPECT_EQ(d->prefs().GetInt("Level", -1), c.levelAfter) << "stored before the menu loads";
        d->Frame();
        EXPECT_EQ(d->runtime().activeSceneIndex(), 0);
        EXPECT_EQ(d->runtime().timeScale(), 1);
        EXPECT_TRUE(Active(*d, c.entryShown));

        ASSERT_EQ(d->Press(c.entryShown), "");
        // The menu entry starts its scene from a routine that takes 2 seconds, which pass only if
        // the time scale is back at 1.
        d->Wait(2);
        d->Frame();
        // MainMenu keeps level 6, so Continue returns to scene 6. Finish stores 0, which is the
        // menu's own index, so the entry shown is NewGame and it leads to scene 1.
        EXPECT_EQ(d->runtime().activeSceneIndex(), c.levelAfter == 0 ? 1 : c.levelAfter);
    }
}

}  // namespace
}  // namespace house
