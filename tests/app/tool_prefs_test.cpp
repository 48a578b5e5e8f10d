// The tools (`house shot`, `validate`, `components`) never write the player's prefs: a shot starts
// its scene from the stored prefs, as play would, and every change stays in memory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/driver.h"
#include "app/game_kinds.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStored = "hollow-house-prefs 1\nfloat MusicVolume 0.25\nint Level 2\nend\n";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ToolPrefs : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hh-toolprefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(ToolPrefs, AReadOnlyDriverStartsFromTheStoredPrefsAndWritesNothing) {
    std::ofstream(dir + "/prefs.txt") << kStored;
    {
        hh::DriverOptions o;
        o.scenesFolder = "scenes";
        o.dataDir = dir;
        o.prefsReadOnly = true;
        hh::Driver d(o);
        house::AttachGame(d);
        EXPECT_EQ(d.prefs().GetInt("Level"), 2) << "the scene sees what play would see";
        EXPECT_FLOAT_EQ(d.prefs().GetFloat("MusicVolume"), 0.25f);
        ASSERT_EQ(d.Load(5), "");
        d.Frames(3);
        EXPECT_EQ(d.prefs().GetInt("Level"), 5) << "the level's start raises it, as in play";
    }
    EXPECT_EQ(Slurp(dir + "/prefs.txt"), kStored);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "prefs.txt") << "nothing else is written";

    // No prefs stored: none are made, nor is the folder.
    hh::DriverOptions o;
    o.scenesFolder = "scenes";
    o.dataDir = dir + "/new";
    o.prefsReadOnly = true;
    hh::Driver d(o);
    house::AttachGame(d);
    ASSERT_EQ(d.Load(5), "");
    d.Frames(3);
    EXPECT_FALSE(fs::exists(dir + "/new"));
}

TEST_F(ToolPrefs, TheToolCommandsLeaveThePrefsFileAlone) {
    std::ofstream(dir + "/prefs.txt") << kStored;
    const std::string house = HH_BINARY_DIR "/app/house";
    const std::string folders = " --scenes scenes --data-dir " + dir;
    for (const std::string& args : {"shot --scene 5 --size 64x36 --format ppm" + folders, "validate" + folders,
                                   std::string("components")}) {
        // The data folder is also named the other way, for the command that takes no options.
        const std::string cmd = "HOLLOW_HOUSE_DATA=" + dir + " " + house + " " + args + " >" + dir + "/../out-" +
                                fs::path(dir).filename().string() + " 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
        EXPECT_EQ(Slurp(dir + "/prefs.txt"), kStored) << args;
    }
    fs::remove(dir + "/../out-" + fs::path(dir).filename().string());
}

}  // namespace
