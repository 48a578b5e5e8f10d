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

}  // namespace
}  // namespace house::testing
