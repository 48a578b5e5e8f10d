// The look-at test as each room puzzle wires it: its tag, its ray length, and what leaving does.
#include <string>

#include "tests/game/puzzles/rooms_fixture.h"

namespace house::testing {
namespace {

// Runs four gaze checks over one table of puzzle prompts, so another puzzle is covered by adding a
// row. SetUp loads the row's scene, LookAtTarget places the player and turns the camera, and the
// tests then read whether the prompt is active. Gaze, distance, a second body and leaving the
// volume are each varied in their own test, and the expected result differs between rows only for
// the ray length.
struct LookCase {
    const char* name;
    int scene;
    float x;
    const char* target;  // an object carrying the kind's tag
    const char* prompt;  // the prompt that tag shows
    float nearZ;         // the camera about a unit from the target
    float farZ;          // still inside the volume, but more than two units away
    bool unlimited;      // the kind's ray has no length limit
    const char* enable;  // an object to activate first (nullptr: none)
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class RoomsLookTest : public RoomsTest, public ::testing::WithParamInterface<LookCase> {
protected:
    void SetUp() override {
        const LookCase& c = GetParam();
        Load(c.scene);
        // Must follow Load, because the object is looked up in the scene just loaded; the Settle
        // in LookAtTarget then gives it time to run.
        if (c.enable) SetActive(c.enable, true);
    }
    // A failed ASSERT in here ends this helper, not the calling test, which goes on to its own
    // check of the prompt.
    void LookAtTarget(float z) {
        StandAt(GetParam().x, z);
        ASSERT_EQ(d.LookAt(GetParam().target), "");
        Settle();
    }
};

TEST_P(RoomsLookTest, ThePromptFollowsTheGaze) {
    const LookCase& c = GetParam();
    LookAtTarget(c.nearZ);
    EXPECT_TRUE(Shown(c.prompt));
    LookDown();
    Settle();
    EXPECT_FALSE(Shown(c.prompt)) << "looking at the untagged floor";
    // The prompt is already hidden at this point, so this half checks that a ray hitting nothing
    // does not bring it back.
    LookUp();
    Settle();
    EXPECT_FALSE(Shown(c.prompt)) << "looking at nothing";
    LookAtTarget(c.nearZ);
    EXPECT_TRUE(Shown(c.prompt));
}

TEST_P(RoomsLookTest, TheRayReachesTwoUnitsUnlessUnlimited) {
    const LookCase& c = GetParam();
    LookAtTarget(c.farZ);
    // From farZ the Lamp row expects a hidden prompt, while Grave and Stairs, marked unlimited,
    // expect it shown from the same z of 4.
    EXPECT_EQ(Shown(c.prompt), c.unlimited);
}

TEST_P(RoomsLookTest, AnotherBodyInsideChangesNothingButItsLeavingHidesThePrompt) {
    const LookCase& c = GetParam();
    LookAtTarget(c.nearZ);
    ASSERT_TRUE(Shown(c.prompt));
    // Behind the player, out of the line of sight.
    MoveCat({c.x + 1.2f, 1, c.nearZ - 1});
    EXPECT_TRUE(Shown(c.prompt));

    // Moved directly and not through MoveCat, whose three frames could pass over the short hiding.
    // The loop looks after each single frame, for six at most, and stops at the first one without
    // the prompt.
    d.Find("Cat")->SetPosition({200, 1, 200});
    bool hidden = false;
    for (int i = 0; i < 6 && !hidden; ++i) {
        d.Frame();
        hidden = !Shown(c.prompt);
    }
    EXPECT_TRUE(hidden) << "the cat's leaving should hide the prompt for a step";
    Settle();
    EXPECT_TRUE(Shown(c.prompt)) << "the player still looks, so it comes back";
}

TEST_P(RoomsLookTest, LeavingHidesThePrompt) {
    const LookCase& c = GetParam();
    LookAtTarget(c.nearZ);
    ASSERT_TRUE(Shown(c.prompt));
    Leave();
    EXPECT_FALSE(Shown(c.prompt));
    EXPECT_NE(d.Press(c.prompt), "");
}

// The row name becomes part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rooms, RoomsLookTest,
    ::testing::Values(
        LookCase{"Crates", kVentRoom, 0, "Crate3", "HUD/CratePrompt", 5, 4, false, nullptr},
        LookCase{"Vent", kVentRoom, 0, "VentCover", "HUD/VentPrompt", 8.5f, 7.6f, false, "VentController"},
        LookCase{"FusePickup", kFuseRoom, 0, "LooseFuse", "HUD/FuseTakePrompt", 5, 4, false, nullptr},
        LookCase{"FuseBox", kFuseRoom, 10, "FuseBoxPanel", "HUD/FuseBoxPrompt", 5, 4, false, nullptr},
        LookCase{"Lamp", kFuseRoom, 35, "Lamp2Body", "HUD/LampPrompt2", 5, 4, false, nullptr},
        LookCase{"PutLamp", kFuseRoom, 70, "Shelf", "HUD/PutLampPrompt", 5, 4, false, nullptr},
        LookCase{"BathBlood", kBathroom, 0, "Blood", "HUD/BathPrompt", 5, 4, false, nullptr},
        LookCase{"BathKey", kBathroom, 0, "BathKey", "HUD/BathKeyPrompt", 5, 4, false, nullptr},
        LookCase{"Grave", kBathroom, 10, "Ground", "HUD/BuryPrompt", 5, 4, true, nullptr},
        LookCase{"CrackedWall", kBathroom, 20, "Cracks", "HUD/WallPrompt", 5, 4, false, nullptr},
        LookCase{"Chain", kBathroom, 30, "ChainALinks", "HUD/ChainAPrompt", 5, 4, false, nullptr},
        LookCase{"ChainPainting", kBathroom, 40, "Painting", "HUD/ChainBPaintPrompt", 5, 4, false, nullptr},
        LookCase{"Stairs", kAttic, 0, "Hatch", "HUD/StairsPrompt", 5, 4, true, nullptr},
        LookCase{"WheelMount", kAttic, 10, "WheelMount", "HUD/WheelPrompt", 5, 4, false, nullptr},
        LookCase{"WheelKey", kAttic, 10, "MechanismKey", "HUD/WheelKeyPrompt", 5, 4, false, nullptr},
        LookCase{"TapedDoor", kAttic, 30, "DoorGap", "HUD/TapePrompt", 5, 4, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace house::testing
