// The crate pile and the vent it hides (scene 02_vent_room).
#include <string>
#include <vector>

#include "tests/game/puzzles/rooms_fixture.h"

namespace house::testing {
namespace {

const std::string kCratePrompt = "HUD/CratePrompt";
const std::string kVentPrompt = "HUD/VentPrompt";
const std::string kVent = "VentController/Vent#Vent";

class CratesTest : public RoomsTest {
protected:
    void SetUp() override { Load(kVentRoom); }
    int Counter() { return std::stoi(Field("CratePile#Crates.counter")); }
};

TEST_F(CratesTest, TwoPressesBeforeTheNextPhysicsStepMoveOneCrate) {
    Face(0, "Crate3");
    ASSERT_TRUE(Shown(kCratePrompt));

    DoubleClick(kCratePrompt);
    EXPECT_EQ(Counter(), 1);
    EXPECT_FALSE(Shown("Crate1"));
    EXPECT_TRUE(Shown("Moved1"));
    EXPECT_TRUE(Shown("Crate2"));
    EXPECT_FALSE(Shown("Moved2"));
    EXPECT_EQ(Field("CratePile#Crates.isTrigger"), "true");
    // The prompt stays up after a move; the next passing look-at test clears the latch.
    EXPECT_TRUE(Shown(kCratePrompt));

    Settle();
    EXPECT_EQ(Field("CratePile#Crates.isTrigger"), "false");
    Press(kCratePrompt);
    EXPECT_EQ(Counter(), 2);
    EXPECT_FALSE(Shown("Crate2"));
}

TEST_F(CratesTest, ALatchedPressDoesNothingUntilTheLookAtTestPassesAgain) {
    Face(0, "Crate3");
    Press(kCratePrompt);
    ASSERT_EQ(Counter(), 1);
    // Looking at the floor fails the test, so the latch stays set and presses bounce off it.
    LookDown();
    Settle();
    Call("CratePile", "Crates", "OnButtonPress");
    Call("CratePile", "Crates", "OnButtonPress");
    EXPECT_EQ(Counter(), 1);
    EXPECT_TRUE(Shown("Crate2"));
}

// Whichever crate the player looks at, the pile clears in its own order.
TEST_F(CratesTest, CratesMoveInCounterOrderWhateverCrateIsLookedAt) {
    const std::vector<std::string> lookedAt = {"Crate5", "Crate3", "Crate4", "Crate5", "Crate5"};
    StandAt(0);
    for (size_t i = 0; i < lookedAt.size(); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1) + " looking at " + lookedAt[i]);
        ASSERT_EQ(d.LookAt(lookedAt[i]), "");
        Settle();
        ASSERT_TRUE(Shown(kCratePrompt));
        EXPECT_FALSE(Shown("VentController"));
        Press(kCratePrompt);
        for (int n = 1; n <= 5; ++n) {
            bool moved = n <= int(i) + 1;
            EXPECT_EQ(Shown("Crate" + std::to_string(n)), !moved) << "crate " << n;
            EXPECT_EQ(Shown("Moved" + std::to_string(n)), moved) << "crate " << n;
        }
    }
    // The fifth move opened the way to the vent and removed the pile with its prompt.
    EXPECT_TRUE(Shown("VentController"));
    EXPECT_FALSE(Alive("CratePile"));
    EXPECT_FALSE(Alive(kCratePrompt));
}

class VentTest : public RoomsTest {
protected:
    void SetUp() override {
        Load(kVentRoom);
        // The crates are cleared in their own tests; here the vent is simply made reachable.
        SetActive("VentController", true);
        Face(0, "VentCover", 8.5f);
        ASSERT_TRUE(Shown(kVentPrompt));
    }
    int Count() { return std::stoi(Field(kVent + ".Count")); }
};

TEST_F(VentTest, WithoutTheScrewdriverPressesOnlyFlashTheHint) {
    for (int i = 1; i <= 3; ++i) {
        Press(kVentPrompt);
        d.Wait(1.2f);
        EXPECT_EQ(Triggers("HUD/VentHint"), i);
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Field(kVent + ".isTrigger"), "false");
    for (const char* screw : {"Screw1", "Screw2", "Screw3", "Screw4"}) EXPECT_TRUE(Shown(screw)) << screw;
    EXPECT_TRUE(Shown(kVentPrompt));
    EXPECT_TRUE(Alive("VentCover"));
}

// Screw N: hidden with its screwdriver shown for one second, then back with Count advanced; the
// fourth leaves Count at 3 and takes the cover, the icon and the prompt away.
TEST_F(VentTest, FourScrewsOneSecondEach) {
    Mecanics::Screwdriver = true;
    SetActive("HUD/ScrewdriverIcon", true);
    struct Step {
        int screw;
        int countAfter;
    };
    const Step steps[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE("screw " + std::to_string(s.screw));
        const std::string screw = "Screw" + std::to_string(s.screw);
        const std::string driver = "VentController/Vent/Driver" + std::to_string(s.screw);
        int before = Count();
        Press(kVentPrompt);
        EXPECT_FALSE(Shown(screw));
        EXPECT_TRUE(Shown(driver));
        EXPECT_EQ(LastClip(driver), "Scene");
        d.Wait(0.9f);
        EXPECT_FALSE(Shown(screw));
        EXPECT_EQ(Count(), before);
        d.Wait(0.2f);
        EXPECT_TRUE(Shown(screw));
        EXPECT_FALSE(Shown(driver));
        EXPECT_EQ(Count(), s.countAfter);
        if (s.screw < 4) {
            Settle();
            ASSERT_TRUE(Shown(kVentPrompt));
        }
    }
    EXPECT_FALSE(Alive(kVentPrompt));
    EXPECT_FALSE(Alive("VentCover"));
    EXPECT_FALSE(Alive("HUD/ScrewdriverIcon"));
    EXPECT_TRUE(Mecanics::Screwdriver);
    // The vent and its volume stay; with the prompt gone nothing more can happen.
    EXPECT_TRUE(HasLive("VentController/Vent", "Vent"));
    Settle();
    EXPECT_EQ(Count(), 3);
}

TEST_F(VentTest, PressesDuringAScrewsWaitAreIgnored) {
    Mecanics::Screwdriver = true;
    Press(kVentPrompt);
    EXPECT_EQ(Field(kVent + ".isUnscrewing"), "true");
    // The look-at test keeps passing through the wait, so the latch is clear and the prompt is up.
    Settle();
    ASSERT_EQ(Field(kVent + ".isTrigger"), "false");
    ASSERT_TRUE(Shown(kVentPrompt));
    Press(kVentPrompt);
    d.Wait(0.3f);
    DoubleClick(kVentPrompt);
    EXPECT_TRUE(Shown("Screw2"));

    d.Wait(1.0f);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Field(kVent + ".isUnscrewing"), "false");
    d.Wait(1.5f);
    // No second step was queued behind the first.
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Shown("Screw2"));
    EXPECT_FALSE(Shown("VentController/Vent/Driver2"));
}

TEST_F(VentTest, LeavingDuringTheWaitHidesThePromptButTheStepEnds) {
    Mecanics::Screwdriver = true;
    Press(kVentPrompt);
    d.Wait(0.3f);
    Leave();
    EXPECT_FALSE(Shown(kVentPrompt));
    EXPECT_FALSE(Shown("Screw1"));
    d.Wait(1.0f);
    EXPECT_TRUE(Shown("Screw1"));
    EXPECT_FALSE(Shown("VentController/Vent/Driver1"));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Field(kVent + ".isTrigger"), "true");
}

TEST_F(VentTest, APressWhileLatchedEndsWithoutEffect) {
    Mecanics::Screwdriver = true;
    Press(kVentPrompt);
    Leave();  // no look-at test will clear the latch the step sets
    d.Wait(1.2f);
    ASSERT_EQ(Count(), 1);
    ASSERT_EQ(Field(kVent + ".isTrigger"), "true");
    Call("VentController/Vent", "Vent", "OnButtonPress");
    d.Wait(1.2f);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Shown("Screw2"));
    EXPECT_EQ(d.runtime().routineCount(), 0u);
}

// A step cut short by the vent being switched off must not leave the vent refusing every press.
TEST_F(VentTest, AStepEndedByDeactivationDoesNotLockTheVent) {
    Mecanics::Screwdriver = true;
    Press(kVentPrompt);
    d.Wait(0.3f);
    SetActive("VentController", false);
    d.Frames(2);
    EXPECT_EQ(Field(kVent + ".isUnscrewing"), "false");
    EXPECT_EQ(Count(), 0);

    SetActive("VentController", true);
    SetActive("Screw1", true);
    Face(0, "VentCover", 8.5f);
    Press(kVentPrompt);
    d.Wait(1.2f);
    EXPECT_EQ(Count(), 1);
}

}  // namespace
}  // namespace house::testing
