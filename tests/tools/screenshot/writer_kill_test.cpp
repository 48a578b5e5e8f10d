// A kill while a screenshot is being written never leaves a cut-off picture under a numbered name
// (which later runs would count as taken): a child writes 1080p captures in a loop and is killed
// with SIGKILL at random moments; every numbered file is whole, and what the kills left behind
// (temporary files only) is cleared at the next start.
// The kill moments are counted from signals the child sends (writer started, a file placed), not
// from the fork: on a loaded machine or under a sanitizer a child can take longer than the whole
// random window just to get going, and the kills would then show nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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

// Waits up to a minute for one byte from the child; false when it never came.
bool AwaitSignal(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 60'000) != 1) return false;
    char byte;
    return ::read(fd, &byte, 1) == 1;
}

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
        int signals[2];
        ASSERT_EQ(::pipe(signals), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(signals[0]);
            const int out = signals[1];
            ScreenshotWriter::Options options;
            options.workers = 2;
            options.maxInFlight = 2;
            ScreenshotWriter writer(options);
            // Nobody reads these after the kill; a full pipe must not stall the writer.
            ::fcntl(out, F_SETFL, O_NONBLOCK);
            if (::write(out, "s", 1) != 1) ::_exit(2);
            for (int n = next;; ++n) {
                Job job;
                job.header = PpmHeader(w, h);
                job.data = image;
                job.rowBytes = size_t(w) * 3;
                job.nameFor = [&dir](int i) { return dir + "/screen_" + std::to_string(i) + ".ppm"; };
                job.firstNumber = n;
                job.onDone = [out](const WriteResult& r) {
                    if (!r.ok) return;
                    const ssize_t ignored = ::write(out, "w", 1);
                    (void)ignored;
                };
                writer.Submit(std::move(job));
            }
        }
        ::close(signals[1]);
        // Every other round also waits for a whole file first, so some kills surely land after
        // real progress (and among later writes); the others may land before the first file.
        const bool started = AwaitSignal(signals[0]);
        const bool progressed = started && (round % 2 == 0 || AwaitSignal(signals[0]));
        if (progressed) std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 60));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(signals[0]);
        ASSERT_TRUE(started) << "round " << round << ": the child never started";
        ASSERT_TRUE(progressed) << "round " << round << ": nothing was written";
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
