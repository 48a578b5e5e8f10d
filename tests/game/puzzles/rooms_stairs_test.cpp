// The attic stairs and their zones, the wheel mechanism, the book and the duct-taped door
// (scene 04_attic).
#include <string>
#include <vector>

#include "tests/game/puzzles/rooms_fixture.h"

namespace house::testing {
namespace {

// Plays the attic puzzles from the player's side: a test sets the Mecanics flags for the items
// held, faces a station, presses its prompt, and reads back clips, sounds, hint triggers and
// objects. The stairs also depend on two zones, the top one that arms a retract and a second one
// that fires it on the way out, so the order of teleports matters there. The wheel, book and tape
// tests each stay at one station, and the tape test also lets game time pass for a delayed sound.
constexpr float kStairs = 0, kMechanism = 10, kBook = 20, kTapedDoor = 30;
const hh::Vec3 kStairTop{0, 1, 20}, kRetractZone{0, 1, 26};

class AtticTest : public RoomsTest {
protected:
    void SetUp() override { Load(kAttic); }
};

// --- Stairs -------------------------------------------------------------------------------------

class StairsTest : public AtticTest {
protected:
    // Overriding SetUp replaces the base version, so it is called by name to load the attic first.
    // The player then starts each test with the stairs prompt already up.
    void SetUp() override {
        AtticTest::SetUp();
        Face(kStairs, "Hatch");
        ASSERT_TRUE(Shown("HUD/StairsPrompt"));
    }
    // Faces the hatch again on each press, because ClimbAndLeave ends far away, where the prompt
    // is hidden.
    void PressStairs() {
        Face(kStairs, "Hatch");
        Press("HUD/StairsPrompt");
    }
    std::string IsDown() { return Field("StairsSpot#Stairs.isDown"); }
    // Climbs to the top zone, then walks out of the retract zone.
    void ClimbAndLeave() {
        // The top zone has to come first, since it sets Mecanics::Stairs and leaving the retract
        // zone does nothing without it. The Settle between the teleports lets physics notice each
        // zone before the player is gone from it.
        ASSERT_EQ(d.Teleport(kStairTop), "");
        Settle();
        ASSERT_EQ(d.Teleport(kRetractZone), "");
        Settle();
        Leave();
    }
};

TEST_F(StairsTest, WithoutTheStickOnlyTheHintShows) {
    Press("HUD/StairsPrompt");
    EXPECT_EQ(Triggers("HUD/StairsHint"), 1);
    EXPECT_FALSE(Shown("StairStick"));
    EXPECT_EQ(ClipCount("AtticStairs"), 0);
}

// After a retract the stairs are up but isDown still says down, so the next press plays
// "Scene-Close" a second time and only the press after that lowers them.
TEST_F(StairsTest, PressSequenceAroundARetract) {
    // The icon is switched on by hand to match the held stick, so the loop can check that the
    // first press removes it.
    Mecanics::AtticStick = true;
    SetActive("HUD/StickIcon", true);
    struct Step {
        const char* action;  // "press" or "retract"
        const char* clip;    // the last clip on the stairs afterwards
        int clips;           // clips started so far
        const char* isDown;
        int sounds;          // stairs sounds so far
    };
    // Counts are running totals. The retract takes the clips from 3 to 4 but leaves the sounds at
    // 3, as only a press plays the door sound, so the two stay one apart from then on.
    const std::vector<Step> steps = {
        {"press", "", 0, "false", 0},  // the stick goes in, the stairs stay
        {"press", "Scene", 1, "true", 1},
        {"press", "Scene-Close", 2, "false", 2},
        {"press", "Scene", 3, "true", 3},
        {"retract", "Scene-Close", 4, "true", 3},
        {"press", "Scene-Close", 5, "false", 4},
        {"press", "Scene", 6, "true", 5},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + s.action);
        if (std::string(s.action) == "press") PressStairs();
        else ClimbAndLeave();
        EXPECT_EQ(LastClip("AtticStairs"), s.clip);
        // Steps 5 and 6 both end on "Scene-Close"; only the count going from 4 to 5 shows that the
        // clip was started again.
        EXPECT_EQ(ClipCount("AtticStairs"), s.clips);
        EXPECT_EQ(IsDown(), s.isDown);
        EXPECT_EQ(Plays("AtticStairs", "sounds/door.wav", 0), s.sounds);
        EXPECT_TRUE(Shown("StairStick"));
        EXPECT_FALSE(Alive("HUD/StickIcon"));
    }
    EXPECT_EQ(Triggers("HUD/StairsHint"), 0);
}

// Mecanics::Stairs is the arming flag: the player reaching the top sets it, and the player leaving
// the retract zone plays the clip and clears it.
TEST_F(StairsTest, TheRetractFiresOncePerClimbAndOnlyForThePlayer) {
    // Leaving the retract zone without a climb does nothing.
    ASSERT_EQ(d.Teleport(kRetractZone), "");
    Settle();
    Leave();
    EXPECT_EQ(ClipCount("AtticStairs"), 0);
    EXPECT_FALSE(Shown("RetractMarker"));

    // Another body reaching the top does not count as a climb.
    MoveCat(kStairTop);
    EXPECT_FALSE(Mecanics::Stairs);

    ASSERT_EQ(d.Teleport(kStairTop), "");
    Settle();
    EXPECT_TRUE(Mecanics::Stairs);
    ASSERT_EQ(d.Teleport(kRetractZone), "");
    Settle();
    // Another body leaving the zone while the player stays inside does not pull the stairs up.
    MoveCat(kRetractZone + hh::Vec3{1, 0, 0});
    MoveCat({200, 1, 200});
    // The cat has been in and out of the zone, yet the climb is not used up: the flag is still set
    // for the player's own exit.
    EXPECT_EQ(ClipCount("AtticStairs"), 0);
    EXPECT_TRUE(Mecanics::Stairs);

    Leave();
    EXPECT_EQ(LastClip("AtticStairs"), "Scene-Close");
    EXPECT_EQ(ClipCount("AtticStairs"), 1);
    EXPECT_TRUE(Shown("RetractMarker"));
    EXPECT_FALSE(Mecanics::Stairs);

    // The flag is now clear, so a second walk through the zone starts no clip until a new climb
    // sets it again.
    ASSERT_EQ(d.Teleport(kRetractZone), "");
    Settle();
    Leave();
    EXPECT_EQ(ClipCount("AtticStairs"), 1);

    ClimbAndLeave();
    EXPECT_EQ(ClipCount("AtticStairs"), 2);
}

// --- Wheel mechanism ----------------------------------------------------------------------------

struct WheelFlags {
    const char* name;
    bool wheel1, wheel2;
};
// Lets the test framework print the row's name in a failure message.
void PrintTo(const WheelFlags& c, std::ostream* os) { *os << c.name; }

class WheelTest : public AtticTest, public ::testing::WithParamInterface<WheelFlags> {};

TEST_P(WheelTest, MountingNeedsBothWheelsAndUsesThemUp) {
    const WheelFlags& c = GetParam();
    Mecanics::Wheel1 = c.wheel1;
    Mecanics::Wheel2 = c.wheel2;
    // Both icons are shown whatever the row holds, so a refused press can be seen to leave them
    // alone.
    SetActive("HUD/WheelIcon1", true);
    SetActive("HUD/WheelIcon2", true);
    Face(kMechanism, "WheelMount");
    ASSERT_TRUE(Shown("HUD/WheelPrompt"));
    Press("HUD/WheelPrompt");
    bool mounts = c.wheel1 && c.wheel2;
    EXPECT_EQ(Triggers("HUD/WheelHint"), mounts ? 0 : 1);
    EXPECT_EQ(Shown("HUD/WheelIcon1"), !mounts);
    EXPECT_EQ(Shown("HUD/WheelIcon2"), !mounts);
    EXPECT_EQ(Shown("MountedWheel1"), mounts);
    EXPECT_EQ(Shown("MountedWheel2"), mounts);
    EXPECT_EQ(LastClip("MechanismBody"), mounts ? "Scene" : "");
    EXPECT_EQ(Plays("MechanismBody", "sounds/door.wav", 0), mounts ? 1 : 0);
    // A wheel flag survives only a refused press. With FirstOnly, mounts is false and Wheel1 stays
    // true; with Both, mounts is true and both flags end up false.
    EXPECT_EQ(Mecanics::Wheel1, c.wheel1 && !mounts);
    EXPECT_EQ(Mecanics::Wheel2, c.wheel2 && !mounts);

    // Mounting cleared both flags, so pressing again only hints.
    Press("HUD/WheelPrompt");
    // With Both the first press mounts and the second hints, giving 1; in the other rows both
    // presses hint, giving 2.
    EXPECT_EQ(Triggers("HUD/WheelHint"), mounts ? 1 : 2);
    EXPECT_EQ(ClipCount("MechanismBody"), mounts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, WheelTest,
                         ::testing::Values(WheelFlags{"Both", true, true}, WheelFlags{"FirstOnly", true, false},
                                           WheelFlags{"SecondOnly", false, true}, WheelFlags{"Neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtticTest, TheMechanismShowsOnePromptPerTag) {
    struct Look {
        const char* target;  // nullptr: up at nothing
        bool mount, key;
    };
    // The order covers a direct switch from one prompt to the other, a miss that hides the key
    // prompt, and a part of the mechanism that shows neither.
    const Look looks[] = {{"WheelMount", true, false}, {"MechanismKey", false, true}, {nullptr, false, false},
                          {"MechanismKey", false, true}, {"MechanismBody", false, false}};
    StandAt(kMechanism);
    for (const Look& l : looks) {
        SCOPED_TRACE(l.target ? l.target : "nothing");
        // ASSERT_EQ expands to a complete if/else, so the else below belongs to this if.
        if (l.target) ASSERT_EQ(d.LookAt(l.target), "");
        else LookUp();
        Settle();
        EXPECT_EQ(Shown("HUD/WheelPrompt"), l.mount);
        EXPECT_EQ(Shown("HUD/WheelKeyPrompt"), l.key);
    }
}

TEST_F(AtticTest, TheMechanismsKeyNeedsNothing) {
    Face(kMechanism, "MechanismKey");
    Press("HUD/WheelKeyPrompt");
    EXPECT_FALSE(Shown("MechanismKey"));
    // The last argument asks for a one-shot play; the mounting sound on the same source is checked
    // with 0, as a normal play.
    EXPECT_EQ(Plays("MechanismBody", "sounds/pick.wav", 1), 1);
    EXPECT_TRUE(Mecanics::StrangeKey);
    EXPECT_TRUE(Shown("HUD/StrangeKeyIcon"));
    // The wheels stay unmounted, so taking the key did not go through the mount.
    EXPECT_FALSE(Shown("MountedWheel1"));
}

// --- Book ---------------------------------------------------------------------------------------

TEST_F(AtticTest, TheBookOpensThenGivesItsKey) {
    Face(kBook, "Book");
    ASSERT_TRUE(Shown("HUD/BookPrompt"));
    ASSERT_FALSE(Shown("HUD/BookKeyPrompt"));
    Press("HUD/BookPrompt");
    EXPECT_EQ(LastClip("Book"), "Scene");
    // The press itself hides the opening prompt; the key prompt needs the look-at test to run
    // again, hence the Settle before it is checked.
    EXPECT_FALSE(Shown("HUD/BookPrompt"));
    EXPECT_EQ(Field("BookStand#OpenBook.isOpen"), "true");
    Settle();
    EXPECT_FALSE(Shown("HUD/BookPrompt"));
    EXPECT_TRUE(Shown("HUD/BookKeyPrompt"));

    Press("HUD/BookKeyPrompt");
    // Plays are matched by path text in the audio log, so this can be read although BookStand
    // itself is gone by now.
    EXPECT_EQ(Plays("BookStand", "sounds/pick.wav", 0), 1);
    EXPECT_TRUE(Shown("HUD/BookKeyIcon"));
    EXPECT_FALSE(Alive("Book/Key"));
    // This is the same flag that the mechanism's key sets, though each key has its own icon.
    EXPECT_TRUE(Mecanics::StrangeKey);
    EXPECT_FALSE(Alive("HUD/BookKeyPrompt"));
    EXPECT_FALSE(Alive("BookStand"));
}

TEST_F(AtticTest, TheBookKeepsItsPromptOnAMissAndHidesItForAnotherBody) {
    Face(kBook, "Book");
    ASSERT_TRUE(Shown("HUD/BookPrompt"));
    LookUp();
    Settle();
    // Unlike the prompts in RoomsLookTest, this one survives a ray that hits nothing.
    EXPECT_TRUE(Shown("HUD/BookPrompt"));
    Press("HUD/BookPrompt");
    EXPECT_EQ(Field("BookStand#OpenBook.isOpen"), "true");

    ASSERT_EQ(d.LookAt("Book"), "");
    Settle();
    ASSERT_TRUE(Shown("HUD/BookKeyPrompt"));
    // The cat steps into the volume behind the player; its stay runs after the player's.
    LookUp();
    MoveCat({kBook + 1.2f, 1, 4.5f});
    // The player is looking up, a miss that hides nothing, so it is the cat's presence that clears
    // both prompts.
    EXPECT_FALSE(Shown("HUD/BookPrompt"));
    EXPECT_FALSE(Shown("HUD/BookKeyPrompt"));
    // Looking at something else hides both as well.
    MoveCat({200, 1, 200});
    ASSERT_EQ(d.LookAt("Book"), "");
    Settle();
    ASSERT_TRUE(Shown("HUD/BookKeyPrompt"));
    // The floor is a hit on something other than the book, which hides the prompts where a miss
    // would not.
    LookDown();
    Settle();
    EXPECT_FALSE(Shown("HUD/BookKeyPrompt"));
    EXPECT_FALSE(Shown("HUD/BookPrompt"));
}

// --- Duct tape ----------------------------------------------------------------------------------

TEST_F(AtticTest, WithoutTheTapeTheDoorOnlyHints) {
    Face(kTapedDoor, "DoorGap");
    Press("HUD/TapePrompt");
    EXPECT_EQ(Triggers("HUD/TapeHint"), 1);
    EXPECT_FALSE(Shown("AppliedTape"));
    EXPECT_TRUE(Shown("Draught"));
    // Waits past the one-second delay of the taped case, so a door sound started by mistake would
    // show up.
    d.Wait(1.5f);
    EXPECT_EQ(Plays("Door", "sounds/door.wav"), 0);
}

TEST_F(AtticTest, TheDoorSoundFollowsTheTapeASecondLaterEvenAfterLeaving) {
    Mecanics::Ducttape = true;
    SetActive("HUD/TapeIcon", true);
    Face(kTapedDoor, "DoorGap");
    Press("HUD/TapePrompt");
    EXPECT_FALSE(Alive("HUD/TapeIcon"));
    EXPECT_EQ(Triggers("HUD/TapeMessage"), 1);
    EXPECT_EQ(Plays("TapedDoor", "sounds/pick.wav", 0), 1);
    EXPECT_EQ(LastClip("Door"), "Scene");
    EXPECT_TRUE(Shown("AppliedTape"));
    EXPECT_FALSE(Alive("Draught"));
    EXPECT_FALSE(Alive("HUD/TapePrompt"));
    EXPECT_EQ(Triggers("HUD/TapeHint"), 0);

    Leave();
    // Leave has already used three frames, and with 0.8 seconds more the delay is not yet over;
    // the next 0.3 seconds carry it past one second.
    d.Wait(0.8f);
    EXPECT_EQ(Plays("Door", "sounds/door.wav", 1), 0);
    d.Wait(0.3f);
    EXPECT_EQ(Plays("Door", "sounds/door.wav", 1), 1);
    // The component stays until the scene ends.
    EXPECT_TRUE(HasLive("TapedDoor", "DuctTapeApply"));
}

}  // namespace
}  // namespace house::testing
