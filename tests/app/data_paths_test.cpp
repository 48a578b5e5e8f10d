// Where the game finds its own files: the flag, the environment, the share folder beside the
// executable, the current folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/data_paths.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

// An installed layout in a temporary folder: prefix/bin (the executable's folder) and
// prefix/share/hollow-house with scenes, a font and one icon.
class DataPaths : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = fs::path(::testing::TempDir()) / ("data_paths_" + std::to_string(::getpid()));
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/hollow-house/scenes");
        fs::create_directories(prefix / "share/hollow-house/fonts");
        fs::create_directories(prefix / "share/icons/hicolor/64x64/apps");
        std::ofstream(prefix / "share/hollow-house/scenes/scenes.json") << "{\"scenes\": []}";
        std::ofstream(prefix / "share/hollow-house/fonts/DejaVuSans.ttf") << "font";
        std::ofstream(prefix / "share/icons/hicolor/64x64/apps/hollow-house.png") << "png";
        bin = (prefix / "bin").string();
        installedScenes = (prefix / "share/hollow-house/scenes").string();
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path prefix;
    std::string bin, installedScenes;
};

TEST_F(DataPaths, ScenesComeFromTheFlagTheEnvironmentOrBesideTheExecutable) {
    struct Case {
        std::string flag, env, exe;
        std::string folder;
    };
    const Case cases[] = {
        {"mine", "theirs", bin, "mine"},          // the flag wins, even over a good installed copy
        {"", "theirs", bin, "theirs"},            // then the environment
        {"", "", bin, installedScenes},           // then the share folder beside the executable
        {"", "", bin + "/", installedScenes},     // a trailing slash changes nothing
        {"", "", "/nowhere/bin", "scenes"},       // then the current folder (the tests run in the repository)
        {"", "", "", "scenes"},                   // an executable folder that cannot be told
    };
    for (const Case& c : cases) {
        SceneSearch s = FindScenes(c.flag, c.env, c.exe);
        EXPECT_EQ(fs::path(s.folder).lexically_normal(), fs::path(c.folder).lexically_normal())
            << c.flag << "|" << c.env << "|" << c.exe;
        EXPECT_TRUE(s.found);
    }
}

TEST_F(DataPaths, NothingFoundSaysWhereItLooked) {
    const fs::path before = fs::current_path();
    fs::current_path(prefix);  // no scenes/ here
    SceneSearch s = FindScenes("", "", "/nowhere/bin");
    fs::current_path(before);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.folder, "scenes");
    ASSERT_EQ(s.tried.size(), 2u);
    EXPECT_EQ(s.tried[0], "/nowhere/share/hollow-house/scenes");
    EXPECT_EQ(fs::path(s.tried[1]), prefix / "scenes") << "the current folder, named in full";
}

TEST_F(DataPaths, FontAndIcon) {
    EXPECT_EQ(FindFont("/my/font.ttf", bin, "/system.ttf"), "/my/font.ttf");
    EXPECT_EQ(fs::path(FindFont("", bin, "/system.ttf")), prefix / "share/hollow-house/fonts/DejaVuSans.ttf");
    EXPECT_EQ(FindFont("", "/nowhere/bin", "/system.ttf"), "/system.ttf");
    EXPECT_EQ(fs::path(FindIcon(bin, 64)), prefix / "share/icons/hicolor/64x64/apps/hollow-house.png");
    EXPECT_EQ(FindIcon(bin, 32), "") << "a size that is not there";
    EXPECT_EQ(FindIcon("", 64), "");
}

TEST(DataPathsExecutable, TheRunningTestKnowsItsFolder) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(fs::path(folder) / "app_tests"));
}

}  // namespace
}  // namespace hh
