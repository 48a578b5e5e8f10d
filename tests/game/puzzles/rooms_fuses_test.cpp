// The fuse, the fuse box, the fuse alert and the five lamps (scene 01_fuse_room; the alert also in
// 02_vent_room).
#include <string>

#include "game/puzzles/fuses.h"
#include "tests/game/puzzles/rooms_fixture.h"

namespace house::testing {
namespace {

constexpr float kFusePickup = 0, kFuseBox = 10, kAlert = 20, kShelf = 70;
float LampX(int n) { return 30.0f + 5.0f * float(n - 1); }
std::string LampPrompt(int n) { return "HUD/LampPrompt" + std::to_string(n); }
std::string LampBody(int n) { return "Lamp" + std::to_string(n) + "Body"; }

class FusesTest : public RoomsTest {
protected:
    void SetUp() override { Load(kFuseRoom); }
};

TEST_F(FusesTest, TheFuseIsTakenThenInstalled) {
    Face(kFusePickup, "LooseFuse");
    Press("HUD/FuseTakePrompt");
    EXPECT_EQ(Plays("FuseSounds", "sounds/pick.wav", 0), 1);
    EXPECT_TRUE(Shown("HUD/FuseIcon"));
    EXPECT_FALSE(Alive("LooseFuse"));
    EXPECT_TRUE(Mecanics::Fuse);
    EXPECT_FALSE(Alive("FusePickup"));
    EXPECT_FALSE(Alive("HUD/FuseTakePrompt"));

    Face(kFuseBox, "FuseBoxPanel");
    Press("HUD/FuseBoxPrompt");
    EXPECT_FALSE(Alive("HUD/FuseIcon"));
    EXPECT_EQ(LastClip("OfficeDoor"), "Scene-Close");
    EXPECT_TRUE(Shown("BoxFuse"));
    EXPECT_EQ(Triggers("HUD/FuseMessage"), 1);
    EXPECT_TRUE(Shown("Teleporter"));
    EXPECT_EQ(Plays("FuseSounds", "sounds/shut.wav", 1), 1);
    EXPECT_FALSE(Alive("FuseBox"));
    EXPECT_FALSE(Alive("HUD/FuseBoxPrompt"));
    EXPECT_TRUE(Mecanics::Fuse);
    EXPECT_EQ(Triggers("HUD/FuseHint"), 0);
    EXPECT_FALSE(Mecanics::AtticStickReady);
}

TEST_F(FusesTest, TheBoxWithoutTheFuseReadiesTheStickEveryTime) {
    Face(kFuseBox, "FuseBoxPanel");
    for (int i = 1; i <= 2; ++i) {
        Press("HUD/FuseBoxPrompt");
        EXPECT_EQ(Triggers("HUD/FuseHint"), i);
        EXPECT_TRUE(Mecanics::AtticStickReady);
    }
    EXPECT_TRUE(Alive("FuseBox"));
    EXPECT_TRUE(Shown("HUD/FuseBoxPrompt"));
    EXPECT_FALSE(Shown("BoxFuse"));
    EXPECT_FALSE(Shown("Teleporter"));
    EXPECT_EQ(Triggers("HUD/FuseMessage"), 0);
}

// The alert reacts to whatever walks in, once; only scene index 1 readies the attic stick.
struct AlertCase {
    const char* name;
    int scene;
    bool byPlayer;
    bool readies;
};
void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

class FuseAlertTest : public RoomsTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(FuseAlertTest, ShowsItsMessageOnceAndReadiesTheStickOnlyInSceneOne) {
    const AlertCase& c = GetParam();
    Load(c.scene);
    ASSERT_FALSE(Mecanics::AtticStickReady);
    auto enter = [&] {
        if (c.byPlayer) {
            StandAt(kAlert);
            Settle();
        } else {
            MoveCat({kAlert, 1, 5.5f});
        }
    };
    enter();
    EXPECT_EQ(Triggers("HUD/AlertText"), 1);
    EXPECT_FALSE(Alive("FuseAlertZone"));
    EXPECT_EQ(Mecanics::AtticStickReady, c.readies);

    Leave();
    MoveCat({200, 1, 200});
    enter();
    EXPECT_EQ(Triggers("HUD/AlertText"), 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, FuseAlertTest,
                         ::testing::Values(AlertCase{"PlayerInSceneOne", kFuseRoom, true, true},
                                           AlertCase{"OtherBodyInSceneOne", kFuseRoom, false, true},
                                           AlertCase{"PlayerInSceneTwo", kVentRoom, true, false},
                                           AlertCase{"OtherBodyInSceneTwo", kVentRoom, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class LampsTest : public RoomsTest {
protected:
    void SetUp() override { Load(kFuseRoom); }
    void TakeLamp(int n) {
        Face(LampX(n), LampBody(n));
        ASSERT_TRUE(Shown(LampPrompt(n))) << "lamp " << n;
        Press(LampPrompt(n));
    }
};

TEST_F(LampsTest, FiveLampsAreCountedOnTheLabel) {
    ASSERT_EQ(Lamps::Counter, 0);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("lamp " + std::to_string(n));
        TakeLamp(n);
        EXPECT_EQ(Lamps::Counter, n);
        EXPECT_EQ(d.Find("HUD/LampCount")->GetComponent<hh::Text>()->text, std::to_string(n));
        EXPECT_FALSE(Shown(LampBody(n)));
        EXPECT_FALSE(Shown(LampPrompt(n)));
        EXPECT_EQ(Plays("LampSounds", "sounds/pick.wav", 0), n);
        if (n == 1) {
            EXPECT_TRUE(Shown("HUD/LampIcon"));
            // Hidden by hand: only the first lamp shows the icon, so later ones leave it hidden.
            SetActive("HUD/LampIcon", false);
        } else {
            EXPECT_FALSE(Shown("HUD/LampIcon"));
        }
    }
    EXPECT_EQ(Field("Lamp1#Lamps.Counter"), "5");
}

TEST_F(LampsTest, ASixthLampNeverShowsItsPrompt) {
    for (int n = 1; n <= 5; ++n) TakeLamp(n);
    Face(LampX(6), LampBody(6));
    EXPECT_FALSE(Shown(LampPrompt(6)));
    EXPECT_FALSE(HasLive("Lamp6", "Lamps"));
    // The lamp and its prompt object stay; only the component went.
    EXPECT_TRUE(Shown(LampBody(6)));
    EXPECT_TRUE(Alive(LampPrompt(6)));
    Settle();
    EXPECT_EQ(Lamps::Counter, 5);
}

// Two lamp prompts up at once (overlapping volumes): the second pressed right after the fifth lamp
// must not count a sixth, or the placing spot, which wants exactly five, never accepts again.
TEST_F(LampsTest, APressOnceFiveAreHeldDoesNothing) {
    for (int n = 1; n <= 4; ++n) TakeLamp(n);
    Face(LampX(5), LampBody(5));
    ASSERT_TRUE(Shown(LampPrompt(5)));
    SetActive(LampPrompt(6), true);
    Press(LampPrompt(5));
    ASSERT_EQ(Lamps::Counter, 5);
    ASSERT_TRUE(HasLive("Lamp6", "Lamps")) << "the player never stood at lamp 6: its component is still there";
    Press(LampPrompt(6));
    EXPECT_EQ(Lamps::Counter, 5);
    EXPECT_EQ(d.Find("HUD/LampCount")->GetComponent<hh::Text>()->text, "5");
    EXPECT_TRUE(Shown(LampBody(6))) << "the sixth lamp is not taken";
    EXPECT_EQ(Plays("LampSounds", "sounds/pick.wav", 0), 5);

    Face(kShelf, "Shelf");
    ASSERT_TRUE(Shown("HUD/PutLampPrompt"));
    Press("HUD/PutLampPrompt");
    EXPECT_TRUE(Shown("PlacedLamps"));
    EXPECT_EQ(LastClip("LampDoor"), "Scene");
}

// A lamp's prompt hides when a collider leaves its volume, so it cannot be taken from afar.
TEST_F(LampsTest, LeavingALampHidesItsPrompt) {
    Face(LampX(2), LampBody(2));
    ASSERT_TRUE(Shown(LampPrompt(2)));
    Leave();
    EXPECT_FALSE(Shown(LampPrompt(2)));
    EXPECT_NE(d.Press(LampPrompt(2)), "");
    EXPECT_EQ(Lamps::Counter, 0);
    EXPECT_TRUE(Shown(LampBody(2)));
}

TEST_F(LampsTest, TheCounterIsResetByTheNextSceneWithLamps) {
    TakeLamp(1);
    TakeLamp(2);
    Load(kVentRoom);
    EXPECT_EQ(Lamps::Counter, 2);
    Load(kFuseRoom);
    EXPECT_EQ(Lamps::Counter, 0);
}

// The placing spot takes the lamps at exactly five; any other count only flashes the hint.
class PutLampTest : public LampsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PutLampTest, AcceptsExactlyFive) {
    const int held = GetParam();
    Lamps::Counter = held;
    SetActive("HUD/LampIcon", true);
    Face(kShelf, "Shelf");
    ASSERT_TRUE(Shown("HUD/PutLampPrompt"));
    Press("HUD/PutLampPrompt");
    bool placed = held == 5;
    EXPECT_EQ(Triggers("HUD/LampHint"), placed ? 0 : 1);
    EXPECT_EQ(Shown("PlacedLamps"), placed);
    EXPECT_EQ(Shown("HUD/LampIcon"), !placed);
    EXPECT_EQ(LastClip("LampDoor"), placed ? "Scene" : "");
    EXPECT_EQ(Plays("LampDoor", "sounds/door.wav"), placed ? 1 : 0);
    EXPECT_EQ(Shown("HUD/PutLampPrompt"), !placed);
    // Placed, the spot switches itself off but stays in the scene.
    EXPECT_EQ(Shown("LampShelf"), !placed);
    EXPECT_TRUE(Alive("LampShelf"));
    EXPECT_EQ(Lamps::Counter, held);
}

INSTANTIATE_TEST_SUITE_P(Rooms, PutLampTest, ::testing::Values(0, 4, 5, 6),
                         [](const auto& info) { return "Holding" + std::to_string(info.param); });

}  // namespace
}  // namespace house::testing
