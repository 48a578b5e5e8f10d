// The look-at test as the pickups and doors run it: reach, what stops the ray, who may change
// a prompt, and the keep-on-miss form of the free doors.
#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

constexpr const char* kCore = "tests/scenes/core";
constexpr int kPickups = 0;
constexpr int kDoors = 1;

struct ReachCase {
    const char* room;
    float x;
    const char* item;
    const char* prompt;
    float standZ;  // the item's near face lies 1.9 (or 3.9) units ahead at z = 0
    bool shown;
};

TEST(LookAt, PromptShowsOnlyWithinTheKindsReach) {
    const ReachCase cases[] = {
        {"office key at 1.9", 40, "OfficeKey/Item", "HUD/OfficeKeyPrompt", 0, true},
        {"office key at 2.1", 40, "OfficeKey/Item", "HUD/OfficeKeyPrompt", -0.2f, false},
        {"screwdriver at 3.9", 20, "Driver/Item", "HUD/DriverPrompt", 0, true},
        {"screwdriver at 4.1", 20, "Driver/Item", "HUD/DriverPrompt", -0.2f, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.room);
        Play p(kCore);
        p.Load(kPickups);
        p.StandAt(c.x, c.standZ);
        p.Face(c.item);
        p.d.Frame();
        EXPECT_EQ(p.Shown(c.prompt), c.shown);
    }
}

TEST(LookAt, AnythingInFrontOfTheItemHidesThePrompt) {
    Play p(kCore);
    p.Load(kPickups);
    p.StandAt(40);
    p.Face("OfficeKey/Item");
    ASSERT_TRUE(p.Shown("HUD/OfficeKeyPrompt"));
    p.MoveCat({40, 1.6f, 1.0f});
    p.d.Frame();
    EXPECT_FALSE(p.Shown("HUD/OfficeKeyPrompt"));
    p.MoveCat({40, 0.3f, -20});
    p.d.Frames(2);  // its leaving hides the prompt for one step
    EXPECT_TRUE(p.Shown("HUD/OfficeKeyPrompt"));
}

TEST(LookAt, LookingAwayHidesTheStandardPromptButNotTheFreeDoors) {
    struct Case {
        const char* room;
        float x;
        const char* leaf;
        const char* prompt;
        bool keptOnMiss;
    };
    const Case cases[] = {
        {"Door", 0, "FreeDoor/Leaf", "HUD/FreeDoorPrompt", true},
        {"Book", 10, "Book/Leaf", "HUD/BookPrompt", true},
        {"Microwave", 20, "Microwave/Leaf", "HUD/MicrowavePrompt", true},
        {"DoorLock", 30, "Stuck/Leaf", "HUD/StuckPrompt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Play p(kCore);
        p.Load(kDoors);
        p.StandAt(c.x);
        p.Face(c.leaf);
        ASSERT_TRUE(p.Shown(c.prompt));
        p.LookAtSky();
        p.d.Frame();
        EXPECT_EQ(p.Shown(c.prompt), c.keptOnMiss);
    }
}

TEST(LookAt, AFreeDoorOpensFromAPromptKeptWhileLookingAway) {
    struct Case {
        const char* room;
        float x;
        const char* name;
    };
    const Case cases[] = {{"Door", 0, "FreeDoor"}, {"Book", 10, "Book"}, {"Microwave", 20, "Microwave"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        std::string n = c.name;
        Play p(kCore);
        p.Load(kDoors);
        p.StandAt(c.x);
        p.Face(n + "/Leaf");
        p.LookAtSky();
        p.MarkSounds();
        p.Press("HUD/" + n + "Prompt");
        hh::PlayRecord door = p.OnlySound(n + "/Leaf");
        EXPECT_EQ(door.clip, "sounds/door.wav");
        EXPECT_FALSE(door.oneShot);
        EXPECT_EQ(p.LastClip(n + "/Leaf"), "Scene");
        EXPECT_FALSE(p.Alive(n + "/Trigger"));
        EXPECT_FALSE(p.Alive("HUD/" + n + "Prompt"));
        EXPECT_TRUE(p.Alive(n + "/Leaf"));
    }
}

// Which reaction may touch a prompt when the collider in the volume is not the player: the
// standard form leaves it alone, the keep-on-miss form hides it.
TEST(LookAt, AnotherBodyInTheVolumeHidesOnlyAKeepOnMissPrompt) {
    {
        SCOPED_TRACE("standard form (office key)");
        Play p(kCore);
        p.Load(kPickups);
        p.StandAt(40, -10);  // far outside the volume
        p.d.Find("HUD/OfficeKeyPrompt")->SetActive(true);
        p.MoveCat({41, 0.3f, 0.5f});
        p.d.Frames(3);
        EXPECT_TRUE(p.Shown("HUD/OfficeKeyPrompt"));
    }
    {
        SCOPED_TRACE("keep-on-miss form (door)");
        Play p(kCore);
        p.Load(kDoors);
        p.StandAt(0, -10);
        p.d.Find("HUD/FreeDoorPrompt")->SetActive(true);
        p.MoveCat({1, 0.3f, 0.5f});
        p.d.Frame();
        EXPECT_FALSE(p.Shown("HUD/FreeDoorPrompt"));
    }
}

TEST(LookAt, AnyColliderLeavingHidesThePromptUntilTheNextStep) {
    Play p(kCore);
    p.Load(kPickups);
    p.StandAt(40);
    p.Face("OfficeKey/Item");
    p.MoveCat({41, 0.3f, 0.5f});
    p.d.Frame();
    ASSERT_TRUE(p.Shown("HUD/OfficeKeyPrompt"));

    p.MoveCat({40, 0.3f, -20});
    p.d.Frame();  // the cat leaves while the player stays, looking at the key
    EXPECT_FALSE(p.Shown("HUD/OfficeKeyPrompt"));
    p.d.Frame();
    EXPECT_TRUE(p.Shown("HUD/OfficeKeyPrompt"));
}

}  // namespace
}  // namespace house
