// The bath, the grave, the cracked wall and the two chained doors (scene 03_bathroom).
#include <string>

#include "tests/game/puzzles/rooms_fixture.h"

namespace house::testing {
namespace {

// Where each puzzle stands along x, ten units apart; the player is placed by these values.
constexpr float kBath = 0, kGrave = 10, kWall = 20, kChainA = 30, kChainB = 40;

class BathroomTest : public RoomsTest {
protected:
    void SetUp() override { Load(kBathroom); }
};

// --- Bath ---------------------------------------------------------------------------------------

class BathDrainTest : public BathroomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BathDrainTest, DrainsOnlyWithThePump) {
    const bool pump = GetParam();
    Mecanics::Pump = pump;
    // The icon is switched on by hand so that its disappearance can be seen. Without the pump it
    // has to stay.
    SetActive("HUD/PumpIcon", true);
    Face(kBath, "Blood");
    ASSERT_TRUE(Shown("HUD/BathPrompt"));
    ASSERT_FALSE(Shown("HUD/BathKeyPrompt"));
    Press("HUD/BathPrompt");
    EXPECT_EQ(Triggers("HUD/BathHint"), pump ? 0 : 1);
    EXPECT_EQ(Shown("HUD/BathPrompt"), !pump);
    EXPECT_EQ(Shown("Blood"), !pump);
    EXPECT_EQ(Shown("HUD/PumpIcon"), !pump);
    EXPECT_EQ(Plays("Bath", "sounds/drain.wav", 0), pump ? 1 : 0);
    // Draining hides the icon but does not use up the pump flag.
    EXPECT_TRUE(Mecanics::Pump == pump);
}

INSTANTIATE_TEST_SUITE_P(Rooms, BathDrainTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithPump" : "WithoutPump"; });

TEST_F(BathroomTest, TheBathsKeyNeedsNoPump) {
    // Guards the premise: if the pump were already held, the test would prove nothing about doing
    // without it.
    ASSERT_FALSE(Mecanics::Pump);
    Face(kBath, "BathKey");
    ASSERT_TRUE(Shown("HUD/BathKeyPrompt"));
    EXPECT_FALSE(Shown("HUD/BathPrompt"));
    Press("HUD/BathKeyPrompt");
    EXPECT_FALSE(Shown("HUD/BathKeyPrompt"));
    EXPECT_FALSE(Shown("BathKey"));
    EXPECT_TRUE(Mecanics::KeyBasement);
    EXPECT_TRUE(Shown("HUD/BasementKeyIcon"));
    EXPECT_EQ(Plays("Bath", "sounds/pick.wav", 1), 1);
    EXPECT_EQ(Triggers("HUD/BathHint"), 0);
}

// Leaving before the key is taken only hides the prompts; leaving after it clears the bath away.
class BathLeaveTest : public BathroomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BathLeaveTest, LeavingFinishesTheBathOnlyOnceTheKeyIsTaken) {
    const bool keyTaken = GetParam();
    Face(kBath, "BathKey");
    if (keyTaken) Press("HUD/BathKeyPrompt");
    // Turning to the blood raises the bath prompt in both variants, so leaving has something
    // visible to hide. LookAt reports success with an empty string.
    ASSERT_EQ(d.LookAt("Blood"), "");
    Settle();
    ASSERT_TRUE(Shown("HUD/BathPrompt"));
    Leave();
    EXPECT_FALSE(Shown("HUD/BathPrompt"));
    EXPECT_FALSE(Shown("HUD/BathKeyPrompt"));
    // With the key taken, all five objects are destroyed, the Bath included. Without it they are
    // merely hidden or untouched, and the player can come back for the key.
    for (const char* gone : {"Blood", "HUD/BathPrompt", "BathKey", "HUD/BathKeyPrompt", "Bath"})
        EXPECT_EQ(Alive(gone), !keyTaken) << gone;
    EXPECT_TRUE(Alive("HUD/BasementKeyIcon"));
}

INSTANTIATE_TEST_SUITE_P(Rooms, BathLeaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterTheKey" : "BeforeTheKey"; });

// --- Grave --------------------------------------------------------------------------------------

TEST_F(BathroomTest, TheGraveIsSeenFromAnyDistance) {
    Face(kGrave, "Ground", 4);  // about 10 units away
    EXPECT_TRUE(Shown("HUD/BuryPrompt"));
}

TEST_F(BathroomTest, WithoutTheShovelTheGraveOnlyHints) {
    Face(kGrave, "Ground");
    // The hint fires on every press, so its count follows i, and the prompt stays up for another
    // try.
    for (int i = 1; i <= 2; ++i) {
        Press("HUD/BuryPrompt");
        EXPECT_EQ(Triggers("HUD/BuryHint"), i);
    }
    EXPECT_EQ(Field("Grave#Bury.isBuried"), "false");
    EXPECT_TRUE(Shown("Ground"));
    EXPECT_FALSE(Shown("DugGround"));
    EXPECT_TRUE(Shown("HUD/BuryPrompt"));
}

TEST_F(BathroomTest, TwoPressesDigThenFillTheGrave) {
    Mecanics::Shovel = true;
    // Both icons are put up by hand because each press removes a different one: digging hides the
    // map, filling in hides the shovel.
    SetActive("HUD/MapIcon", true);
    SetActive("HUD/ShovelIcon", true);
    Face(kGrave, "Ground");
    Press("HUD/BuryPrompt");
    EXPECT_FALSE(Shown("Ground"));
    EXPECT_TRUE(Shown("DugGround"));
    EXPECT_FALSE(Shown("HUD/BuryPrompt"));
    EXPECT_FALSE(Shown("HUD/MapIcon"));
    EXPECT_TRUE(Shown("HUD/ShovelIcon"));
    // The component's isBuried turns true at the first press, while the shared Mecanics::Buried
    // waits for the second. Code that needs the finished grave must read the latter.
    EXPECT_EQ(Field("Grave#Bury.isBuried"), "true");
    EXPECT_FALSE(Mecanics::Buried);

    // The first press swapped Ground for DugGround and hid the prompt, so the player has to look
    // at the new object to get it back.
    ASSERT_EQ(d.LookAt("DugGround"), "");
    Settle();
    ASSERT_TRUE(Shown("HUD/BuryPrompt"));
    Press("HUD/BuryPrompt");
    EXPECT_TRUE(Shown("Ground"));
    EXPECT_FALSE(Shown("DugGround"));
    EXPECT_FALSE(Shown("HUD/BuryPrompt"));
    EXPECT_TRUE(Mecanics::Buried);
    EXPECT_FALSE(Shown("HUD/ShovelIcon"));
    // One pick sound per press makes two. The count is looked up by path, although the object
    // itself is gone by the next check.
    EXPECT_EQ(Plays("Grave", "sounds/pick.wav", 0), 2);
    EXPECT_FALSE(Alive("Grave"));
    EXPECT_TRUE(Mecanics::Shovel);
}

// --- Cracked wall -------------------------------------------------------------------------------

class CrackedTest : public BathroomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CrackedTest, TheHammerBreaksTheWallAndTheNextLeaveRemovesIt) {
    const bool hammer = GetParam();
    Mecanics::Hammer = hammer;
    SetActive("HUD/HammerIcon", true);
    Face(kWall, "Cracks");
    Press("HUD/WallPrompt");
    EXPECT_EQ(Triggers("HUD/WallHint"), hammer ? 0 : 1);
    EXPECT_EQ(Shown("BrokenWall"), hammer);
    EXPECT_EQ(Shown("HUD/HammerIcon"), !hammer);
    // The hammer destroys the prompt at once, but the CrackedWall object lives on until the player
    // leaves.
    EXPECT_EQ(Alive("HUD/WallPrompt"), !hammer);
    EXPECT_EQ(Plays("CrackedWall", "sounds/pick.wav", 0), hammer ? 1 : 0);

    Leave();
    // Holds in both variants for different reasons: without the hammer leaving hides the prompt,
    // with it the prompt no longer exists.
    EXPECT_FALSE(Shown("HUD/WallPrompt"));
    EXPECT_EQ(HasLive("CrackedWall", "Cracked"), !hammer);
    EXPECT_EQ(Alive("CrackedWall"), !hammer);
}

INSTANTIATE_TEST_SUITE_P(Rooms, CrackedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithHammer" : "WithoutHammer"; });

// --- Chains -------------------------------------------------------------------------------------

// The painting's chain shows one prompt per tag: "Chain" to cut, "Paint" to take the painting.
struct ChainLook {
    const char* name;
    const char* target;  // nullptr: look up at nothing
    // Whether the cutting prompt and the painting prompt should be visible after the look.
    bool cut, paint;
};
// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const ChainLook& c, std::ostream* os) { *os << c.name; }

class ChainLookTest : public BathroomTest, public ::testing::WithParamInterface<ChainLook> {};

TEST_P(ChainLookTest, PromptsFollowTheTagLookedAt) {
    const ChainLook& c = GetParam();
    // Both prompts up first, so that what the look hides is seen.
    StandAt(kChainB);
    SetActive("HUD/ChainBPrompt", true);
    SetActive("HUD/ChainBPaintPrompt", true);
    if (c.target) ASSERT_EQ(d.LookAt(c.target), "");
    else LookUp();
    Settle();
    EXPECT_EQ(Shown("HUD/ChainBPrompt"), c.cut);
    EXPECT_EQ(Shown("HUD/ChainBPaintPrompt"), c.paint);
}

// Looking at an untagged object must hide both prompts just as looking at nothing does. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rooms, ChainLookTest,
                         ::testing::Values(ChainLook{"Chain", "ChainBLinks", true, false},
                                           ChainLook{"Painting", "Painting", false, true},
                                           ChainLook{"Untagged", "ChainBShelf", false, false},
                                           ChainLook{"Nothing", nullptr, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BathroomTest, WithoutTheBoltCutterBothChainsOnlyHint) {
    Face(kChainA, "ChainALinks");
    Press("HUD/ChainAPrompt");
    Face(kChainB, "ChainBLinks");
    Press("HUD/ChainBPrompt");
    // Each chain triggers its own hint object, so one press on each gives 1 and 1, not 2 on a
    // shared one.
    EXPECT_EQ(Triggers("HUD/ChainHint"), 1);
    EXPECT_EQ(Triggers("HUD/ChainBHint"), 1);
    EXPECT_TRUE(Shown("ChainALinks"));
    EXPECT_TRUE(Shown("ChainBLinks"));
    // An empty clip name means the door has played nothing.
    EXPECT_EQ(LastClip("ChainADoor"), "");
    EXPECT_EQ(LastClip("ChainBDoor"), "");
}

TEST_F(BathroomTest, CuttingTheBareChainRemovesTheComponent) {
    Mecanics::Bolt = true;
    SetActive("HUD/BoltIcon", true);
    Face(kChainA, "ChainALinks");
    Press("HUD/ChainAPrompt");
    // With no painting behind this chain the cut ends the puzzle, so links, prompt and the ChainA
    // object are destroyed straight away. The bolt cutter's icon stays up, unlike at the
    // painting's chain.
    EXPECT_FALSE(Alive("ChainALinks"));
    EXPECT_FALSE(Alive("HUD/ChainAPrompt"));
    EXPECT_EQ(LastClip("ChainADoor"), "Scene");
    EXPECT_EQ(Plays("ChainA", "sounds/pick.wav", 0), 1);
    EXPECT_FALSE(Alive("ChainA"));
    EXPECT_TRUE(Shown("HUD/BoltIcon"));
    EXPECT_TRUE(Mecanics::Bolt);
}

TEST_F(BathroomTest, CuttingThePaintingsChainLeavesThePaintingToTake) {
    Mecanics::Bolt = true;
    SetActive("HUD/BoltIcon", true);
    Face(kChainB, "ChainBLinks");
    Press("HUD/ChainBPrompt");
    // The links are hidden here, not destroyed; they go only when the painting is taken.
    EXPECT_FALSE(Shown("ChainBLinks"));
    EXPECT_TRUE(Alive("ChainBLinks"));
    EXPECT_FALSE(Shown("HUD/ChainBPrompt"));
    EXPECT_FALSE(Shown("HUD/BoltIcon"));
    EXPECT_EQ(LastClip("ChainBDoor"), "Scene");
    EXPECT_EQ(Plays("ChainB", "sounds/pick.wav", 0), 1);
    // The component has to outlive the cut because it still handles the painting's prompt.
    EXPECT_TRUE(HasLive("ChainB", "Chain"));

    // Cutting does not raise the painting's prompt. The player has to turn to the painting first.
    ASSERT_EQ(d.LookAt("Painting"), "");
    Settle();
    ASSERT_TRUE(Shown("HUD/ChainBPaintPrompt"));
    Press("HUD/ChainBPaintPrompt");
    EXPECT_TRUE(Shown("HUD/PaintIcon"));
    EXPECT_FALSE(Shown("Painting"));
    EXPECT_TRUE(Mecanics::Paint);
    EXPECT_EQ(Plays("ChainB", "sounds/pick.wav", 1), 1);
    // Taking the painting is the last step, and only now are the prompts, the hidden links and the
    // ChainB object destroyed.
    for (const char* gone : {"HUD/ChainBPrompt", "ChainBLinks", "HUD/ChainBPaintPrompt", "ChainB"})
        EXPECT_FALSE(Alive(gone)) << gone;
}

}  // namespace
}  // namespace house::testing
