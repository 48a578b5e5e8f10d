// The caught screen on the real last level: once the monster has the player, only the screen's
// own buttons take input. The use key, the run and crouch keys and a press on the touch controls
// would otherwise open a door or move the player behind the full-screen backdrop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "platform/ui/ui.h"

namespace house {
namespace {

class CaughtScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        char pattern[] = "/tmp/hh-caught-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        hh::DriverOptions o;
        o.scenesFolder = HH_SOURCE_DIR "/scenes";
        o.dataDir = dir_;
        d_ = std::make_unique<hh::Driver>(o);
        AttachGame(*d_);
        ASSERT_EQ(d_->Load(11), "");
    }
    void TearDown() override {
        d_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool Shown(const char* path) { return d_->Find(path)->activeInHierarchy(); }
    // The button an action key or the pad would press now, if any.
    hh::Button* ActionButton(const char* action) {
        return d_->runtime().system<hh::HudSystem>()->ActionButton(action);
    }
    std::string dir_;
    std::unique_ptr<hh::Driver> d_;
};

TEST_F(CaughtScreenTest, NothingBehindTheScreenTakesInput) {
    // The monster is out; the player stands at the study desk, its drawer's prompt up.
    ASSERT_EQ(d_->Teleport({9, 0.9f, 8}), "");
    d_->Wait(3.2f);
    ASSERT_TRUE(Shown("House/Hall/Monster"));
    ASSERT_EQ(d_->Teleport({23, 0.9f, 10.2f}), "");
    ASSERT_EQ(d_->LookAt("House/Study/Desk/Drawer4"), "");
    d_->Frames(3);
    ASSERT_TRUE(Shown("HUD/Prompts/Desk4"));
    ASSERT_NE(ActionButton("use"), nullptr);

    // It comes up behind the player there and catches them, the prompt still in sight.
    ASSERT_EQ(d_->Move("House/Hall/Monster", {23, 1, 9.4f}), "");
    d_->Wait(3.5f);
    ASSERT_TRUE(Shown("HUD/Caught"));
    ASSERT_EQ(d_->runtime().timeScale(), 0);
    for (const char* action : {"use", "run", "crouch", "light", "pause"})
        EXPECT_EQ(ActionButton(action), nullptr) << action << " still reaches a control behind the screen";
    for (const char* path : {"HUD/Prompts/Desk4", "HUD/UI/Joystick", "HUD/UI/TouchField"})
        EXPECT_FALSE(Shown(path)) << path << " shows under the caught screen";
    d_->KeyTap("f");
    d_->Frames(2);
    std::string err;
    EXPECT_EQ(d_->Field("House/Study/Desk#DrawerAnim4.isOpen4", &err), "false") << "the drawer opened " << err;

    // The screen's own way on still works.
    ASSERT_EQ(d_->Press("HUD/Caught/TryAgain"), "");
    d_->Frames(2);
    EXPECT_EQ(d_->runtime().timeScale(), 1);
    for (const char* path : {"HUD/Prompts", "HUD/UI"}) EXPECT_TRUE(Shown(path)) << path << " after trying again";
}

}  // namespace
}  // namespace house
