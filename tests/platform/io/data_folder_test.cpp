// --fresh clears only a folder that is plainly the game's own; anything else is refused whole.
#include "platform/io/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/platform/io/temp_folder.h"

namespace hh {
namespace {

using hh::testing::TempFolder;
using hh::testing::WriteText;
namespace fs = std::filesystem;

// Everything the game writes into its data folder, as a run would leave it.
void FillWithOurs(const std::string& d) {
    // The directory d must exist before this is called, as create_directory makes only the last
    // level of a path. The "junk" and "half" contents still count as ours in the clearing test, so
    // those files need not hold valid data.
    WriteText(d + "/prefs.txt", "hollow-house-prefs 1\nint Level 3\nend\n");
    WriteText(d + "/prefs.txt.damaged-20260101-120000", "junk");
    WriteText(d + "/.prefs.txt.tmp-4242-0-0badf00d", "half");
    WriteText(d + "/house.log", "Hollow House\n");
    WriteText(d + "/house-previous.log", "Hollow House\n");
    fs::create_directory(d + "/screenshots");
    // A .jpg is among the accepted screenshots, so holiday.jpg in the test below is refused for
    // its name, not its extension.
    for (const char* name : {"screen_640x360_0.ppm", "screen_640x360_1.png", "screen_8x8_0.raw", "screen_8x8_0.jpg",
                             ".screen_640x360_2.ppm.tmp-4242-1-deadbeef"})
        WriteText(d + "/screenshots/" + name, "x");
}

TEST(DataFolder, OursIsClearedAndTheFolderStays) {
    TempFolder temp;
    const std::string d = temp / "data";
    fs::create_directory(d);
    FillWithOurs(d);
    std::string error;
    ASSERT_TRUE(ClearOwnDataFolder(d, &error)) << error;
    EXPECT_TRUE(fs::is_directory(d));
    // Empty means the screenshots folder went too, not just the files in it.
    EXPECT_TRUE(fs::is_empty(d));

    // Cleared again (empty), and a folder not made yet: nothing to do, no error.
    EXPECT_TRUE(ClearOwnDataFolder(d, &error)) << error;
    // A missing folder counts as already clear, and the call must not create it.
    EXPECT_TRUE(ClearOwnDataFolder(temp / "not-yet", &error)) << error;
    EXPECT_FALSE(fs::exists(temp / "not-yet"));
}

TEST(DataFolder, AnythingNotOursIsRefusedAndNothingIsRemoved) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> add;  // to a folder already holding all of ours
        const char* says;
    };
    // Each case makes one change to an otherwise acceptable folder, so that change alone causes
    // the refusal, and the message must name the entry. The near misses matter most: a folder with
    // a screenshot's name, and a temp file that begins like ours but ends differently.
    const Case cases[] = {
        {"a document", [](const std::string& d) { WriteText(d + "/thesis.odt", "years of work"); }, "thesis.odt"},
        {"a subfolder", [](const std::string& d) { fs::create_directory(d + "/photos"); }, "photos"},
        {"a file in screenshots",
         [](const std::string& d) { WriteText(d + "/screenshots/holiday.jpg", "x"); }, "holiday.jpg"},
        {"a folder in screenshots",
         [](const std::string& d) { fs::create_directory(d + "/screenshots/screen_1x1_0.png"); }, "screen_1x1_0.png"},
        {"a symlink named like ours",
         [](const std::string& d) {
             // The regular file has to go first, since create_symlink fails on a name already in
             // use. The right name is not enough: the entry must not be a link.
             fs::remove(d + "/prefs.txt");
             fs::create_symlink("/etc/hostname", d + "/prefs.txt");
         },
         "prefs.txt"},
        {"someone else's temp file", [](const std::string& d) { WriteText(d + "/.prefs.txt.tmp-editor", "x"); },
         ".prefs.txt.tmp-editor"},
        {"a hidden file", [](const std::string& d) { WriteText(d + "/.bashrc", "x"); }, ".bashrc"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string d = temp / "data";
        fs::create_directory(d);
        FillWithOurs(d);
        c.add(d);
        // Counts entries at every depth. The fill makes 11 (five files, the screenshots folder and
        // five files in it), so the document case starts at 12. A partial clearing before the
        // refusal would lower the second count.
        size_t before = 0;
        for (auto it = fs::recursive_directory_iterator(d); it != fs::recursive_directory_iterator(); ++it) ++before;
        std::string error;
        EXPECT_FALSE(ClearOwnDataFolder(d, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("nothing was removed"), std::string::npos) << c.name << ": " << error;
        size_t after = 0;
        for (auto it = fs::recursive_directory_iterator(d); it != fs::recursive_directory_iterator(); ++it) ++after;
        EXPECT_EQ(after, before) << c.name << ": something was removed";
    }
}

TEST(DataFolder, NoFolderNamedAFileOrASymlinkIsRefused) {
    TempFolder temp;
    std::string error;
    // An empty path is an error, unlike a path to a folder that does not exist yet.
    EXPECT_FALSE(ClearOwnDataFolder("", &error));
    EXPECT_NE(error.find("--fresh needs --data-dir"), std::string::npos) << error;

    WriteText(temp / "file", "keep");
    EXPECT_FALSE(ClearOwnDataFolder(temp / "file", &error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(temp / "file"));

    fs::create_directory(temp / "real");
    FillWithOurs(temp / "real");
    // The target holds only our own files and would be cleared if named directly, so the refusal
    // here is due to the link itself.
    fs::create_directory_symlink(temp / "real", temp / "link");
    EXPECT_FALSE(ClearOwnDataFolder(temp / "link", &error));
    EXPECT_TRUE(fs::exists(temp / "real/prefs.txt"));
}

TEST(DataFolder, AReadOnlyFolderIsRefusedWithNothingRemoved) {
    TempFolder temp;
    // A user such as root can delete despite the mode bits, so the refusal could not be provoked.
    if (hh::testing::PermissionsAreIgnored(temp)) GTEST_SKIP() << "permissions are not enforced for this user";
    const std::string d = temp / "data";
    fs::create_directory(d);
    FillWithOurs(d);
    // Removing a file needs write permission on the folder that holds it, and 0500 takes that
    // away. In the first round only screenshots is locked while d stays writable, so prefs.txt
    // surviving shows that every folder is checked before the first removal.
    for (const std::string& f : {d + "/screenshots", d}) {
        ::chmod(f.c_str(), 0500);
        std::string error;
        EXPECT_FALSE(ClearOwnDataFolder(d, &error)) << f;
        EXPECT_NE(error.find("cannot remove files from " + f), std::string::npos) << error;
        ::chmod(f.c_str(), 0700);
        // The mode is restored by now, so the files can be looked up, the next round starts from a
        // normal folder and the temporary folder can be deleted.
        EXPECT_TRUE(fs::exists(d + "/prefs.txt"));
        EXPECT_TRUE(fs::exists(d + "/screenshots/screen_640x360_0.ppm"));
    }
}

}  // namespace
}  // namespace hh
