// The scene-index table against the scene list it describes: each index names a scene that holds
// what the game expects of it there. A level inserted without moving the table breaks this.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_kinds.h"
#include "game/core/scene_indices.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

namespace {

class SceneIndicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        hh::Registry& r = hh::Registry::Global();
        house::RegisterAllKinds(r);
        std::vector<std::string> files, errors;
        ASSERT_TRUE(hh::ReadSceneList("scenes/scenes.json", &files, &errors)) << errors[0];
        hh::ClipCache clips;
        for (size_t i = 0; i < files.size(); ++i) {
            auto scene = hh::LoadSceneFile("scenes/" + files[i], int(i), r, "scenes", clips, &errors);
            ASSERT_TRUE(scene) << files[i] << ": " << (errors.empty() ? "" : errors[0]);
            std::set<std::string> kinds;
            for (auto& o : scene->objects())
                for (auto& c : o->components()) kinds.insert(c->kindName());
            kinds_.push_back(kinds);
            files_.push_back(files[i]);
        }
    }
    // Whether scene `index` exists and holds a component of every kind in `wanted`.
    ::testing::AssertionResult Holds(const char* role, int index, std::vector<std::string> wanted) {
        if (index < 0 || size_t(index) >= kinds_.size())
            return ::testing::AssertionFailure() << role << ": scene index " << index << " is not in the scene list";
        for (auto& k : wanted)
            if (!kinds_[size_t(index)].count(k))
                return ::testing::AssertionFailure() << role << ": scene " << index << " (" << files_[size_t(index)]
                                                     << ") has no " << k;
        return ::testing::AssertionSuccess();
    }
    std::vector<std::set<std::string>> kinds_;
    std::vector<std::string> files_;
};

TEST_F(SceneIndicesTest, EachIndexNamesASceneThatHoldsWhatTheGameExpectsThere) {
    const house::SceneIndices& s = house::kScenes;
    EXPECT_TRUE(Holds("mainMenu", s.mainMenu, {"MENU"}));
    EXPECT_TRUE(Holds("newGame", s.newGame, {"Mecanics"}));
    EXPECT_TRUE(Holds("bedroomKey", s.bedroomKey, {"DrawerAnim5", "LockBedroom"}));
    EXPECT_TRUE(Holds("basementKey", s.basementKey, {"DrawerAnim5", "LockBasement"}));
    EXPECT_TRUE(Holds("fuseAlert", s.fuseAlert, {"FuseAlert", "AtticStick"}));
    EXPECT_TRUE(Holds("officeMessage", s.officeMessage, {"LockOffice"}));
    EXPECT_TRUE(Holds("wheelHeld", s.wheelHeld, {"Mecanics", "WheelInteract"}));
    EXPECT_TRUE(Holds("bodyHeld", s.bodyHeld, {"Mecanics", "TakePaint"}));
    for (int index : s.levelSelect) EXPECT_TRUE(Holds("levelSelect", index, {"Mecanics"}));
    for (const house::FixedRenderScene& f : s.fixedRender) EXPECT_TRUE(Holds("fixedRender", f.scene, {"Options"}));
}

// The kinds whose behaviour hangs on a scene index sit only where the table says, so no other
// scene silently misses what they would do there.
TEST_F(SceneIndicesTest, SceneDependentKindsSitOnlyWhereTheTableExpectsThem) {
    const house::SceneIndices& s = house::kScenes;
    for (size_t i = 0; i < kinds_.size(); ++i) {
        const int index = int(i);
        if (kinds_[i].count("DrawerAnim5")) {
            EXPECT_TRUE(index == s.bedroomKey || index == s.basementKey) << files_[i] << " holds a DrawerAnim5";
        }
        if (kinds_[i].count("FuseAlert")) {
            EXPECT_EQ(index, s.fuseAlert) << files_[i] << " holds a FuseAlert";
        }
        if (kinds_[i].count("MENU")) {
            EXPECT_EQ(index, s.mainMenu) << files_[i] << " holds the MENU";
        }
    }
}

}  // namespace
