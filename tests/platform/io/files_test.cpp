/*
 * Runs the file helpers against real folders, pipes, threads and a child process instead of mocks.
 * Most tests set up a TempFolder, call one helper, then check its return value, its error text and
 * what is left on disk. Where the error text is checked for content, it is searched for a path or
 * a key word, so the rest of the wording can change. Some tests alter process-wide state (signal
 * actions, environment variables, the data folder override) and put it back before they end, since
 * later tests share the process.
 */
#include "platform/io/files.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/io/temp_folder.h"

namespace hh {
namespace {

using hh::testing::ReadText;
using hh::testing::TempFolder;
using hh::testing::WriteText;
using Names = std::vector<std::string>;

// A pattern has to cover the whole name, so ".ppm.bak" fails against a pattern ending in ".ppm".
// The last check has ten "*a" pairs and then a "b" that the name lacks: a matcher that retried
// each star independently would go through every placement of the ten letters among 5000 before
// giving up.
TEST(IoFiles, GlobStarIsTheOnlyWildcard) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"screen_1920x1080*.ppm", "screen_1920x1080_0.ppm", true},
        {"screen_1920x1080*.ppm", "screen_1920x1080.ppm", true},  // '*' may match nothing
        {"screen_1920x1080*.ppm", "screen_1920x10800_1.ppm", true},  // '*' takes "0_1"
        {"screen_1920x1080_*.ppm", "screen_1920x10800_1.ppm", false},
        {"screen_1920x1080*.ppm", "screen_1920x1080_0.ppm.bak", false},
        {"screen_1920x1080*.ppm", "screen_1920x1080_0.ppm.ppm", true},  // '*' backtracks to the last ".ppm"
        {"screen_1920x1080*.ppm", "screen_1280x720_0.ppm", false},
        {"screen_1920x1080*.ppm", "Screen_1920x1080_0.ppm", false},  // case matters
        {"screen_1920x1080*.ppm", "screen_1920x1080_0.PPM", false},
        {"[x]", "[x]", true},
        {"[x]", "x", false},
        {"?", "?", true},
        {"?", "a", false},
        {"a?c", "abc", false},
        {"*", "", true},
        {"*", ".hidden", true},
        {"", "", true},
        {"", "a", false},
        {"a", "", false},
        {"**", "anything", true},
        {"a*b*c", "a-b-b-c", true},
        {"a*b*c", "a-c-b", false},
        {"*.ppm", "ppm", false},
        {"\\*", "\\x", true},  // backslash escapes nothing: it is literal, the star still matches
        {"\\*", "*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchGlob(c.pattern, c.name), c.match) << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";

    // Many stars against a long non-match must not take exponential time.
    EXPECT_FALSE(MatchGlob("*a*a*a*a*a*a*a*a*a*a*b", std::string(5000, 'a')));
}

TEST(IoFiles, ListFilesGivesSortedMatchingRegularFilesOnly) {
    TempFolder temp;
    for (const char* name : {"screen_1920x1080_2.ppm", "screen_1920x1080_10.ppm", "screen_1920x1080_0.ppm",
                             "screen_1920x1080_0.ppm.bak", "other.ppm"})
        WriteText(temp / name, "x");
    std::filesystem::create_directory(temp / "screen_1920x1080_9.ppm");  // a folder with a matching name
    // The name inside the subfolder matches the pattern too, so it would turn up if the listing
    // descended into folders.
    WriteText(temp / "screen_1920x1080_9.ppm/screen_1920x1080_5.ppm", "inside a subfolder");
    // A link is judged by what it points to: this one reaches a regular file and is listed under
    // its own name, while the dangling one below reaches nothing and is left out.
    std::filesystem::create_symlink(temp / "other.ppm", temp / "screen_1920x1080_link.ppm");
    std::filesystem::create_symlink(temp / "gone", temp / "screen_1920x1080_dangling.ppm");

    std::string error;
    // The order is by characters, not by number: "_10" comes before "_2" because '1' sorts before
    // '2'.
    EXPECT_EQ(ListFiles(temp.Path(), "screen_1920x1080*.ppm", &error),
              (Names{"screen_1920x1080_0.ppm", "screen_1920x1080_10.ppm", "screen_1920x1080_2.ppm",
                     "screen_1920x1080_link.ppm"}));
    EXPECT_EQ(error, "");
    // Called without an error pointer, which is optional.
    EXPECT_EQ(ListFiles(temp.Path(), "nothing*"), Names{});
}

TEST(IoFiles, ListFilesOfMissingFolderIsEmptyAndOfAFileIsAnError) {
    TempFolder temp;
    std::string error;
    EXPECT_EQ(ListFiles(temp / "missing", "*", &error), Names{});
    EXPECT_EQ(error, "");
    WriteText(temp / "plain", "x");
    // The result is the same empty list as for the missing folder; only the error text tells the
    // two cases apart.
    EXPECT_EQ(ListFiles(temp / "plain", "*", &error), Names{});
    EXPECT_NE(error.find(temp / "plain"), std::string::npos) << error;
}

TEST(IoFiles, CreateFoldersMakesParentsAcceptsExistingAndRefusesAFile) {
    TempFolder temp;
    std::string error;
    EXPECT_TRUE(CreateFolders(temp / "a/b/c", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/c"));
    // This folder already exists as a parent made by the first call, and that counts as success.
    EXPECT_TRUE(CreateFolders(temp / "a/b", &error)) << error;
    WriteText(temp / "file", "x");
    EXPECT_FALSE(CreateFolders(temp / "file", &error));
    EXPECT_NE(error.find(temp / "file"), std::string::npos) << error;
    // Here the regular file stands in the place of a parent, not of the last folder.
    EXPECT_FALSE(CreateFolders(temp / "file/sub", &error));
}

TEST(IoFiles, CreateFileExclusiveNeverReusesAName) {
    TempFolder temp;
    std::string path = temp / "screen_0.ppm";
    std::string error;
    // The descriptor belongs to the caller, who writes through it and has to close it with
    // CloseFile.
    int fd = CreateFileExclusive(path, &error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_TRUE(WriteAll(fd, "first", 5, &error)) << error;
    EXPECT_TRUE(CloseFile(fd, &error)) << error;

    // The file now exists, so the same path is refused with -1, and the content written before
    // must survive the attempt.
    EXPECT_EQ(CreateFileExclusive(path, &error), -1);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(ReadText(path), "first");

    // Not through a dangling symlink either: that would create a file somewhere else.
    std::filesystem::create_symlink(temp / "target", temp / "link.ppm");
    EXPECT_EQ(CreateFileExclusive(temp / "link.ppm", &error), -1);
    EXPECT_FALSE(std::filesystem::exists(temp / "target"));

    EXPECT_EQ(CreateFileExclusive(temp / "no-folder/x.ppm", &error), -1);
    EXPECT_NE(error.find("no-folder"), std::string::npos) << error;
}

// Does nothing; installed without SA_RESTART, its only effect is to cut blocked writes short.
void IgnoreSignal(int) {}

TEST(IoFiles, WriteAllFinishesThroughShortWritesSignalsAndFullPipes) {
    constexpr size_t kSize = 4 << 20;  // many times a pipe's capacity
    std::string data(kSize, '\0');
    // Byte i is the low eight bits of i * 7919 / 8, giving 0, 221, 187 for i = 0, 1, 2. With
    // changing bytes, resuming one byte off after a short write shows up in the comparison; a
    // constant fill would hide it.
    for (size_t i = 0; i < kSize; ++i) data[i] = static_cast<char>((i * 7919) >> 3);

    struct sigaction action = {}, previous = {};
    action.sa_handler = IgnoreSignal;  // no SA_RESTART: blocked writes return early
    // The handler has to be in place before the first pthread_kill, because the default action of
    // SIGUSR1 ends the process.
    sigaction(SIGUSR1, &action, &previous);

    for (bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking pipe" : "blocking pipe, interrupted");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Only the write end becomes non-blocking, with its other flags kept. A full pipe then
        // makes write fail with EAGAIN instead of waiting, and WriteAll has to carry on from
        // there.
        if (nonBlocking) ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);

        std::string received;
        // The loop ends when read returns 0, which happens only after the write end is closed and
        // the pipe is drained.
        std::thread reader([&] {
            char buffer[1000];  // small, slow reads keep the pipe full
            for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) break;
                received.append(buffer, static_cast<size_t>(n));
            }
        });
        std::atomic<bool> done{false};
        bool ok = false;
        std::string error;
        std::thread writer([&] {
            ok = WriteAll(fds[1], data.data(), data.size(), &error);
            // Set last, so the signal loop keeps interrupting for as long as WriteAll runs. The
            // plain variables ok and error are read only after the join.
            done = true;
        });
        pthread_t writerHandle = writer.native_handle();
        while (!done) {
            pthread_kill(writerHandle, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // The order matters. The writer must finish before its descriptor is closed, and the close
        // is what gives the reader its end of file; joining the reader first would wait forever.
        writer.join();
        ::close(fds[1]);
        reader.join();
        ::close(fds[0]);
        EXPECT_TRUE(ok) << error;
        // Compared inside EXPECT_TRUE so that a failure prints two sizes rather than megabytes of
        // data.
        EXPECT_TRUE(received == data) << "received " << received.size() << " of " << data.size() << " bytes";
    }
    sigaction(SIGUSR1, &previous, nullptr);
}

TEST(IoFiles, WriteAllReportsAClosedReader) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process. With
    // the signal ignored, write fails with EPIPE and WriteAll can report it.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    std::string error;
    EXPECT_FALSE(WriteAll(fds[1], "x", 1, &error));
    EXPECT_NE(error, "");
    sigaction(SIGPIPE, &previous, nullptr);
    ::close(fds[1]);
}

TEST(IoFiles, ReadFileTellsMissingFromOtherFailures) {
    TempFolder temp;
    // The explicit length 8 keeps the embedded NUL; without it the string would stop after "with".
    // The file is 200008 bytes in all.
    std::string text = std::string("with\0nul", 8) + std::string(200000, 'z');
    WriteText(temp / "data", text);
    std::string out, error;
    // Starts as true so that the check after the successful read proves the call cleared it.
    bool missing = true;
    EXPECT_TRUE(ReadFile(temp / "data", &out, &error, &missing)) << error;
    EXPECT_FALSE(missing);
    EXPECT_TRUE(out == text);

    EXPECT_FALSE(ReadFile(temp / "nope", &out, &error, &missing));
    EXPECT_TRUE(missing);
    EXPECT_NE(error.find(temp / "nope"), std::string::npos) << error;

    // The path exists but cannot be read as a file, so missing must go back to false after the
    // call above set it.
    EXPECT_FALSE(ReadFile(temp.Path(), &out, &error, &missing));  // a folder
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST(IoFiles, WriteFileAtomicReplacesWholeAndLeavesNoTempFile) {
    TempFolder temp;
    std::string path = temp / "save.txt";
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, "old", &error)) << error;
    ASSERT_TRUE(WriteFileAtomic(path, "new content", &error)) << error;
    EXPECT_EQ(ReadText(path), "new content");
    // The star also matches names starting with a dot, so a temporary file left behind would
    // appear in this list.
    EXPECT_EQ(ListFiles(temp.Path(), "*"), Names{"save.txt"});

    EXPECT_FALSE(WriteFileAtomic(temp / "missing/save.txt", "x", &error));
    EXPECT_NE(error.find(temp / "missing/save.txt"), std::string::npos) << error;

    // Replacing a folder fails, and takes no temp file with it.
    std::filesystem::create_directory(temp / "folder");
    EXPECT_FALSE(WriteFileAtomic(temp / "folder", "x", &error));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "folder"));
    // ListFiles skips folders, so "folder" is absent and any second name would be a leftover.
    EXPECT_EQ(ListFiles(temp.Path(), "*"), Names{"save.txt"});
}

TEST(IoFiles, WriteFileAtomicReadersNeverSeeAPartialFile) {
    TempFolder temp;
    std::string path = temp / "big.txt";
    // The two contents differ in both letter and length, so a truncated or mixed file equals
    // neither.
    const std::string a(300000, 'a'), b(100000, 'b');
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, a, &error)) << error;

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, bad{0};
    std::thread reader([&] {
        std::string out, readError;
        while (!stop) {
            // A failed read counts as bad too: the path must name a complete file at every moment,
            // even during a replacement.
            if (!ReadFile(path, &out, &readError) || (out != a && out != b)) ++bad;
            ++reads;
        }
    });
    // Even rounds write b and odd rounds write a. As a is on disk at the start, each round really
    // changes the content.
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(WriteFileAtomic(path, i % 2 ? a : b, &error)) << error;
    while (reads < 20) std::this_thread::yield();
    // Reached only after at least 20 reads, so the test cannot pass with a reader that never ran.
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
}

// Only our own temporary files, of writers that are gone, are ever removed at start.
TEST(IoFiles, StaleTempFilesOfOursAreRemovedAndNothingElse) {
    TempFolder temp;
    const std::string live = std::to_string(::getpid());
    pid_t gone = ::fork();  // a process id that is certainly free once reaped
    // _exit skips the exit handlers and the flushing of stdio buffers that the child inherited
    // from the test process.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    struct Case {
        std::string name;
        bool removed;
    };
    // A removable name is a dot, the base name, ".tmp-", the process id, a decimal number and
    // eight lower-case hex digits, with nothing after them. Each kept row breaks one part of that
    // or belongs to a live process.
    const Case cases[] = {
        {".prefs.txt.tmp-" + dead + "-0-0badf00d", true},
        {".prefs.txt.tmp-" + dead + "-17-ffffffff", true},
        {".prefs.txt.tmp-" + live + "-0-0badf00d", false},   // a writer still running
        {".prefs.txt.tmp-" + dead + "-0-0BADF00D", false},   // not the shape we write
        {".prefs.txt.tmp-" + dead + "-0-0badf00", false},
        {".prefs.txt.tmp-" + dead + "-x-0badf00d", false},
        {".prefs.txt.tmp-" + dead + "-0-0badf00d.bak", false},
        {".prefs.txt.tmp-notes", false},
        {".other.txt.tmp-" + dead + "-0-0badf00d", false},    // another base name
        {"prefs.txt.tmp-" + dead + "-0-0badf00d", false},     // not hidden
        {"prefs.txt", false},
    };
    for (const Case& c : cases) WriteText(temp / c.name, "x");
    EXPECT_EQ(RemoveStaleTempFiles(temp.Path(), "prefs.txt"), 2);
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(temp / c.name), !c.removed) << c.name;
    // Ties the two sides together: a name made by TempNameFor has to be recognised by IsTempName,
    // or stale files would never be cleaned up. The second argument is a pattern for the base
    // name.
    EXPECT_TRUE(IsTempName(std::filesystem::path(TempNameFor(temp / "screen_1x1_0.ppm")).filename().string(),
                           "screen_*"));
}

TEST(IoFiles, MoveAsideNoReplaceTakesTheFirstFreeName) {
    TempFolder temp;
    WriteText(temp / "prefs.txt.old", "first");
    WriteText(temp / "prefs.txt.old-1", "second");
    WriteText(temp / "prefs.txt", "third");
    std::string movedTo, error;
    // The wanted name and its "-1" variant are both taken, so the search goes on to "-2" and
    // leaves the earlier files alone.
    ASSERT_TRUE(MoveAsideNoReplace(temp / "prefs.txt", temp / "prefs.txt.old", &movedTo, &error)) << error;
    EXPECT_EQ(movedTo, temp / "prefs.txt.old-2");
    EXPECT_EQ(ReadText(temp / "prefs.txt.old"), "first");
    EXPECT_EQ(ReadText(temp / "prefs.txt.old-1"), "second");
    EXPECT_EQ(ReadText(temp / "prefs.txt.old-2"), "third");
    EXPECT_FALSE(std::filesystem::exists(temp / "prefs.txt"));

    // The first move took the source away, so this call fails and names the source.
    EXPECT_FALSE(MoveAsideNoReplace(temp / "prefs.txt", temp / "x", &movedTo, &error));
    EXPECT_NE(error.find(temp / "prefs.txt"), std::string::npos) << error;
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before Set runs, since setenv may invalidate the pointer from
        // getenv. If the variable was unset, old_ stays empty.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // An empty old_ unsets the variable again, which is not the same as setting it to "".
    ~ScopedEnv() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) ::setenv(name_, value->c_str(), 1);
        else ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The order is the override, HOLLOW_HOUSE_DATA, XDG_DATA_HOME, then HOME, with "." standing in
// when HOME is unset. The first two are used as the folder itself, less a trailing slash, while
// the others get a subfolder appended. A relative path is accepted from HOLLOW_HOUSE_DATA but
// skipped in XDG_DATA_HOME.
TEST(IoFiles, DataFolderPrecedence) {
    using Opt = std::optional<std::string>;
    struct Case {
        // nullopt means the variable is unset and "" means set but empty; the rows cover both.
        Opt override, own, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/flag/dir", "/env/dir", "/xdg", "/home/u", "/flag/dir"},
        {"/flag/dir/", std::nullopt, std::nullopt, "/home/u", "/flag/dir"},
        {std::nullopt, "/env/dir", "/xdg", "/home/u", "/env/dir"},
        {std::nullopt, "relative/dir", "/xdg", "/home/u", "relative/dir"},
        {std::nullopt, "", "/xdg", "/home/u", "/xdg/hollow-house"},  // empty counts as unset
        {std::nullopt, std::nullopt, "/xdg/", "/home/u", "/xdg/hollow-house"},
        {std::nullopt, std::nullopt, "relative-xdg", "/home/u", "/home/u/.local/share/hollow-house"},
        {std::nullopt, std::nullopt, "", "/home/u", "/home/u/.local/share/hollow-house"},
        {std::nullopt, std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/hollow-house"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "./.local/share/hollow-house"},
    };
    for (const Case& c : cases) {
        ScopedEnv own("HOLLOW_HOUSE_DATA", c.own), xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        // Called for every row, because "" also clears the override left by the row before.
        SetDataFolderOverride(c.override.value_or(""));
        EXPECT_EQ(DataFolder(), c.expected) << "override " << c.override.value_or("(none)") << ", own "
                                            << c.own.value_or("(unset)") << ", xdg " << c.xdg.value_or("(unset)")
                                            << ", home " << c.home.value_or("(unset)");
    }
    // The override outlives the loop, unlike the scoped variables, so it is cleared by hand.
    SetDataFolderOverride("");
}

TEST(IoFiles, PathHelpers) {
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    // An empty folder adds no slash, otherwise the relative "b" would become "/b" at the root.
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(ParentFolder("/a/b/prefs.txt"), "/a/b");
    // The slash is kept when the parent is the root, and a bare name below gives "." so that the
    // result is always a usable folder.
    EXPECT_EQ(ParentFolder("/prefs.txt"), "/");
    EXPECT_EQ(ParentFolder("prefs.txt"), ".");
}

}  // namespace
}  // namespace hh
