// Item pickups: what a press takes, what it leaves behind, and the two that refuse.
#include <set>

#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

constexpr const char* kCore = "tests/scenes/core";
constexpr int kPickups = 0;

// Every flag but `raised` is down.
void ExpectOnlyFlags(const std::set<std::string>& raised) {
    // Each name in Play::kFlagNames is checked both ways: it must be up if it is in the set and
    // down if it is not. The set must therefore hold names from that list, spelled as FindFlag
    // knows them.
    for (const char* name : Play::kFlagNames) EXPECT_EQ(*Mecanics::FindFlag(name), raised.count(name) == 1) << name;
}

// The flag need not share the room's name: pressing the Cutter prompt raises Bolt. The last field
// selects which end state of the room's Trigger object the test expects.
struct TakeCase {
    const char* room;  // also the prefix of its prompt and icon
    float x;
    const char* flag;
    bool holderStaysInactive;  // switched off rather than destroyed
};

TEST(Pickups, ImmediateRemovalTakesEverythingAwayInThePress) {
    const TakeCase cases[] = {
        {"Attic", 0, "AtticStick", false},    {"Cutter", 10, "Bolt", true},   {"Driver", 20, "Screwdriver", false},
        {"Tape", 30, "Ducttape", false},      {"OfficeKey", 40, "KeyOffice", true},
        {"Shovel", 50, "Shovel", false},      {"Wheel1", 60, "Wheel1", false}, {"Wheel2", 70, "Wheel2", false},
    };
    // The flags are static and outlive a Play, while ExpectOnlyFlags demands that those of the
    // previous case are down again. Each case therefore starts with a new Play and a Load, and
    // raises any flag it needs only after that.
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.room);
        std::string room = c.room;
        Play p(kCore);
        p.Load(kPickups);
        std::set<std::string> raised = {c.flag};
        if (room == "Attic") {
            Mecanics::AtticStickReady = true;
            raised.insert("AtticStickReady");
        }
        p.StandAt(c.x);
        p.Face(room + "/Item");
        // The mark comes after walking up and aiming, so OnlySound counts just what the press
        // plays.
        p.MarkSounds();
        p.Press("HUD/" + room + "Prompt");

        hh::PlayRecord pick = p.OnlySound(room + "/Sound");
        EXPECT_FALSE(pick.oneShot);
        EXPECT_FLOAT_EQ(pick.volume, 1.0f);
        EXPECT_TRUE(p.Shown("HUD/" + room + "Icon"));
        ExpectOnlyFlags(raised);
        EXPECT_FALSE(p.Alive(room + "/Item"));
        EXPECT_FALSE(p.Alive("HUD/" + room + "Prompt"));
        // Shown is false both for a destroyed object and for one switched off, so Alive has to
        // tell the two apart.
        if (c.holderStaysInactive) {
            ASSERT_TRUE(p.Alive(room + "/Trigger"));
            EXPECT_FALSE(p.Shown(room + "/Trigger"));
        } else {
            EXPECT_FALSE(p.Alive(room + "/Trigger"));
        }
    }
}

// The raised set is the whole state after the press, including what the test set up. Painting
// lists Body because the test raises it beforehand, whereas Fetus lists Body because its own press
// raises it.
struct DeferredCase {
    const char* room;
    float x;
    std::set<std::string> raised;
    bool bodyFirst;  // the painting waits for the body
};

TEST(Pickups, DeferredCleanupHidesInThePressAndRemovesOnLeaving) {
    const DeferredCase cases[] = {
        {"Body", 80, {"Body"}, false},
        {"Fetus", 90, {"Body", "Fetus"}, false},
        {"Painting", 100, {"Body", "Paint"}, true},
        {"Pump", 110, {"Pump"}, false},
        {"Hammer", 120, {"Hammer"}, false},
    };
    for (const DeferredCase& c : cases) {
        SCOPED_TRACE(c.room);
        std::string room = c.room;
        Play p(kCore);
        p.Load(kPickups);
        if (c.bodyFirst) Mecanics::Body = true;
        p.StandAt(c.x);
        p.Face(room + "/Item");
        p.MarkSounds();
        p.Press("HUD/" + room + "Prompt");

        EXPECT_EQ(p.Sounds(room + "/Sound"), 1);
        EXPECT_TRUE(p.Shown("HUD/" + room + "Icon"));
        ExpectOnlyFlags(c.raised);
        // Hidden, not gone, for as long as the player stays: the ray passes the hidden item.
        p.d.Frames(50);
        // Not shown but still alive means switched off. At 50 frames a second, the frames above
        // cover one second of the player standing in the volume.
        EXPECT_FALSE(p.Shown("HUD/" + room + "Prompt"));
        EXPECT_FALSE(p.Shown(room + "/Item"));
        EXPECT_TRUE(p.Alive("HUD/" + room + "Prompt"));
        EXPECT_TRUE(p.Alive(room + "/Item"));
        EXPECT_TRUE(p.Alive(room + "/Trigger"));

        // Moving to z = -10 takes the player out of the volume, and the frame inside StandAt is
        // enough for the cleanup to run. The icon must outlast it.
        p.StandAt(c.x, -10);
        EXPECT_FALSE(p.Alive("HUD/" + room + "Prompt"));
        EXPECT_FALSE(p.Alive(room + "/Item"));
        EXPECT_FALSE(p.Alive(room + "/Trigger"));
        EXPECT_TRUE(p.Shown("HUD/" + room + "Icon"));
    }
}

// The counterpart of the test above: without a press the same leaving event must destroy nothing.
// The cat stands one unit to the side of the pump, off the line of sight, and gets a frame inside
// the volume so that its departure counts.
TEST(Pickups, DeferredCleanupLeavingBeforeThePressOnlyHidesThePrompt) {
    Play p(kCore);
    p.Load(kPickups);
    p.StandAt(110);
    p.Face("Pump/Item");
    ASSERT_TRUE(p.Shown("HUD/PumpPrompt"));
    p.MoveCat({111, 0.3f, 0.5f});
    p.d.Frame();
    p.MoveCat({111, 0.3f, -20});  // any collider leaving runs the cleanup
    p.d.Frame();
    EXPECT_FALSE(p.Shown("HUD/PumpPrompt"));
    EXPECT_TRUE(p.Shown("Pump/Item"));
    EXPECT_TRUE(p.Alive("Pump/Trigger"));
    // The player never moved or looked away, so one more step brings the prompt back.
    p.d.Frame();
    EXPECT_TRUE(p.Shown("HUD/PumpPrompt"));
}

TEST(Pickups, TheFetusCountsAsTheBodyAndOpensItsDoor) {
    Play p(kCore);
    p.Load(kPickups);
    p.StandAt(90);
    p.Face("Fetus/Item");
    p.MarkSounds();
    p.Press("HUD/FetusPrompt");
    EXPECT_TRUE(Mecanics::Body);
    EXPECT_TRUE(Mecanics::Fetus);
    EXPECT_EQ(p.Triggers("HUD/FetusMessage"), 1);
    EXPECT_EQ(p.Sounds("Fetus/DoorSound"), 1);
    EXPECT_EQ(p.Sounds("Fetus/Sound"), 1);
    EXPECT_FALSE(p.Shown("Fetus/DoorBlock"));
    EXPECT_EQ(p.LastClip("Fetus/Door"), "Scene");

    // With the body held the painting next door can be taken.
    p.StandAt(100);
    p.Face("Painting/Item");
    p.Press("HUD/PaintingPrompt");
    EXPECT_TRUE(Mecanics::Paint);
    // Triggers returns -1 when the object or its Animator is absent, so 0 also proves that the
    // hint exists and stayed quiet.
    EXPECT_EQ(p.Triggers("HUD/PaintHint"), 0);
}

// Both flags are given by name for FindFlag: needed is the one the press waits for, taken the one
// a successful press raises.
struct RefusalCase {
    const char* room;
    float x;
    const char* hint;
    const char* needed;
    const char* taken;
};

TEST(Pickups, AMissingFlagFlashesTheHintAndChangesNothingUntilItIsSet) {
    const RefusalCase cases[] = {
        {"Attic", 0, "HUD/StickHint", "AtticStickReady", "AtticStick"},
        {"Painting", 100, "HUD/PaintHint", "Body", "Paint"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.room);
        std::string room = c.room;
        Play p(kCore);
        p.Load(kPickups);
        p.StandAt(c.x);
        p.Face(room + "/Item");
        p.MarkSounds();
        for (int press = 1; press <= 3; ++press) {
            p.Press("HUD/" + room + "Prompt");
            // The count is cumulative, so the third refusal must read 3: one flash for each press.
            EXPECT_EQ(p.Triggers(c.hint), press);
            EXPECT_TRUE(p.Shown("HUD/" + room + "Prompt"));
            EXPECT_TRUE(p.Shown(room + "/Item"));
            EXPECT_FALSE(p.Shown("HUD/" + room + "Icon"));
            ExpectOnlyFlags({});
        }
        EXPECT_EQ(p.Sounds(room + "/Sound"), 0);

        *Mecanics::FindFlag(c.needed) = true;
        // The prompt is still up from the refusals, so the press works without aiming again. The
        // hint count below must stay at 3, since an accepted press does not flash it.
        p.Press("HUD/" + room + "Prompt");
        EXPECT_TRUE(*Mecanics::FindFlag(c.taken));
        EXPECT_EQ(p.Sounds(room + "/Sound"), 1);
        EXPECT_EQ(p.Triggers(c.hint), 3);
    }
}

}  // namespace
}  // namespace house
