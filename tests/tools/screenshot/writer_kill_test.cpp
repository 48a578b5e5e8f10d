// A kill while a screenshot is being written never leaves a cut-off picture under a numbered name
// (which later runs would count as taken): a child writes 1080p captures in a loop and is killed
// with SIGKILL at random moments; every numbered file is whole, and what the kills left behind
// (temporary files only) is cleared at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/io/files.h"
#include "tests/tools/screenshot/test_images.h"
#include "tools/screenshot/encoders.h"
#include "tools/screenshot/writer.h"

namespace hh::shot {
namespace {

namespace fs = std::filesystem;

TEST(WriterKill, AKilledWriterLeavesOnlyWholeFilesUnderTheirNames) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer does not support threads started in a forked child";
#endif
    char pattern[] = "/tmp/hh-shot-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const int w = 1920, h = 1080;
    const size_t whole = PpmHeader(w, h).size() + size_t(w) * h * 3;
    // Made before the first fork: a sanitizer build is too slow to make it in every child.
    const std::vector<uint8_t> image = testing::MakeTestImage(w, h);
    std::mt19937 rng(2024);
    int next = 0, temps = 0;
    for (int round = 0; round < 30; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ScreenshotWriter writer({.workers = 2, .maxInFlight = 2});
            for (int n = next;; ++n) {
                Job job;
                job.header = PpmHeader(w, h);
                job.data = image;
                job.rowBytes = size_t(w) * 3;
                job.nameFor = [&dir](int i) { return dir + "/screen_" + std::to_string(i) + ".ppm"; };
                job.firstNumber = n;
                writer.Submit(std::move(job));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + rng() % 60));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        for (const std::string& name : ListFiles(dir, "screen_*.ppm")) {
            ASSERT_EQ(fs::file_size(dir + "/" + name), whole) << "round " << round << ": " << name << " is cut off";
            next = std::max(next, std::atoi(name.c_str() + 7) + 1);
        }
        temps += static_cast<int>(ListFiles(dir, ".screen_*").size());
        // The next start clears the temporary files of writers that are gone.
        RemoveStaleTempFiles(dir, "screen_*");
        EXPECT_TRUE(ListFiles(dir, ".screen_*").empty()) << "round " << round;
    }
    RecordProperty("temporary files left by kills", temps);
    EXPECT_GT(next, 0) << "some captures were written";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hh::shot
