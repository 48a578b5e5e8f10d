// Doors and locks: the locked branch, opening with the key, and the office's late message.
#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

constexpr const char* kCore = "tests/scenes/core";
// The office lock behaves differently by scene index, so the same doors are loaded under two
// indices to reach both branches.
constexpr int kDoors = 1;        // the doors scene at scene index 1
constexpr int kDoorsAgain = 2;   // the same scene at another index

// Describes one lock by the names the scene uses: room "Basement" leads to "Basement/Leaf",
// "Basement/Trigger", "HUD/BasementPrompt" and "HUD/BasementHint". The flag is given by name and
// looked up with FindFlag.
struct LockCase {
    const char* room;  // prefix of its prompt, hint and objects
    float x;
    const char* flag;
    const char* icon;
};

// The opening test picks these rows by position, so their order must match the indices used there.
const LockCase kLocks[] = {
    {"Basement", 40, "KeyBasement", "HUD/BasementKeyIcon"},
    {"Bedroom", 60, "KeyBedroom", "HUD/BedroomKeyIcon"},
    {"Strange", 70, "StrangeKey", "HUD/StrangeKeyIcon"},
    {"Office", 80, "KeyOffice", "HUD/OfficeKeyIcon"},
};

TEST(Locks, WithoutTheKeyEveryPressRattlesHintsAndChangesNothing) {
    for (const LockCase& c : kLocks) {
        SCOPED_TRACE(c.room);
        std::string room = c.room;
        Play p(kCore);
        p.Load(kDoors);
        p.StandAt(c.x);
        p.Face(room + "/Leaf");
        p.MarkSounds();
        // Three presses show that a refusal keeps no state: clip, hint and sound counts each go up
        // by one per press, while prompt, trigger and icon survive.
        for (int press = 1; press <= 3; ++press) {
            p.Press("HUD/" + room + "Prompt");
            EXPECT_EQ(p.LastClip(room + "/Leaf"), "Scene-Locked");
            EXPECT_EQ(p.ClipCount(room + "/Leaf"), press);
            EXPECT_EQ(p.Triggers("HUD/" + room + "Hint"), press);
            EXPECT_EQ(p.Sounds("sounds/locked.wav"), press);
            EXPECT_TRUE(p.Shown("HUD/" + room + "Prompt"));
            EXPECT_TRUE(p.Alive(room + "/Trigger"));
            EXPECT_TRUE(p.Alive(c.icon));
            EXPECT_FALSE(*Mecanics::FindFlag(c.flag));
        }
        // Goes through every recorded play, so an opening sound slipped in beside the rattle would
        // fail here.
        for (const hh::PlayRecord& r : p.d.audio().plays()) {
            EXPECT_EQ(r.clip, "sounds/locked.wav");
            EXPECT_TRUE(r.oneShot);
            EXPECT_FLOAT_EQ(r.volume, 1.0f);
        }
    }
}

// All four keys are raised to show that this door reads none of them. Its sound also differs from
// the locks above: it comes from the leaf itself and is not a one-shot.
TEST(Locks, DoorLockPlaysItsOwnClipAndNeverOpens) {
    Play p(kCore);
    p.Load(kDoors);
    Mecanics::KeyBasement = Mecanics::KeyBedroom = Mecanics::KeyOffice = Mecanics::StrangeKey = true;
    p.StandAt(30);
    p.Face("Stuck/Leaf");
    p.MarkSounds();
    p.Press("HUD/StuckPrompt");
    p.Press("HUD/StuckPrompt");
    EXPECT_EQ(p.LastClip("Stuck/Leaf"), "Scene-Locked");
    EXPECT_EQ(p.Triggers("HUD/StuckHint"), 2);
    EXPECT_EQ(p.Sounds("Stuck/Leaf"), 2);
    for (const hh::PlayRecord& r : p.d.audio().plays()) EXPECT_FALSE(r.oneShot);
    EXPECT_TRUE(p.Shown("HUD/StuckPrompt"));
}

// What opening leaves behind, for the trigger, the prompt and the icon together. Gone destroys all
// three, Stays destroys the prompt and icon but keeps the trigger active, and SwitchedOff keeps
// all three objects but deactivates them.
enum class After { Gone, Stays, SwitchedOff };

struct OpenCase {
    LockCase lock;
    int sceneIndex;
    After holder;
};

TEST(Locks, TheKeyOpensTheLockAndIsUsedUp) {
    // The office is opened at index 2 here, where it only switches its objects off. At index 1 its
    // trigger has to outlast a delayed message, which has a test of its own.
    const OpenCase cases[] = {
        {kLocks[0], kDoors, After::Gone},
        {kLocks[1], kDoors, After::Gone},
        {kLocks[2], kDoors, After::Stays},
        {kLocks[3], kDoorsAgain, After::SwitchedOff},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.lock.room);
        std::string room = c.lock.room;
        std::string prompt = "HUD/" + room + "Prompt";
        Play p(kCore);
        p.Load(c.sceneIndex);
        *Mecanics::FindFlag(c.lock.flag) = true;
        p.d.Find(c.lock.icon)->SetActive(true);  // as the key's pickup left it
        p.StandAt(c.lock.x);
        p.Face(room + "/Leaf");
        p.MarkSounds();
        p.Press(prompt);

        hh::PlayRecord open = p.OnlySound(room + "/Leaf");
        EXPECT_EQ(open.clip, "sounds/door.wav");
        EXPECT_FALSE(open.oneShot);
        EXPECT_EQ(p.LastClip(room + "/Leaf"), "Scene");
        // The key is spent by the opening itself, so the flag is already down before any further
        // frame runs.
        EXPECT_FALSE(*Mecanics::FindFlag(c.lock.flag));
        EXPECT_EQ(p.Triggers("HUD/" + room + "Hint"), 0);
        switch (c.holder) {
            case After::Gone:
                EXPECT_FALSE(p.Alive(room + "/Trigger"));
                EXPECT_FALSE(p.Alive(prompt));
                EXPECT_FALSE(p.Alive(c.lock.icon));
                break;
            case After::Stays:
                EXPECT_TRUE(p.Shown(room + "/Trigger"));
                EXPECT_FALSE(p.Alive(prompt));
                EXPECT_FALSE(p.Alive(c.lock.icon));
                break;
            // Alive and Shown are checked in pairs, because a destroyed object would also fail to
            // show.
            case After::SwitchedOff:
                EXPECT_TRUE(p.Alive(room + "/Trigger"));
                EXPECT_FALSE(p.Shown(room + "/Trigger"));
                EXPECT_TRUE(p.Alive(prompt));
                EXPECT_FALSE(p.Shown(prompt));
                EXPECT_TRUE(p.Alive(c.lock.icon));
                EXPECT_FALSE(p.Shown(c.lock.icon));
                break;
        }
        // The open door stays open: looking on and walking away changes nothing more.
        p.d.Frames(10);
        // Stepping back to z -10 leaves the trigger's volume; the count of 1 shows that neither
        // staying nor leaving replays the clip.
        p.StandAt(c.lock.x, -10);
        EXPECT_EQ(p.ClipCount(room + "/Leaf"), 1);
    }
}

// The flag is a bool and not a count, so the first door uses up the only key and the second one
// rattles until the flag is raised again.
TEST(Locks, ASecondLockOfTheSameKindNeedsASecondKey) {
    Play p(kCore);
    p.Load(kDoors);
    Mecanics::KeyBasement = true;
    p.StandAt(40);
    p.Face("Basement/Leaf");
    p.Press("HUD/BasementPrompt");
    ASSERT_EQ(p.LastClip("Basement/Leaf"), "Scene");

    p.StandAt(50);
    p.Face("Basement2/Leaf");
    p.Press("HUD/Basement2Prompt");
    EXPECT_EQ(p.LastClip("Basement2/Leaf"), "Scene-Locked");
    EXPECT_EQ(p.Triggers("HUD/Basement2Hint"), 1);
    EXPECT_TRUE(p.Alive("Basement2/Trigger"));

    Mecanics::KeyBasement = true;  // another basement key taken
    // Needs no new approach: the refused press left the prompt up and the trigger alive.
    p.Press("HUD/Basement2Prompt");
    EXPECT_EQ(p.LastClip("Basement2/Leaf"), "Scene");
    EXPECT_FALSE(Mecanics::KeyBasement);
}

// The prompt goes at once at index 1, but the trigger stays until the message has been triggered.
// At index 2 no message comes and the trigger is merely deactivated.
TEST(Locks, TheOfficeSpeaksOneSecondAfterOpeningOnlyInSceneIndexOne) {
    for (int index : {kDoors, kDoorsAgain}) {
        SCOPED_TRACE("scene index " + std::to_string(index));
        Play p(kCore);
        p.Load(index);
        Mecanics::KeyOffice = true;
        p.StandAt(80);
        p.Face("Office/Leaf");
        p.Press("HUD/OfficePrompt");
        if (index == 1) {
            EXPECT_FALSE(p.Alive("HUD/OfficePrompt"));
        }
        // At 50 frames to the second, 45 frames end before the one-second mark and 10 more end
        // after it, which brackets the message without fixing its exact frame.
        p.d.Frames(45);  // 0.9 s
        EXPECT_EQ(p.Triggers("HUD/OfficeMessage"), 0);
        if (index == 1) {
            EXPECT_TRUE(p.Alive("Office/Trigger"));
        }
        p.d.Frames(10);  // 1.1 s
        EXPECT_EQ(p.Triggers("HUD/OfficeMessage"), index == 1 ? 1 : 0);
        // Two more seconds show that the message is not repeated, nor merely late at index 2.
        p.d.Frames(100);
        EXPECT_EQ(p.Triggers("HUD/OfficeMessage"), index == 1 ? 1 : 0);
        if (index == 1) {
            EXPECT_FALSE(p.Alive("Office/Trigger"));
        } else {
            EXPECT_FALSE(p.Shown("Office/Trigger"));
        }
    }
}

// Gets the key by picking it up instead of setting the flag, so the pickup and the lock are shown
// to agree on the same flag and the same icon.
TEST(Locks, TheOfficeKeyFromItsShelfOpensTheOfficeDoor) {
    Play p(kCore);
    p.Load(kDoors);
    p.StandAt(90);
    p.Face("KeyShelf/Key");
    p.Press("HUD/OfficeKeyPrompt");
    ASSERT_TRUE(Mecanics::KeyOffice);
    EXPECT_TRUE(p.Shown("HUD/OfficeKeyIcon"));

    p.StandAt(80);
    p.Face("Office/Leaf");
    p.Press("HUD/OfficePrompt");
    EXPECT_EQ(p.LastClip("Office/Leaf"), "Scene");
    EXPECT_FALSE(Mecanics::KeyOffice);
    EXPECT_FALSE(p.Shown("HUD/OfficeKeyIcon"));
}

}  // namespace
}  // namespace house
