// The screenshot tool when the disk fails it: a full disk and a name already taken each give a
// warning line and leave no damaged or overwritten file behind, and the game goes on.
//
// Scenes (tests/scenes/render): 02 the hall with a ScreenShot at its defaults (1920 x 1080, PPM).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/driver.h"
#include "platform/io/files.h"
#include "tests/platform/io/temp_folder.h"
#include "tools/screenshot/screenshot.h"

namespace hh::shot {
namespace {

namespace fs = std::filesystem;

class DiskFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        Registry::Global().Add<ScreenShot>("tools/screenshot");
        SetDataFolderOverride(data_.Path());
        std::string error;
        if (!render::HeadlessContext()->Acquire(&error)) GTEST_SKIP() << "no headless rendering here: " << error;
    }
    void TearDown() override {
        driver_.reset();
        if (mounted_) umount2(Shots().c_str(), MNT_DETACH);
        SetDataFolderOverride("");
    }
    Driver& Start() {
        DriverOptions o;
        o.scenesFolder = HH_SOURCE_DIR "/tests/scenes/render";
        o.render = true;
        driver_ = std::make_unique<Driver>(o);
        EXPECT_EQ(driver_->Load(2), "");
        return *driver_;
    }
    void Capture() {
        driver_->KeyTap("k");
        ScreenshotSystem::Of(driver_->runtime()).WaitIdle();
    }
    std::string Shots() const { return data_ / "screenshots"; }

    testing::TempFolder data_;
    std::unique_ptr<Driver> driver_;
    bool mounted_ = false;
};

// A 1 MiB disk cannot hold a 6 MB capture: one warning naming the file and the reason, no
// partial file left, and the next capture (after space is made) still works.
TEST_F(DiskFaultTest, FullDiskWarnsAndLeavesNoPartialFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    fs::create_directories(Shots());
    if (mount("tmpfs", Shots().c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = true;

    Driver& d = Start();
    Capture();
    const std::string name = Shots() + "/screen_1920x1080_0.ppm";
    EXPECT_EQ(d.log().Count(LogLevel::Warning, "Could not write screenshot " + name + ": No space left on device"), 1)
        << "log:\n" << [&] {
               std::string all;
               for (auto& l : d.log().Lines()) all += l.text + "\n";
               return all;
           }();
    EXPECT_FALSE(fs::exists(name)) << "a cut-off capture must not stay on disk";
    EXPECT_EQ(d.log().Count("Wrote screenshot"), 0);

    // The game is still running and keeps counting.
    d.Frames(3);
    EXPECT_EQ(d.runtime().activeSceneIndex(), 2);
    umount2(Shots().c_str(), MNT_DETACH);
    mounted_ = false;
    Capture();
    EXPECT_TRUE(fs::exists(Shots() + "/screen_1920x1080_1.ppm"));
}

// A file that is not ours already has the next name: it is kept byte for byte and the capture
// takes the next free number.
TEST_F(DiskFaultTest, NameAlreadyTakenIsKeptAndTheCaptureMovesOn) {
    Driver& d = Start();
    fs::create_directories(Shots());
    Capture();  // counts the folder (empty): _0
    std::ofstream(Shots() + "/screen_1920x1080_1.ppm") << "the player's own file";
    Capture();
    std::string kept, error;
    ReadFile(Shots() + "/screen_1920x1080_1.ppm", &kept, &error);
    EXPECT_EQ(kept, "the player's own file");
    EXPECT_TRUE(fs::exists(Shots() + "/screen_1920x1080_2.ppm"));
    EXPECT_EQ(d.log().Count("Wrote screenshot " + Shots() + "/screen_1920x1080_2.ppm"), 1);
}

}  // namespace
}  // namespace hh::shot
