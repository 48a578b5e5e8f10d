// The announced events and the title card, on the bedroom level itself (scenes/01_bedroom.json).
#include <algorithm>
#include <string>

#include "game/events/events.h"
#include "tests/game/game_fixture.h"

namespace house::testing {
namespace {

class EventsTest : public SceneFixture {
protected:
    EventsTest() : SceneFixture("scenes") {}
    void SetUp() override { Open(1); }

    hh::Animator* Hint(const std::string& name) {
        hh::GameObject* o = Object("HUD/Hints/" + name);
        return o ? o->GetComponent<hh::Animator>() : nullptr;
    }
    int Plays(const std::string& clip) {
        const auto& plays = d.audio().plays();
        return int(std::count_if(plays.begin(), plays.end(), [&](const hh::PlayRecord& p) { return p.clip == clip; }));
    }
};

TEST_F(EventsTest, TheLightsDieOnceWhenTheMessageSaysSoAndNotBefore) {
    Steps(3);
    EXPECT_TRUE(Shown("House/Mains"));
    EXPECT_EQ(Plays("sounds/bang.wav"), 0);

    hh::Animator* blown = Hint("FuseBlown");
    ASSERT_NE(blown, nullptr);
    blown->SetTrigger("Text");
    Steps(2);
    EXPECT_FALSE(Shown("House/Mains"));
    EXPECT_EQ(Plays("sounds/bang.wav"), 1);
    EXPECT_EQ(State("House/Events/Blackout#MessageEvent.happened"), "true");

    // The message again (nothing in the game does it, but a second fire must not bang twice).
    blown->SetTrigger("Text");
    Steps(2);
    EXPECT_EQ(Plays("sounds/bang.wav"), 1);
}

TEST_F(EventsTest, OtherTriggersOfTheSameAnimatorAreNotTheEvent) {
    Hint("FuseBlown")->SetTrigger("Something else");
    Steps(2);
    EXPECT_TRUE(Shown("House/Mains"));
    EXPECT_EQ(State("House/Events/Blackout#MessageEvent.happened"), "false");
}

TEST_F(EventsTest, TheAtticIsHeardWithoutTouchingTheLights) {
    Hint("AtticNoise")->SetTrigger("Text");
    Steps(2);
    EXPECT_EQ(Plays("sounds/attic.wav"), 1);
    EXPECT_TRUE(Shown("House/Mains"));
}

TEST_F(EventsTest, TheTitleCardShowsAtTheStartAndGoes) {
    Steps(1);
    EXPECT_TRUE(Shown("HUD/Title"));
    Steps(int(5.0f / d.runtime().fixedDeltaTime()));
    EXPECT_FALSE(Shown("HUD/Title"));
}

// Pausing in the card's first seconds: each panel is read on its own, however long the game
// stays paused, and the card comes back on resume for just the seconds it had left.
TEST_F(EventsTest, TheTitleCardStepsAsideWhileThePanelsAreUpAndKeepsItsTime) {
    const double shownAt = d.runtime().time();  // the level's first frame fired the card
    d.Wait(1);
    ASSERT_TRUE(Shown("HUD/Title"));

    struct Step {
        const char* press;
        const char* panel;  // up after the press
    };
    const Step steps[] = {{"HUD/UI/PauseButton", "HUD/PausePanel"},
                          {"HUD/PausePanel/Options", "HUD/OptionsPanel"},
                          {"HUD/OptionsPanel/Back", "HUD/PausePanel"}};
    for (const Step& s : steps) {
        ASSERT_EQ(d.Press(s.press), "") << s.press;
        EXPECT_TRUE(Shown(s.panel)) << "after " << s.press;
        EXPECT_FALSE(Shown("HUD/Title")) << "over " << s.panel;
    }
    d.Wait(10);
    EXPECT_FALSE(Shown("HUD/Title"));

    ASSERT_EQ(d.Press("HUD/PausePanel/Resume"), "");
    EXPECT_FALSE(Shown("HUD/PausePanel"));
    EXPECT_TRUE(Shown("HUD/Title")) << "back for the rest of its time";
    d.Wait(float(shownAt + 4.4 - d.runtime().time()));
    EXPECT_TRUE(Shown("HUD/Title")) << "the paused seconds cost it nothing";
    d.Wait(0.2f);
    EXPECT_FALSE(Shown("HUD/Title")) << "gone when its 4.5 s of play are up";
}

}  // namespace
}  // namespace house::testing
