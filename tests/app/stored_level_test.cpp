// A stored "Level" that names no scene (a damaged or hand-edited prefs file, or a save from a
// longer build of the game) must not take the player anywhere strange: the load is refused with
// a clear line and the main menu stays, still usable.
#include <gtest/gtest.h>

#include <string>

#include "app/driver.h"
#include "app/game_kinds.h"

namespace {

struct Case {
    const char* name;
    int stored;
};

class StoredLevelTest : public ::testing::TestWithParam<Case> {};

TEST_P(StoredLevelTest, OutOfRangeContinueIsRefusedAndTheMenuStays) {
    hh::DriverOptions options;
    options.scenesFolder = "scenes";
    hh::Driver d(options);
    house::AttachGame(d);
    d.prefs().SetInt("Level", GetParam().stored);
    ASSERT_EQ(d.Load(0), "");
    ASSERT_TRUE(d.Find("HUD/Menu/Continue")->activeInHierarchy());
    ASSERT_EQ(d.Press("HUD/Menu/Continue"), "");
    d.Wait(2.5f);  // the menu's start routine loads after 2 seconds

    EXPECT_EQ(d.runtime().activeSceneIndex(), 0);
    EXPECT_TRUE(d.log().Contains("cannot load scene index " + std::to_string(GetParam().stored)));
    EXPECT_EQ(d.prefs().GetInt("Level", 0), GetParam().stored) << "nothing the player stored changes";
    // The menu still works: the level select takes the player into the house.
    ASSERT_EQ(d.Press("HUD/Menu/Level8"), "");
    d.Frame();
    EXPECT_EQ(d.runtime().activeSceneIndex(), 8);
}

INSTANTIATE_TEST_SUITE_P(App, StoredLevelTest,
                         ::testing::Values(Case{"PastTheEnd", 12}, Case{"FarPastTheEnd", 99},
                                           Case{"Negative", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
