// The ghost run: who starts it, how the ghost glides and lands, when it vanishes, and what a
// paused game or a second entry does to it.
#include <ostream>
#include <vector>

#include "game/threats/ghost.h"
#include "tests/game/threats/threats_scene.h"

namespace house::testing {
namespace {

constexpr hh::Vec3 kInZone{0, 1, 10};
constexpr hh::Vec3 kOutside{0, 1, 0};
constexpr hh::Vec3 kTarget{6, 1.5f, 16};  // GhostTarget in the scene
constexpr float kSpeed = 2;                // the scene's ghost speed

class game_threats_Ghost : public ThreatScene {
protected:
    void SetUp() override { Open(kGhostHall); }
    bool Running() { return State("GhostZone#Ghost.trigger") == "true"; }
    bool Moving() { return State("GhostZone#Ghost.active") == "true"; }
    // Frames until the run has started; fails after a second.
    void EnterAndStart() {
        Put("Player", kInZone);
        for (int i = 0; i < 60 && !Running(); ++i) d.Frame();
        ASSERT_TRUE(Running());
    }
};

// The names the scene data binds. Only the chase timer is private; the ghost's two run flags
// are public like its references.
TEST(game_threats_Kinds, FieldsInDeclaredOrderThenRoutines) {
    struct Case {
        const char* kind;
        const char* fields;
    };
    const Case cases[] = {
        {"Ghost", "ghost target Trigger speed trigger active Run() Stop()"},
        {"MonsterFollow", "Monster Canvas Texts Counter()"},
        {"MonsterRun", "Target Monster Timer* Canvas Prompts UI"},
        {"MonsterDestroy", "Monster Canvas"},
        {"StartAnim", "target Player Usa"},
        {"Final", "Skip"},
    };
    for (const Case& c : cases) EXPECT_EQ(KindFields(c.kind), c.fields) << c.kind;
}

TEST_F(game_threats_Ghost, OnlyThePlayerStartsTheRun) {
    Put("Crate", {0, 0.5f, 10});
    d.Frames(30);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Shown("Ghost"));

    Put("Crate", {40, 0.5f, 40});
    d.Frames(3);
    EnterAndStart();
    EXPECT_TRUE(Moving());
    EXPECT_TRUE(Shown("Ghost"));
}

// The ghost goes on after the player leaves, one step of at most speed x frame time per frame
// along the straight line, lands exactly on the target, and is hidden only the frame after the
// frame that found it there.
TEST_F(game_threats_Ghost, GlidesToTheTargetAndVanishesTheFrameAfterArrival) {
    EnterAndStart();
    Put("Player", kOutside);
    hh::GameObject* ghost = Object("Ghost");
    const float step = kSpeed / d.options().fps;
    int frames = 0;
    hh::Vec3 last = ghost->position();
    while (Moving() && frames < 1000) {
        d.Frame();
        ++frames;
        ASSERT_TRUE(ghost->activeSelf()) << "hidden before arrival, frame " << frames;
        hh::Vec3 now = ghost->position();
        float moved = hh::Length(now - last);
        EXPECT_LE(moved, step * 1.0001f) << "frame " << frames;
        // Straight line: y and z stay level with the target, x only grows.
        EXPECT_FLOAT_EQ(now.y, kTarget.y);
        EXPECT_FLOAT_EQ(now.z, kTarget.z);
        EXPECT_GE(now.x, last.x);
        last = now;
    }
    ASSERT_FALSE(Moving());
    // 12 units at 2 units per second, at 60 frames per second.
    EXPECT_NEAR(frames, 360, 2);
    EXPECT_EQ(ghost->position(), kTarget);
    EXPECT_TRUE(ghost->activeSelf()) << "the arrival frame still shows the ghost";
    EXPECT_TRUE(Running());

    d.Frame();
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_FALSE(Running());
}

struct StartCase {
    const char* name;
    hh::Vec3 start;
    bool moves;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

// Only x decides the arrival: a ghost level with the target in x never moves, however far it is
// in y and z, and vanishes at once.
class game_threats_GhostStart : public game_threats_Ghost, public ::testing::WithParamInterface<StartCase> {};

TEST_P(game_threats_GhostStart, ArrivalIsDecidedByXAlone) {
    const StartCase& c = GetParam();
    Put("Ghost", c.start);
    EnterAndStart();
    hh::GameObject* ghost = Object("Ghost");
    bool moved = false;
    int frames = 0;
    while (Running() && frames < 1000) {
        moved = moved || !(ghost->position() == c.start);
        d.Frame();
        ++frames;
    }
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_EQ(moved, c.moves);
    EXPECT_EQ(ghost->position(), c.moves ? kTarget : c.start);
    if (!c.moves) {
        EXPECT_EQ(frames, 1) << "found level in x on the entry frame, hidden on the next";
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, game_threats_GhostStart,
                         ::testing::Values(StartCase{"FarInX", {-6, 1.5f, 16}, true},
                                           StartCase{"FarInYAndZOnly", {6, 9, 40}, false},
                                           StartCase{"BesideTheTargetInX", {5.99f, 1.5f, 16}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(game_threats_Ghost, TriggerIsDestroyedThreeSecondsAfterTheVanishing) {
    Put("Ghost", {6, 1.5f, 16});  // already level: vanishes the frame after entry
    EnterAndStart();
    d.Frame();
    ASSERT_FALSE(Running());
    d.Wait(2.9f);
    EXPECT_TRUE(Alive("GhostGate"));
    d.Wait(0.2f);
    EXPECT_FALSE(Alive("GhostGate"));
}

TEST_F(game_threats_Ghost, ZeroTimeScaleFreezesTheGhostAndTheWait) {
    EnterAndStart();
    d.Frames(30);
    hh::GameObject* ghost = Object("Ghost");
    hh::Vec3 held = ghost->position();
    d.runtime().SetTimeScale(0);
    d.Frames(120);
    EXPECT_EQ(ghost->position(), held);
    EXPECT_TRUE(Moving());

    d.runtime().SetTimeScale(1);
    while (Running()) d.Frame();
    ASSERT_FALSE(ghost->activeSelf());
    d.runtime().SetTimeScale(0);
    d.Wait(10);
    EXPECT_TRUE(Alive("GhostGate")) << "the 3-second wait counts game time";
    d.runtime().SetTimeScale(1);
    d.Wait(3.1f);
    EXPECT_FALSE(Alive("GhostGate"));
}

// Entering again after the vanishing, before the gate goes: a new run from the target itself,
// shown for one frame and hidden again, and a second (harmless) destruction of the gate.
TEST_F(game_threats_Ghost, ReenteringAfterTheVanishingVanishesAtOnce) {
    EnterAndStart();
    Put("Player", kOutside);
    while (Running()) d.Frame();
    hh::GameObject* ghost = Object("Ghost");
    ASSERT_EQ(ghost->position(), kTarget);
    d.Wait(1);
    ASSERT_TRUE(Alive("GhostGate"));

    EnterAndStart();
    EXPECT_TRUE(ghost->activeSelf());
    EXPECT_FALSE(Moving()) << "already at the target";
    d.Frame();
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_FALSE(Running());
    EXPECT_EQ(ghost->position(), kTarget);

    d.Wait(2.2f);
    EXPECT_FALSE(Alive("GhostGate")) << "the first vanishing's wait ends first";
    d.Wait(1.5f);  // the second wait ends on a gate that is already gone
    EXPECT_FALSE(ghost->activeSelf());
}

}  // namespace
}  // namespace house::testing
