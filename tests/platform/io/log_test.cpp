/*
 * Checks what the log sends to stderr and to its sinks, for single lines, for a sink that logs and
 * for many threads at once. StderrToFile swaps descriptor 2 for a file so that tests can compare
 * the exact bytes, while ScopedLogCapture or a hand-added sink shows the same lines with their
 * levels. The stderr text is read after Restore has put the descriptor back. Hand-added sinks
 * capture locals by reference, so they are removed by id before those locals go.
 */
#include "platform/io/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/io/temp_folder.h"

namespace hh {
namespace {

using hh::testing::ReadText;
using hh::testing::TempFolder;

// Points fd 2 at a file for the life of the object, so a test can read what reached stderr.
class StderrToFile {
public:
    explicit StderrToFile(const std::string& path) : path_(path) {
        // Keeps the real stderr open under a second descriptor, because dup2 closes whatever
        // descriptor 2 referred to before.
        saved_ = ::dup(STDERR_FILENO);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    // Covers a test that leaves early on a failed ASSERT. After an explicit Restore it only reads
    // the file again and drops the text.
    ~StderrToFile() { Restore(); }
    // Puts stderr back and returns what was written meanwhile.
    std::string Restore() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            // Marks the descriptor as given back, so a second Restore does not use a closed number
            // that may by then belong to another file.
            saved_ = -1;
        }
        return ReadText(path_);
    }

private:
    std::string path_;
    int saved_ = -1;
};

// Thread t's line n: an ordinal and a long payload, so a torn or mixed line cannot pass for another.
std::string ThreadLine(int t, int n) {
    return "thread " + std::to_string(t) + " line " + std::to_string(n) + " " +
           std::string(300, static_cast<char>('a' + t));
}

TEST(IoLog, LinesReachStderrWithWarningPrefixAndSinksWithLevel) {
    TempFolder temp;
    ScopedLogCapture capture;
    StderrToFile redirect(temp / "stderr.txt");
    Log::Info("door opened");
    Log::Warning("unknown clip \"Open\"");
    std::string written = redirect.Restore();

    EXPECT_EQ(written, "door opened\nwarning: unknown clip \"Open\"\n");
    std::vector<LogLine> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "door opened");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "unknown clip \"Open\"");
}

TEST(IoLog, SilencedStderrStillFeedsSinksAndIsRestored) {
    TempFolder temp;
    StderrToFile redirect(temp / "stderr.txt");
    {
        // Quiet mode lasts as long as this object. If the closing brace did not end it, "loud one"
        // would be missing from the file below.
        ScopedLogCapture capture(/*quiet=*/true);
        Log::Warning("quiet one");
        EXPECT_EQ(capture.Count(LogLevel::Warning, "quiet one"), 1);
    }
    Log::Info("loud one");
    EXPECT_EQ(redirect.Restore(), "loud one\n");
}

TEST(IoLog, CaptureQueriesMatchSubstringsAndLevels) {
    ScopedLogCapture capture(true);
    Log::Info("lamp 1 on");
    Log::Warning("lamp 2 broken");
    Log::Info("lamp 3 on");

    EXPECT_EQ(capture.Count("lamp"), 3);
    // Matches "lamp 1 on" and "lamp 3 on"; "broken" does not contain "on".
    EXPECT_EQ(capture.Count("on"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "lamp"), 1);
    EXPECT_TRUE(capture.Contains("2 broken"));
    // Text and level must match on the same line: "broken" is there, but as a warning.
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "broken"));
    EXPECT_FALSE(capture.Contains("lamp 4"));
    capture.Clear();
    EXPECT_FALSE(capture.Contains("lamp"));
}

TEST(IoLog, RemovedSinkIsNeverCalledAgain) {
    ScopedLogCapture quiet(true);
    int calls = 0;
    std::uint64_t id = Log::AddSink([&](LogLevel, std::string_view) { ++calls; });
    std::uint64_t other = Log::AddSink([](LogLevel, std::string_view) {});
    EXPECT_NE(id, other);
    Log::Info("one");
    Log::RemoveSink(id);
    Log::Info("two");
    Log::RemoveSink(other);
    Log::RemoveSink(id);  // twice: ignored
    EXPECT_EQ(calls, 1);
}

TEST(IoLog, SinkThatLogsDoesNotDeadlockOrRecurse) {
    ScopedLogCapture capture(true);
    int calls = 0;
    std::uint64_t id = Log::AddSink([&](LogLevel, std::string_view text) {
        ++calls;
        // Logs from inside a sink. If this line were handed to the sinks as well, the lambda would
        // call itself without end.
        Log::Warning("echo of " + std::string(text));
    });
    Log::Info("original");
    Log::RemoveSink(id);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Count("original"), 1);  // the echo went to stderr only
    EXPECT_FALSE(capture.Contains("echo of"));
}

TEST(IoLog, LinesFromManyThreadsArriveWholeAtSinksAndStderr) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 400;
    TempFolder temp;
    std::mutex mutex;
    std::vector<std::string> received;
    std::uint64_t id = Log::AddSink([&](LogLevel, std::string_view text) {
        // Eight threads can reach this sink, so the vector has its own lock.
        std::lock_guard lock(mutex);
        received.emplace_back(text);
    });
    StderrToFile redirect(temp / "stderr.txt");
    // Holds the threads back until all have been created, so that their writes overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go] {
            while (!go) std::this_thread::yield();
            for (int n = 0; n < kLinesEach; ++n) {
                // Odd lines are warnings, so the stderr check can tell from n alone whether a
                // prefix belongs there.
                if (n % 2) Log::Warning(ThreadLine(t, n));
                else Log::Info(ThreadLine(t, n));
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    // Must follow the joins, or late lines would miss the file.
    std::string written = redirect.Restore();
    Log::RemoveSink(id);

    // Each thread's lines appear whole and in the order that thread wrote them.
    auto checkStream = [&](const std::vector<std::string>& lines, const char* where) {
        ASSERT_EQ(lines.size(), size_t{kThreads * kLinesEach}) << where;
        // A thread not seen yet starts at 0, the first n it writes. Threads may interleave freely;
        // only the order within each one is checked.
        std::map<int, int> next;
        for (const std::string& line : lines) {
            int t = -1, n = -1;
            ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &n), 2) << where << ": " << line;
            ASSERT_TRUE(t >= 0 && t < kThreads) << where << ": " << line;
            ASSERT_EQ(n, next[t]) << where << ": thread " << t << " out of order";
            ASSERT_EQ(line, ThreadLine(t, n)) << where << ": torn line";
            ++next[t];
        }
    };
    checkStream(received, "sink");

    std::vector<std::string> stderrLines;
    std::istringstream in(written);
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view kPrefix = "warning: ";
        bool warning = line.rfind(kPrefix, 0) == 0;
        if (warning) line.erase(0, kPrefix.size());
        int t = -1, n = -1;
        // A line that does not parse is still stored below, and checkStream then reports it.
        if (std::sscanf(line.c_str(), "thread %d line %d", &t, &n) == 2) {
            EXPECT_EQ(warning, n % 2 == 1) << "prefix on: " << line;
        }
        stderrLines.push_back(line);
    }
    checkStream(stderrLines, "stderr");
}

}  // namespace
}  // namespace hh
