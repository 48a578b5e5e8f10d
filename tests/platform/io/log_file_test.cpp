// The log file: this run's lines with their times, the last run's kept aside, the size cap that
// keeps the start and the latest lines, and no writing through a symlink.
#include "platform/io/log_file.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/io/temp_folder.h"

namespace hh {
namespace {

using hh::testing::ReadText;
using hh::testing::TempFolder;
using hh::testing::WriteText;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// "[    0.001] text" -> "text".
std::string Body(const std::string& line) {
    return line.size() > 12 && line[0] == '[' && line[10] == ']' ? line.substr(12) : "(no time stamp) " + line;
}

TEST(LogFile, HoldsTheRunsLinesUntilItGoes) {
    TempFolder temp;
    const std::string path = temp / "data/house.log";  // the folder is made
    std::string error;
    {
        auto file = LogFile::Open(path, temp / "data/house-previous.log", "Hollow House 9.9", &error);
        ASSERT_TRUE(file) << error;
        Log::Info("scene 1 loaded");
        Log::Warning("unknown clip \"Open\"");
        file->Write(LogLevel::Warning, "house play: cannot\nopen a window");
    }
    Log::Info("after the file went");
    const std::vector<std::string> lines = Lines(ReadText(path));
    ASSERT_EQ(lines.size(), 4u) << ReadText(path);
    EXPECT_EQ(lines[0], "Hollow House 9.9");
    EXPECT_EQ(Body(lines[1]), "scene 1 loaded");
    EXPECT_EQ(Body(lines[2]), "warning: unknown clip \"Open\"");
    EXPECT_EQ(Body(lines[3]), "warning: house play: cannot / open a window") << "one line per call";
}

TEST(LogFile, TheLastRunsLogIsKeptAside) {
    TempFolder temp;
    const std::string path = temp / "house.log", previous = temp / "house-previous.log";
    std::string error;
    for (const char* run : {"first", "second", "third"}) {
        auto file = LogFile::Open(path, previous, run, &error);
        ASSERT_TRUE(file) << error;
        Log::Info(std::string("the ") + run + " run");
    }
    EXPECT_EQ(Lines(ReadText(path)).front(), "third");
    EXPECT_EQ(Lines(ReadText(previous)).front(), "second") << "only the one run before is kept";
    EXPECT_EQ(Lines(ReadText(path)).size(), 2u);
}

// Many lines through a small cap: the file never outgrows it, keeps the head and the latest
// lines, and says how many it left out; together they account for every line.
TEST(LogFile, StaysSmallKeepingTheStartAndTheLatestLines) {
    TempFolder temp;
    const std::string path = temp / "house.log";
    const LogFile::Limits limits{.maxBytes = 2000, .headBytes = 300, .tailBytes = 600};
    std::string error;
    auto file = LogFile::Open(path, temp / "old.log", "header", &error, limits);
    ASSERT_TRUE(file) << error;
    const int total = 500;
    std::uintmax_t largest = 0;
    for (int i = 0; i < total; ++i) {
        file->Write(LogLevel::Info, "line " + std::to_string(i));
        largest = std::max(largest, fs::file_size(path));
    }
    EXPECT_LE(largest, limits.maxBytes);
    const std::string text = ReadText(path);
    EXPECT_GE(text.size(), limits.tailBytes) << "a trim leaves more than the head";
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(lines.front(), "header");
    EXPECT_EQ(Body(lines[1]), "line 0");
    EXPECT_EQ(Body(lines.back()), "line " + std::to_string(total - 1));
    int kept = 0;
    long long dropped = -1;
    for (const std::string& l : lines) {
        if (l.rfind("[... ", 0) == 0) dropped = std::stoll(l.substr(5));
        else if (l.rfind("[", 0) == 0) ++kept;
    }
    ASSERT_GT(dropped, 0) << text;
    EXPECT_EQ(kept + dropped, total);
    // The kept lines run without a gap after the head, and again after the marker.
    int expected = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].rfind("[... ", 0) == 0) {
            expected += int(dropped);
            continue;
        }
        EXPECT_EQ(Body(lines[i]), "line " + std::to_string(expected)) << i;
        ++expected;
    }
}

TEST(LogFile, AHugeLineIsCut) {
    TempFolder temp;
    std::string error;
    auto file = LogFile::Open(temp / "house.log", temp / "old.log", "header", &error);
    ASSERT_TRUE(file) << error;
    file->Write(LogLevel::Info, std::string(1 << 20, 'x'));
    const std::vector<std::string> lines = Lines(ReadText(temp / "house.log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(lines[1].size(), 5000u);
    EXPECT_NE(lines[1].find("[cut]"), std::string::npos);
}

TEST(LogFile, NeverWritesThroughASymlink) {
    TempFolder temp;
    const std::string victim = temp / "victim.txt";
    WriteText(victim, "keep me");
    fs::create_symlink(victim, temp / "house.log");
    std::string error;
    // The link is moved aside as the previous log; the new file is a file of its own.
    auto file = LogFile::Open(temp / "house.log", temp / "old.log", "header", &error);
    ASSERT_TRUE(file) << error;
    Log::Info("a line");
    EXPECT_EQ(ReadText(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(temp / "house.log"));

    // A link that cannot be moved aside (the previous name is a folder) is refused, not followed.
    file.reset();
    fs::remove(temp / "house.log");
    fs::create_symlink(victim, temp / "house.log");
    fs::create_directory(temp / "old-folder");
    WriteText(temp / "old-folder/x", "x");
    file = LogFile::Open(temp / "house.log", temp / "old-folder", "header", &error);
    EXPECT_FALSE(file);
    EXPECT_NE(error.find("house.log"), std::string::npos) << error;
    EXPECT_EQ(ReadText(victim), "keep me");
}

}  // namespace
}  // namespace hh
