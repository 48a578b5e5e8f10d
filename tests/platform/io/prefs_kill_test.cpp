// A player's stored values survive the game being killed at any moment: a child process writes
// prefs in a loop and is killed with SIGKILL at random moments; every time, the file reads back
// whole, with the value from before or after the write that was cut off, never damaged or empty.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "tests/platform/io/temp_folder.h"

namespace {

TEST(IoPrefsKill, KilledWriterNeverLeavesADamagedFile) {
    char tmpl[] = "/tmp/hh-prefs-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string path = dir + "/prefs.txt";
    std::mt19937 rng(12345);
    int last = -1;
    float lastHalf = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            hh::Log::SetStderr(false);
            hh::Prefs prefs(path);
            int v = prefs.GetInt("Counter", 0);
            for (;;) {
                ++v;
                prefs.SetInt("Counter", v);
                prefs.SetFloat("Half", float(v) / 2);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string text, error;
        bool missing = false;
        if (!hh::ReadFile(path, &text, &error, &missing)) {
            // Killed before its first write ever finished: nothing was stored yet, which is fine.
            ASSERT_TRUE(missing && last < 0) << "round " << round << ": " << error;
            continue;
        }
        hh::PrefsMap map;
        ASSERT_TRUE(hh::ParsePrefs(text, &map, &error)) << "round " << round << ": damaged file: " << error;
        ASSERT_TRUE(map.count("Counter")) << "round " << round;
        int v = std::get<int>(map["Counter"]);
        EXPECT_GE(v, last) << "round " << round << ": the stored value went back";
        // A kill may fall between the two writes of a turn (and the next child may be killed
        // there too), never inside one: each value is one that was written, and never goes back.
        if (map.count("Half")) {
            float half = std::get<float>(map["Half"]);
            EXPECT_LE(half, float(v) / 2) << "round " << round << ": Counter " << v << ", Half " << half;
            EXPECT_GE(half, lastHalf) << "round " << round;
            lastHalf = half;
        }
        last = v;
        // No file was ever moved aside as damaged.
        for (auto& e : std::filesystem::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    }
    EXPECT_GT(last, 0);
    // Kills cut writes off after their temp file was made: the next start removes every one of
    // ours (their writers are gone) and nothing else.
    hh::testing::WriteText(dir + "/.prefs.txt.tmp-notes", "someone else's");
    hh::testing::WriteText(dir + "/.prefs.txt.tmp-" + std::to_string(::getpid()) + "-0-0000abcd", "a live writer's");
    { hh::Prefs restarted(path); }
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".prefs.txt.tmp-" + std::to_string(::getpid()) + "-0-0000abcd",
                                              ".prefs.txt.tmp-notes", "prefs.txt"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
