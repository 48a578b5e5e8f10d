// Lever banks: throwing levers, the patterns that solve them, and what solving does.
#include <vector>

#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

constexpr const char* kFurniture = "tests/scenes/furniture";
constexpr int kLevers = 4;

// The room name is the prefix of both the scene paths and the prompt paths, x is where the player
// stands to use the bank, and kind is the component name on its Panel.
struct Bank {
    const char* room;
    float x;
    const char* kind;
    int levers;
};
const Bank kFive{"Bank", 0, "Levers", 5};
const Bank kNine{"Bank9", 10, "Levers9", 9};

// Prompts leave the number off the first item but levers do not: for kNine, lever 1 is "Bank9/L1"
// and its prompt is "HUD/Bank9Canvas", while lever 2 pairs "Bank9/L2" with "HUD/Bank9Canvas2".
std::string Suffix(int k) { return k == 1 ? "" : std::to_string(k); }
std::string LeverPath(const Bank& b, int k) { return std::string(b.room) + "/L" + std::to_string(k); }
std::string PromptPath(const Bank& b, int k) { return std::string("HUD/") + b.room + "Canvas" + Suffix(k); }
// Builds object path, '#', component kind, '.', field: State(kFive, "isActive") is
// "Bank/Panel#Levers.isActive".
std::string State(const Bank& b, const std::string& name) {
    return std::string(b.room) + "/Panel#" + b.kind + "." + name;
}

// The player must already stand at the bank. Facing the lever comes first because that is what
// raises the prompt to press. The pattern is not judged by the press itself, so a test that needs
// the outcome runs another frame.
void Throw(Play& p, const Bank& b, int k) {
    p.Face(LeverPath(b, k));
    p.Press(PromptPath(b, k));
}

TEST(Levers, EachPressThrowsTheLeverTheOtherWayWithItsSound) {
    Play p(kFurniture);
    p.Load(kLevers);
    p.StandAt(kFive.x);
    const char* clips[] = {"Down", "Up", "Down", "Up"};
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE("press " + std::to_string(press + 1));
        // Starts the sound count afresh, so the 1 expected below belongs to this press alone.
        p.MarkSounds();
        Throw(p, kFive, 2);
        EXPECT_EQ(p.LastClip("Bank/L2"), clips[press]);
        EXPECT_EQ(p.Field(State(kFive, "isPressed2")), press % 2 == 0 ? "true" : "false");
        EXPECT_EQ(p.Sounds("Bank/Panel"), 1);
        EXPECT_TRUE(p.Shown("HUD/BankCanvas2"));  // the handler leaves the prompt up
    }
}

struct PatternCase {
    const Bank* bank;
    std::vector<int> presses;
    bool solves;
};

TEST(Levers, ThePatternSolvesInWhateverOrderItIsReached) {
    // The five-lever bank needs exactly 1, 3 and 5 down, the nine-lever bank 1, 2, 4, 6 and 9.
    // Only final positions matter: in 2 1 4 3 5 2 4, levers 2 and 4 are thrown twice and end up
    // again, leaving 1, 3 and 5. One extra lever down, as in 1 2 3 5, is enough to spoil it.
    const PatternCase cases[] = {
        {&kFive, {1, 3, 5}, true},
        {&kFive, {5, 3, 1}, true},
        {&kFive, {2, 1, 4, 3, 5, 2, 4}, true},  // a detour through wrong positions
        {&kFive, {1, 3}, false},
        {&kFive, {1, 2, 3, 5}, false},
        {&kNine, {1, 2, 4, 6, 9}, true},
        {&kNine, {9, 6, 4, 2, 1}, true},
        {&kNine, {3, 1, 2, 4, 6, 9, 3}, true},
        {&kNine, {1, 2, 4, 6}, false},
        {&kNine, {1, 2, 4, 8, 6, 9}, false},  // lever 8 down with the rest
    };
    for (const PatternCase& c : cases) {
        const Bank& b = *c.bank;
        std::string trace = std::string(b.kind) + ":";
        for (int k : c.presses) trace += " " + std::to_string(k);
        SCOPED_TRACE(trace);
        // A new Play for each case starts every lever from the scene's own position, so no case
        // inherits throws from the one before.
        Play p(kFurniture);
        p.Load(kLevers);
        p.StandAt(b.x);
        for (int k : c.presses) Throw(p, b, k);
        // The last press lands after its frame's physics step, so one more frame is needed before
        // the pattern can be noticed.
        p.d.Frame();
        EXPECT_EQ(p.Field(State(b, "isActive")), c.solves ? "true" : "false");
        EXPECT_EQ(p.Triggers(std::string("HUD/") + b.room + "Message"), c.solves ? 1 : 0);
        // The banks show success in opposite ways: solving hides the Blocker of one and reveals
        // the Teleport of the other.
        if (&b == &kFive) {
            EXPECT_EQ(p.Shown("Bank/Blocker"), !c.solves);
        } else {
            EXPECT_EQ(p.Shown("Bank9/Teleport"), c.solves);
        }
    }
}

TEST(Levers, ThePatternIsNoticedOnlyWhileThePlayerIsInside) {
    Play p(kFurniture);
    p.Load(kLevers);
    p.StandAt(kFive.x);
    Throw(p, kFive, 1);
    Throw(p, kFive, 3);
    Throw(p, kFive, 5);  // the press comes after this frame's physics step
    // Steps out before another physics step can see the finished pattern. The levers stay as
    // thrown, so only the player's absence holds the bank back for these 50 frames.
    p.StandAt(kFive.x, -10);
    p.d.Frames(50);
    EXPECT_EQ(p.Field(State(kFive, "isActive")), "false");
    EXPECT_EQ(p.Triggers("HUD/BankMessage"), 0);

    // A body that is not the player does not count either.
    p.MoveCat({1, 0.3f, 0.5f});
    p.d.Frames(5);
    EXPECT_EQ(p.Field(State(kFive, "isActive")), "false");

    p.StandAt(kFive.x);
    // No lever is touched after coming back; standing inside again is enough for the waiting
    // pattern to count.
    EXPECT_EQ(p.Field(State(kFive, "isActive")), "true");
    EXPECT_EQ(p.Triggers("HUD/BankMessage"), 1);
}

TEST(Levers, SolvingTheFiveLeverBankOpensTheWardrobeInOneStepAndOnce) {
    Play p(kFurniture);
    p.Load(kLevers);
    p.StandAt(kFive.x);
    Throw(p, kFive, 1);
    Throw(p, kFive, 3);
    Throw(p, kFive, 5);
    // Pins down that nothing has happened yet, so everything checked after the single Frame below
    // belongs to that one step.
    ASSERT_EQ(p.Field(State(kFive, "isActive")), "false");
    ASSERT_TRUE(p.Shown("Bank/Blocker"));
    p.MarkSounds();
    p.d.Frame();
    EXPECT_FALSE(p.Shown("Bank/Blocker"));
    EXPECT_EQ(p.Sounds("Bank/Wardrobe"), 1);
    EXPECT_EQ(p.Triggers("HUD/BankMessage"), 1);
    EXPECT_EQ(p.LastClip("Bank/Wardrobe"), "Icosphere|AClose");
    EXPECT_EQ(p.Field(State(kFive, "isActive")), "true");

    // A prompt still up throws its lever, and undoes nothing.
    p.MarkSounds();
    p.Press("HUD/BankCanvas5");
    EXPECT_EQ(p.LastClip("Bank/L5"), "Up");
    EXPECT_EQ(p.Sounds("Bank/Panel"), 1);
    // Lever 5 is up now, so the pattern no longer holds. An unsolved bank would switch the Blocker
    // back on in these frames; its staying hidden shows that solving is final.
    p.d.Frames(50);
    EXPECT_FALSE(p.Shown("Bank/Blocker"));
    EXPECT_EQ(p.Triggers("HUD/BankMessage"), 1);
    EXPECT_EQ(p.ClipCount("Bank/Wardrobe"), 1);
    EXPECT_EQ(p.Sounds("Bank/Wardrobe"), 0);
}

TEST(Levers, SolvingTheNineLeverBankShutsTheDoorAndOpensTheWayOn) {
    Play p(kFurniture);
    p.Load(kLevers);
    p.StandAt(kNine.x);
    for (int k : {1, 2, 4, 6, 9}) Throw(p, kNine, k);
    ASSERT_FALSE(p.Shown("Bank9/Teleport"));
    p.MarkSounds();
    p.d.Frame();
    hh::PlayRecord shut = p.OnlySound("Bank9/DoorSound");
    EXPECT_EQ(shut.clip, "sounds/shut.wav");
    EXPECT_TRUE(shut.oneShot);
    EXPECT_FLOAT_EQ(shut.volume, 1.0f);
    EXPECT_EQ(p.Triggers("HUD/Bank9Message"), 1);
    EXPECT_EQ(p.LastClip("Bank9/Gate"), "Scene-Close");
    EXPECT_TRUE(p.Shown("Bank9/Teleport"));
    // The pattern still holds during these frames, so counts that stay at 1 show that the bank
    // does not solve itself again.
    p.d.Frames(20);
    EXPECT_EQ(p.Sounds("Bank9/DoorSound"), 1);
    EXPECT_EQ(p.ClipCount("Bank9/Gate"), 1);
}

TEST(Levers, TheFiveLeverBankKeepsItsDoorOnEveryUnsolvedStepThePlayerIsInside) {
    Play p(kFurniture);
    p.Load(kLevers);
    EXPECT_FALSE(p.Shown("Bank/Blocker"));  // the scene starts it switched off
    p.StandAt(kFive.x);
    EXPECT_TRUE(p.Shown("Bank/Blocker"));
    // Switching the Blocker off by hand before each frame proves that the bank sets it on every
    // step, not just when the player enters.
    for (int step = 0; step < 3; ++step) {
        p.d.Find("Bank/Blocker")->SetActive(false);
        p.d.Frame();
        EXPECT_TRUE(p.Shown("Bank/Blocker"));
    }
    p.StandAt(kFive.x, -10);
    p.d.Find("Bank/Blocker")->SetActive(false);
    p.d.Frames(5);
    EXPECT_FALSE(p.Shown("Bank/Blocker"));
}

TEST(Levers, PromptsAddUpUntilTheRayMeetsSomethingElseOrNothing) {
    Play p(kFurniture);
    p.Load(kLevers);
    p.StandAt(kNine.x);
    // Checks all nine prompts against the list, so one that is wrongly visible fails as well as
    // one that is missing.
    auto shown = [&](std::vector<int> ks) {
        for (int k = 1; k <= 9; ++k) {
            bool want = false;
            for (int s : ks) want = want || s == k;
            EXPECT_EQ(p.Shown(PromptPath(kNine, k)), want) << "prompt " << k;
        }
    };
    p.Face("Bank9/L1");
    p.Face("Bank9/L2");
    p.Face("Bank9/L7");
    shown({1, 2, 7});
    p.Face("Bank9/Crate");
    shown({});

    p.Face("Bank9/L1");
    p.Face("Bank9/L2");
    p.LookAtSky();
    shown({});

    p.Face("Bank9/L1");
    p.Face("Bank9/L2");
    // The player neither moves nor turns here. The cat's coming and going is what clears the
    // prompts.
    p.MoveCat({11, 0.3f, 0.5f});
    p.d.Frame();
    p.MoveCat({11, 0.3f, -20});
    p.d.Frame();
    shown({});
}

TEST(Levers, ASolvedBankLeavesItsPromptsAloneUntilSomeoneLeaves) {
    Play p(kFurniture);
    p.Load(kLevers);
    p.StandAt(kFive.x);
    Throw(p, kFive, 1);
    Throw(p, kFive, 3);
    Throw(p, kFive, 5);
    p.d.Frame();
    ASSERT_EQ(p.Field(State(kFive, "isActive")), "true");
    // The prompts of the three thrown levers, still up because pressing does not hide them.
    std::vector<std::string> up = {"HUD/BankCanvas", "HUD/BankCanvas3", "HUD/BankCanvas5"};
    // On an unsolved bank either of these looks would clear the prompts.
    p.Face("Bank/Crate");
    p.LookAtSky();
    for (auto& prompt : up) EXPECT_TRUE(p.Shown(prompt)) << prompt;

    // Leaving hides the prompts even on a solved bank, and after the return facing a lever no
    // longer raises one.
    p.StandAt(kFive.x, -10);
    p.StandAt(kFive.x);
    p.Face("Bank/L2");
    p.d.Frames(3);
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(p.Shown(PromptPath(kFive, k))) << k;
}

}  // namespace
}  // namespace house
