// The axe: the transition it starts and the scene it moves on to.
#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

constexpr const char* kCore = "tests/scenes/core";
constexpr int kShedScene = 1;

void TakeTheAxe(Play& p) {
    p.Load(kShedScene);
    p.StandAt(100);
    p.Face("Shed/Axe");
    p.MarkSounds();
    p.Press("HUD/AxePrompt");
}

TEST(Axe, ThePressShowsTheOverlayAtOnceAndTakesNothingElse) {
    Play p(kCore);
    TakeTheAxe(p);
    EXPECT_TRUE(p.Shown("HUD/Fade"));
    EXPECT_EQ(p.Sounds("Shed/Sound"), 1);
    EXPECT_FALSE(p.Shown("Shed/Axe"));
    EXPECT_TRUE(p.Shown("HUD/AxeIcon"));
    for (const char* name : Play::kFlagNames) EXPECT_FALSE(*Mecanics::FindFlag(name)) << name;
    // The press leaves the prompt to the look-at test, which no longer finds the axe.
    EXPECT_TRUE(p.Shown("HUD/AxePrompt"));
    p.d.Frame();
    EXPECT_FALSE(p.Shown("HUD/AxePrompt"));
}

TEST(Axe, TheFadeStartsAtTwoSecondsAndTheNextSceneLoadsAtFour) {
    struct Case {
        int storedLevel;
        int levelAfter;
    };
    for (Case c : {Case{1, 2}, Case{5, 5}}) {
        SCOPED_TRACE("Level stored " + std::to_string(c.storedLevel));
        Play p(kCore);
        p.d.prefs().SetInt("Level", c.storedLevel);
        TakeTheAxe(p);
        p.d.Frames(95);  // 1.9 s
        EXPECT_EQ(p.Triggers("HUD/Fade", "Start"), 0);
        p.d.Frames(10);  // 2.1 s
        EXPECT_EQ(p.Triggers("HUD/Fade", "Start"), 1);
        p.d.Frames(90);  // 3.9 s
        EXPECT_EQ(p.d.runtime().activeSceneIndex(), kShedScene);
        EXPECT_EQ(p.d.prefs().GetInt("Level", 0), c.storedLevel);
        p.d.Frames(10);  // 4.1 s
        EXPECT_EQ(p.d.runtime().activeSceneIndex(), kShedScene + 1);
        EXPECT_EQ(p.d.prefs().GetInt("Level", 0), c.levelAfter);
    }
}

// Two taps can land before the next physics step hides the prompt; the axe is taken once.
TEST(Axe, ASecondTapBeforeThePromptHidesStartsNoSecondTransition) {
    Play p(kCore);
    p.Load(kShedScene);
    p.StandAt(100);
    p.Face("Shed/Axe");
    p.MarkSounds();
    p.PressTimes("HUD/AxePrompt", 2);
    EXPECT_EQ(p.Sounds("Shed/Sound"), 1);
    p.d.Frames(150);  // 3 s
    EXPECT_EQ(p.Triggers("HUD/Fade", "Start"), 1);
    EXPECT_EQ(p.d.runtime().routineCount(), 1u);
}

}  // namespace
}  // namespace house
