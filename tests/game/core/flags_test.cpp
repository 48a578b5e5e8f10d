// The flag holder's scene start: level progress and the reset of the progress flags.
#include <set>
#include <vector>

#include "platform/core/scene_file.h"
#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

constexpr const char* kCore = "tests/scenes/core";

// Builds a one-holder scene with the given index and StickReady, and starts it.
void StartHolderScene(Play& p, int index, bool stickReady) {
    // The scene holds nothing but the flag holder, so any flag that changes was changed by its
    // start and not by a pickup or a lock.
    std::string text = R"({ "name": "Flags", "objects": [ { "name": "Flags", "components": [
                           { "type": "Mecanics", "StickReady": )" +
                       std::string(stickReady ? "true" : "false") + " } ] } ] }";
    std::vector<std::string> errors;
    auto scene = hh::BuildSceneFromText(text, "flags", index, hh::Registry::Global(), kCore, p.d.runtime().clips(),
                                        &errors);
    // A failed ASSERT leaves only this helper, not the test that called it. The message falls back
    // to an empty text because errors may have no entry to take the front of.
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    // The runtime takes ownership of the scene here, and the frame that follows lets the holder's
    // start run before the flags are read.
    p.d.runtime().AdoptScene(std::move(scene));
    p.d.Frame();
}

struct ResetCase {
    int index;
    bool stickReady;
    std::set<std::string> raised;  // the flags true after the scene start; all others false
};

TEST(FlagHolder, SceneStartRaisesOnlyTheSceneFlags) {
    // The index and StickReady act independently: index 8 raises Body, index 5 raises Wheel1, and
    // StickReady adds AtticStickReady at any index tried. So {8, true} ends with two flags up and
    // {2, true} with one.
    const ResetCase cases[] = {
        {8, false, {"Body"}},
        {5, false, {"Wheel1"}},
        {1, false, {}},
        {3, false, {}},
        {9, false, {}},
        {8, true, {"Body", "AtticStickReady"}},
        {5, true, {"Wheel1", "AtticStickReady"}},
        {2, true, {"AtticStickReady"}},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE("scene index " + std::to_string(c.index) + (c.stickReady ? ", StickReady" : ""));
        Play p(kCore);
        Play::SetAllFlags();  // whatever the last scene left behind
        StartHolderScene(p, c.index, c.stickReady);
        for (const char* name : Play::kFlagNames)
            EXPECT_EQ(*Mecanics::FindFlag(name), c.raised.count(name) == 1) << name;
    }
}

struct LevelCase {
    int stored;  // -1: nothing stored yet
    int index;
    int expected;
};

TEST(FlagHolder, LevelIsRaisedToTheSceneIndexButNeverLowered) {
    // The result is the larger of the two numbers: 3 stored and index 4 gives 4, while 7 stored
    // and index 4 stays 7, so going back to an early scene loses no progress.
    const LevelCase cases[] = {
        {-1, 3, 3},
        {3, 4, 4},
        {5, 5, 5},
        {7, 4, 7},
        {0, 1, 1},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", scene index " + std::to_string(c.index));
        Play p(kCore);
        // Zero is a real stored level and gets written; only -1 leaves the preference unset.
        if (c.stored >= 0) p.d.prefs().SetInt("Level", c.stored);
        p.Load(c.index);
        // The default of -100 matches no expected level, so a holder that stored nothing cannot
        // pass.
        EXPECT_EQ(p.d.prefs().GetInt("Level", -100), c.expected);
    }
}

TEST(FlagHolder, ReloadingTheSceneTakesTheItemsAway) {
    Play p(kCore);
    p.Load(0);
    p.StandAt(40);
    p.Face("OfficeKey/Item");
    p.Press("HUD/OfficeKeyPrompt");
    ASSERT_TRUE(Mecanics::KeyOffice);

    p.Load(0);
    EXPECT_FALSE(Mecanics::KeyOffice);
    // The key lies there again, to be taken again.
    EXPECT_TRUE(p.Shown("OfficeKey/Item"));
    p.StandAt(40);
    p.Face("OfficeKey/Item");
    p.Press("HUD/OfficeKeyPrompt");
    EXPECT_TRUE(Mecanics::KeyOffice);
}

// Index 3 raises no flag of its own, and the key is lowered although this scene is a different one
// from where it was taken.
TEST(FlagHolder, AFlagRaisedInOneSceneIsDownInTheNext) {
    Play p(kCore);
    p.Load(0);
    p.StandAt(40);
    p.Face("OfficeKey/Item");
    p.Press("HUD/OfficeKeyPrompt");
    ASSERT_TRUE(Mecanics::KeyOffice);
    p.Load(3);
    EXPECT_FALSE(Mecanics::KeyOffice);
}

}  // namespace
}  // namespace house
