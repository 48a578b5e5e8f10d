// The monster's chase and catch, the warning, removal and holding zones, and the last zone.
#include <cmath>
#include <ostream>
#include <string>

#include "game/threats/monsters.h"
#include "platform/controls/first_person.h"
#include "platform/core/animation.h"
#include "platform/ui/ui.h"
#include "tests/game/threats/threats_scene.h"

namespace house::testing {
namespace {

// The chase count runs at kInChase and drops to 0 once the player is moved to kStart, so the first
// lies inside the chase volume and the second outside it.
constexpr hh::Vec3 kInChase{0, 1, 30};
constexpr hh::Vec3 kStart{0, 1, 0};
// Clear of the zones the crate is put into, so moving it here from one of them counts as leaving
// that zone.
constexpr hh::Vec3 kCrateAway{80, 0.5f, 80};

class game_threats_Monster : public ThreatScene {
protected:
    void SetUp() override { Open(kMonsterWing); }
    // The timer is read as text from the scene's state and parsed. std::stof throws on text that
    // does not begin with a number, so such text cannot pass for a count of 0.
    float Timer() { return std::stof(State("ChaseZone#MonsterRun.Timer")); }
    // A catch takes all three signs together, so EXPECT_FALSE(Caught()) only says that at least
    // one is missing. A test that needs to know which one must check them singly.
    bool Caught() {
        return !Object("ChaseZone")->activeSelf() && Shown("HUD/Caught") && d.runtime().timeScale() == 0;
    }
    hh::FirstPersonController* Controller() { return Object("Player")->GetComponent<hh::FirstPersonController>(); }
};

// --- The chase ----------------------------------------------------------------------------------

// Float sums of 0.02: 150 of them fall just short of 3, the 151st reaches it.
TEST_F(game_threats_Monster, TheHundredAndFiftyFirstStepInsideCatches) {
    Put("Player", kInChase);
    Steps(150);
    // EXPECT_FLOAT_EQ allows 4 units in the last place, about 0.00000095 at this size. The sum is
    // about 0.0000021 short of 3, so a timer that had reached exactly 3 would fail here.
    EXPECT_FLOAT_EQ(Timer(), 2.9999979f);
    EXPECT_FALSE(Caught());
    EXPECT_TRUE(Object("ChaseZone")->activeSelf());
    EXPECT_EQ(d.runtime().timeScale(), 1);

    Step();
    EXPECT_TRUE(Caught());
}

struct LeaveCase {
    const char* name;
    // At most 150: the 151st step inside catches the player and switches the zone off, leaving no
    // count to reset.
    int stepsBeforeLeaving;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
    // messages instead of its raw bytes.
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class game_threats_ChaseLeave : public game_threats_Monster, public ::testing::WithParamInterface<LeaveCase> {};

// A player who steps out before the catch starts again from zero on return.
TEST_P(game_threats_ChaseLeave, LeavingStartsTheCountAgain) {
    Put("Player", kInChase);
    Steps(GetParam().stepsBeforeLeaving);
    Put("Player", kStart);
    // A single step outside must clear the whole count, however long the player had stayed.
    Step();
    EXPECT_EQ(Timer(), 0);
    Put("Player", kInChase);
    // A count kept from the first stay would catch early here: after 100 steps inside, only 51
    // more would be needed. Going 150 steps without a catch shows that nothing was carried over.
    Steps(150);
    EXPECT_FALSE(Caught());
    Step();
    EXPECT_TRUE(Caught());
}

INSTANTIATE_TEST_SUITE_P(Stays, game_threats_ChaseLeave,
                         ::testing::Values(LeaveCase{"AfterOneStep", 1}, LeaveCase{"AfterTwoSeconds", 100},
                                           LeaveCase{"OneStepShort", 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(game_threats_Monster, AnyColliderLeavingResetsTheCountWithThePlayerStillInside) {
    Put("Player", kInChase);
    Steps(100);
    Put("Crate", {2, 0.5f, 31});
    Step();
    // 101 steps of 0.02 make 2.02, so 1.9 leaves some room for rounding yet fails if the crate's
    // entry had reset the count.
    EXPECT_GT(Timer(), 1.9f) << "a crate inside does not count, nor stop the count";
    Put("Crate", kCrateAway);
    Step();
    EXPECT_EQ(Timer(), 0);
    // 149 steps from zero make 2.98, still short of 3. The next two bring the total to 151, the
    // same number that catches a player who was never interrupted.
    Steps(149);
    EXPECT_FALSE(Caught());
    Steps(2);
    EXPECT_TRUE(Caught());
}

TEST_F(game_threats_Monster, OnlyThePlayerIsTimed) {
    Put("Crate", {2, 0.5f, 31});
    // 200 steps are 4 seconds, well past the 3 that catch a player, so a crate that was timed
    // would have ended the chase.
    Steps(200);
    EXPECT_EQ(Timer(), 0);
    EXPECT_FALSE(Caught());
}

// The monster closes in at 4 units per second and faces the player wherever the player is, inside
// the chase volume or not.
TEST_F(game_threats_Monster, MonsterMovesAndTurnsWhileThePlayerIsOutside) {
    hh::GameObject* monster = Object("Monster");
    hh::GameObject* player = Object("Player");
    // The dot product is 1 when the monster looks straight at the player. The 0.9999 asked for
    // below allows it to be off by less than one degree. Both positions are read anew at each
    // call, so the result follows every move.
    auto facing = [&] { return hh::Dot(monster->forward(), hh::Normalize(player->position() - monster->position())); };
    const float perFrame = 4 / d.options().fps;

    for (hh::Vec3 where : {hh::Vec3{0, 1, 0}, hh::Vec3{12, 1, 4}, hh::Vec3{-15, 1, 20}}) {
        Put("Player", where);
        // This frame is not measured. It gives the monster time to turn to the player's new place,
        // because the distance shrinks by the full perFrame only while it heads straight there.
        d.Frame();
        for (int i = 0; i < 20; ++i) {
            float before = hh::Length(player->position() - monster->position());
            d.Frame();
            float after = hh::Length(player->position() - monster->position());
            EXPECT_NEAR(before - after, perFrame, 1e-3f);
            EXPECT_GT(facing(), 0.9999f);
        }
    }
    // None of the three places is inside the chase volume, so the monster's movement does not
    // depend on the count having started.
    EXPECT_EQ(Timer(), 0);
}

TEST_F(game_threats_Monster, CaughtFreezesTheGameAndStopsTheMonster) {
    Put("Player", kInChase);
    Steps(151);
    ASSERT_TRUE(Caught());
    hh::GameObject* monster = Object("Monster");
    hh::Vec3 held = monster->position();
    d.runtime().SetTimeScale(1);  // even with time running again, the chase is over
    d.Frames(60);
    // At time scale 0 a chase still going on could look frozen too, which is why time is set
    // running before this check. Caught() cannot be used afterwards, since it asks for a time
    // scale of 0.
    EXPECT_EQ(monster->position(), held);
    EXPECT_TRUE(Shown("HUD/Caught"));
}

// --- MonsterFollow ------------------------------------------------------------------------------

struct EntrantCase {
    const char* name;
    const char* who;
    // A point inside the follow zone, at the height that suits the object: 1 for the player, 0.5
    // for the crate.
    hh::Vec3 into;
    friend void PrintTo(const EntrantCase& c, std::ostream* os) { *os << c.name; }
};

class game_threats_FollowEntrant : public game_threats_Monster, public ::testing::WithParamInterface<EntrantCase> {};

TEST_P(game_threats_FollowEntrant, AnyEntrantBringsTheMonsterThreeSecondsLater) {
    Put(GetParam().who, GetParam().into);
    Step();
    auto* hint = Object("HUD/Hint")->GetComponent<hh::Animator>();
    EXPECT_EQ(hint->triggerCount("Text"), 1);
    EXPECT_TRUE(Shown("HUD/Hint/Message"));
    // The two waits bracket the 3 seconds: with the first step of 0.02 they end at about 2.92,
    // when nothing may show yet, and at about 3.12, when everything must.
    d.Wait(2.9f);
    EXPECT_FALSE(Shown("Stalker"));
    EXPECT_FALSE(Shown("HUD/Warning"));
    d.Wait(0.2f);
    EXPECT_TRUE(Shown("Stalker"));
    EXPECT_TRUE(Shown("HUD/Warning"));
    EXPECT_FALSE(Alive("FollowZone"));
}

INSTANTIATE_TEST_SUITE_P(Entrants, game_threats_FollowEntrant,
                         ::testing::Values(EntrantCase{"Player", "Player", {20, 1, 0}},
                                           EntrantCase{"Crate", "Crate", {20, 0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second entry during the wait warns again; its routine ends unfinished when the first one
// removes the zone, so nothing brings the monster back later.
TEST_F(game_threats_Monster, SecondFollowEntryIsCutShortByTheFirst) {
    Put("Player", {20, 1, 0});
    Step();
    // The player has to leave first, so that the second Put counts as a new entry.
    Put("Player", kStart);
    d.Wait(1);
    Put("Player", {20, 1, 0});
    Step();
    auto* hint = Object("HUD/Hint")->GetComponent<hh::Animator>();
    EXPECT_EQ(hint->triggerCount("Text"), 2);
    // About 3.1 seconds have now passed since the first entry but only 2.1 since the second, so
    // what appears here is the first routine's work.
    d.Wait(2.1f);
    ASSERT_TRUE(Shown("Stalker"));
    ASSERT_FALSE(Alive("FollowZone"));

    // Switched off by hand so that a second routine still running would give itself away by
    // switching them on again.
    Object("Stalker")->SetActive(false);
    Object("HUD/Warning")->SetActive(false);
    d.Wait(2);  // past the second entry's 3 seconds
    EXPECT_FALSE(Shown("Stalker"));
    EXPECT_FALSE(Shown("HUD/Warning"));
}

// --- MonsterDestroy -----------------------------------------------------------------------------

TEST_F(game_threats_Monster, DestroyZoneRemovesTheMonsterOnAnyEntry) {
    // Both are switched on by hand, since the checks below would otherwise pass on a warning that
    // had never been shown.
    Object("Stalker")->SetActive(true);
    Object("HUD/Warning")->SetActive(true);
    Put("Crate", {20, 0.5f, -20});
    Step();
    d.Frame();
    EXPECT_FALSE(Alive("Stalker"));
    EXPECT_FALSE(Shown("HUD/Warning"));
    EXPECT_FALSE(Alive("DestroyZone"));
}

// --- StartAnim ----------------------------------------------------------------------------------

TEST_F(game_threats_Monster, HoldZonePullsThePlayerOnePercentPerStepAndReleasesOnLeaving) {
    hh::GameObject* player = Object("Player");
    const hh::Vec3 point{-20, 1, 6};
    Put("Player", {-20, 1, 0});
    Step();
    EXPECT_FALSE(Controller()->enabled);
    // Each step moves the player a hundredth of the remaining way to the hold point.
    for (int i = 0; i < 5; ++i) {
        hh::Vec3 before = player->position();
        // From z 0 towards z 6 the first such step covers 0.06 and the next 0.0594, so the pull
        // weakens as the player nears the point.
        Step();
        hh::Vec3 want = before + (point - before) * 0.01f;
        EXPECT_NEAR(player->position().z, want.z, 1e-4f);
        EXPECT_NEAR(player->position().x, want.x, 1e-4f);
    }
    // The pull carries the player out of the volume, which gives control back.
    int steps = 0;
    // After n steps z is about 6 * (1 - 0.99^n), which passes 2.4 at around the 51st. The limit of
    // 500 only keeps the loop from running forever if the zone never lets go.
    while (Alive("HoldZone") && steps < 500) {
        EXPECT_FALSE(Controller()->enabled);
        Step();
        ++steps;
    }
    EXPECT_FALSE(Alive("HoldZone"));
    EXPECT_TRUE(Controller()->enabled);
    EXPECT_EQ(Object("HoldDoor")->GetComponent<hh::Animation>()->lastPlayed(), "Scene-Close");
    EXPECT_GT(player->position().z, 2.4f);
}

TEST_F(game_threats_Monster, HoldZoneHoldsThePlayerWhileAnythingIsInside) {
    hh::GameObject* player = Object("Player");
    Put("Player", {-20, 1, 30});  // well away from the zone
    Put("Crate", {-20, 0.5f, 0});
    Steps(10);
    EXPECT_FALSE(Controller()->enabled);
    // Ten steps of one percent take z from 30 to about 27.7, so the player has moved but is still
    // far from the hold point at 6.
    EXPECT_LT(player->position().z, 30) << "pulled towards the hold point";
    EXPECT_GT(player->position().z, 6);
    EXPECT_TRUE(Alive("HoldZone"));

    Put("Crate", kCrateAway);
    Step();
    d.Frame();
    EXPECT_TRUE(Controller()->enabled);
    EXPECT_FALSE(Alive("HoldZone"));
    EXPECT_EQ(Object("HoldDoor")->GetComponent<hh::Animation>()->lastPlayed(), "Scene-Close");
}

// --- Final --------------------------------------------------------------------------------------

TEST_F(game_threats_Monster, FinalZoneIgnoresAllButThePlayer) {
    Put("Crate", {-40, 0.5f, 0});
    Steps(5);
    EXPECT_FALSE(Shown("HUD/Skip"));
    EXPECT_TRUE(Alive("FinalZone"));

    // The player enters the same zone after the crate, which also shows that the crate did not use
    // it up.
    Put("Player", {-40, 1, 0});
    Step();
    d.Frame();
    EXPECT_TRUE(Shown("HUD/Skip"));
    EXPECT_FALSE(Alive("FinalZone"));
}

}  // namespace
}  // namespace house::testing
