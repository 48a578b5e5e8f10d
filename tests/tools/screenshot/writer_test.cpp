/*
 * Runs ScreenshotWriter against a fresh temporary folder and checks what ends up on disk, in the
 * result callback and in the log. A test builds jobs from generated bottom-up pictures, hands them
 * to Submit, then waits through WaitIdle or by letting the writer go out of scope, because with
 * worker threads the file, the callback and the log line come later than Submit. After that it
 * reads the files back and compares bytes or decoded pixels. The log sink and the captured results
 * are shared with worker threads, so they must outlive the writer. The remaining tests cover the
 * buffer pool and the copy routine that can fill its buffers.
 */
#include "tools/screenshot/writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "tests/tools/screenshot/test_images.h"
#include "tools/screenshot/encoders.h"

namespace hh::shot {
namespace {

namespace fs = std::filesystem;

struct LogLine {
    bool warning;
    std::string text;
};

// Collects the writer's log lines; the writer calls it from worker threads.
class LogSink {
public:
    // The returned function keeps a pointer to this sink, so the sink has to outlive the writer
    // that calls it. The fixture's log_ does, because a writer local to a test body is destroyed
    // before the fixture is.
    ScreenshotWriter::LogFn Fn() {
        return [this](bool warning, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back({warning, line});
        };
    }
    // Returns a copy made under the lock, so a caller can walk the lines while workers may still
    // be adding more.
    std::vector<LogLine> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<LogLine> lines_;
};

// A file that is missing or cannot be opened reads as an empty string, so callers notice it
// through their size or content checks and not through an error here.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // finished name is read back from that same string.
        std::string pattern = (fs::temp_directory_path() / "hh_shots_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Builds a job whose block goes to disk in the order it is stored, because rowBytes is left
    // unset; a test that wants the top row first sets it. Passing {} as the file leaves the name
    // empty, for callers that set nameFor instead.
    Job PpmJob(const fs::path& file, int w = 8, int h = 4) {
        Job job;
        job.filename = file.string();
        job.data = testing::MakeTestImage(w, h);
        job.header = PpmHeader(w, h);
        return job;
    }
    // The folder is copied into the function, but ext is kept as a bare pointer, so pass a string
    // literal or something else that outlives the job.
    std::function<std::string(int)> Numbered(const char* ext) {
        return [dir = dir_, ext](int n) { return (dir / ("shot_" + std::to_string(n) + ext)).string(); };
    }
    // Counts every entry directly in the folder, names starting with a dot included, so a
    // temporary file left behind by the writer would break the expected count.
    size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
    LogSink log_;
};

TEST_F(WriterTest, WritesA1080pPpmAndLogsItsDataSize) {
    const int w = 1920, h = 1080;
    Job job = PpmJob(dir_ / "capture.ppm", w, h);
    // Submit takes the job by move, so the pixels needed for the comparison are copied first.
    const std::vector<uint8_t> data = job.data;
    WriteResult result;
    job.onDone = [&](const WriteResult& r) { result = r; };
    {
        // The inner scope matters: the writer's destructor finishes the pending job, so result and
        // the file can be read below without a lock or a WaitIdle.
        ScreenshotWriter writer({.log = log_.Fn()});
        writer.Submit(std::move(job));
    }
    const std::string file = ReadFile(dir_ / "capture.ppm");
    // The header is 3 + 10 + 4 = 17 bytes and the pixels are 1920 * 1080 * 3 = 6220800. The result
    // and the log line report only the pixel bytes.
    ASSERT_EQ(file.size(), 17u + 6220800u);
    EXPECT_EQ(file.substr(0, 17), "P6\n1920 1080\n255\n");
    EXPECT_EQ(std::memcmp(file.data() + 17, data.data(), data.size()), 0);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.bytes, 6220800u);
    const auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].warning);
    EXPECT_EQ(lines[0].text, "Wrote screenshot " + (dir_ / "capture.ppm").string() + " of size 6220800");
}

// Without worker threads (the browser build has none) Submit writes the job itself: the file,
// the result and the log line are all there when it returns, and numbering still steps past a
// taken name.
TEST_F(WriterTest, WithoutWorkersSubmitWritesBeforeItReturns) {
    WriteFile(dir_ / "shot_1.png", "taken");
    ScreenshotWriter writer({.workers = 0, .log = log_.Fn()});
    const std::vector<uint8_t> rgb = testing::MakeTestImage(16, 8, 3);
    WriteResult result;
    Job job;
    job.nameFor = Numbered(".png");
    job.data = rgb;
    job.encode = Job::Png;
    job.width = 16;
    job.height = 8;
    job.onDone = [&](const WriteResult& r) { result = r; };
    writer.Submit(std::move(job));

    EXPECT_TRUE(result.ok) << result.error;
    // Number 1 is taken, so 2 is expected. The job leaves firstNumber at its default, and the test
    // leans on that too: a start at 0 would find shot_0.png free.
    EXPECT_EQ(result.number, 2);
    EXPECT_EQ(ReadFile(dir_ / "shot_1.png"), "taken");
    const std::string png = ReadFile(dir_ / "shot_2.png");
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with a non-text byte followed by these three letters, hence the offset of
    // 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Wrote screenshot " + (dir_ / "shot_2.png").string() + " of size " + std::to_string(result.bytes));
    const ScreenshotWriter::Stats stats = writer.GetStats();
    EXPECT_EQ(stats.written, 1u);
    EXPECT_EQ(stats.peakInFlight, 1);
}

// Rows flipped straight from the block, over more rows than one system call takes, match the
// encoder's PPM byte for byte.
TEST_F(WriterTest, RowsAreWrittenTopRowFirstWhenAsked) {
    struct Size {
        int w, h;
    };
    // The sizes give 1080 rows of 5760 bytes, 3000 rows of only 21 bytes, and a single row of 3
    // bytes.
    for (Size size : {Size{1920, 1080}, Size{7, 3000}, Size{1, 1}}) {
        Job job = PpmJob(dir_ / "rows.ppm", size.w, size.h);
        // Setting rowBytes is what asks for the flip; the writer needs the row length to step
        // through the block from its last row to its first.
        job.rowBytes = static_cast<size_t>(size.w) * 3;
        std::vector<uint8_t> expected;
        // The expected bytes have to be made before Submit, which moves the block out of the job.
        ASSERT_TRUE(EncodePpm(size.w, size.h, job.data, expected));
        {
            ScreenshotWriter writer({.log = log_.Fn()});
            writer.Submit(std::move(job));
        }
        const std::string file = ReadFile(dir_ / "rows.ppm");
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of binary data.
        EXPECT_TRUE(file == std::string(expected.begin(), expected.end())) << size.w << "x" << size.h;
        // The next size reuses this name, and a fixed name that already exists is refused.
        fs::remove(dir_ / "rows.ppm");
    }
}

TEST_F(WriterTest, EncodesPngAndJpegOnTheWorker) {
    const int w = 120, h = 70;
    const std::vector<uint8_t> rgb = testing::MakeTestImage(w, h, 9);
    ScreenshotWriter writer({.workers = 2, .log = log_.Fn()});
    for (Job::Encode encode : {Job::Png, Job::Jpeg}) {
        Job job;
        job.filename = (dir_ / (encode == Job::Png ? "a.png" : "a.jpg")).string();
        job.data = rgb;
        job.encode = encode;
        job.width = w;
        job.height = h;
        writer.Submit(std::move(job));
    }
    // The writer is still alive here, so this wait is what makes both files and both log lines
    // complete before they are read.
    writer.WaitIdle();

    const std::string png = ReadFile(dir_ / "a.png");
    png_image image{};
    // libpng's simplified reader wants the struct zeroed and the version set before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    // The format is chosen between the two read calls, and PNG_IMAGE_SIZE depends on it, so the
    // buffer must be sized after this line: 120 * 70 * 3 = 25200 bytes here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) << image.message;
    // The block starts with the bottom row while a decoded PNG starts with the top one, so the
    // source is flipped before comparing.
    EXPECT_TRUE(decoded == testing::FlipRows(rgb, w, h));

    const std::string jpg = ReadFile(dir_ / "a.jpg");
    ASSERT_GT(jpg.size(), 100u);
    // JPEG loses detail, so only its two start bytes are checked. The casts are needed because
    // char may be signed, and 0xFF would then compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(jpg[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(jpg[1]), 0xD8);

    // The logged size is the encoded length, which is the whole file (no header for these).
    std::set<std::string> lines;
    // Two workers can finish in either order, so the lines are looked up in a set and not by
    // position.
    for (const LogLine& l : log_.Lines()) {
        EXPECT_FALSE(l.warning) << l.text;
        lines.insert(l.text);
    }
    EXPECT_TRUE(lines.count("Wrote screenshot " + (dir_ / "a.png").string() + " of size " + std::to_string(png.size())));
    EXPECT_TRUE(lines.count("Wrote screenshot " + (dir_ / "a.jpg").string() + " of size " + std::to_string(jpg.size())));
}

// What the game hands over: the read-back's RGBX block. Every format comes out as if the block
// had been RGB (the fourth bytes dropped on the worker), with the RGB size in the log line; a
// block of the wrong size fails with a warning and leaves no file.
TEST_F(WriterTest, RgbxBlocksAreWrittenAsTheirRgbInEveryFormat) {
    const int w = 203, h = 150;  // odd width, more rows than one conversion band
    const std::vector<uint8_t> rgb = testing::MakeTestImage(w, h, 21);
    const size_t rgbBytes = rgb.size();
    struct Case {
        const char* file;
        Job::Encode encode;
        bool ppm;
    };
    const Case cases[] = {{"a.ppm", Job::None, true}, {"a.raw", Job::None, false}, {"a.png", Job::Png, false},
                          {"a.jpg", Job::Jpeg, false}};
    std::map<std::string, WriteResult> results;
    std::mutex resultsMutex;
    {
        ScreenshotWriter writer({.workers = 2, .log = log_.Fn()});
        for (const Case& c : cases) {
            for (bool wrongSize : {false, true}) {
                Job job;
                job.filename = (dir_ / (std::string(wrongSize ? "bad_" : "") + c.file)).string();
                job.data = testing::ToRgbx(rgb);
                // Cuts the block from 203 * 150 * 4 = 121800 bytes to 91350, which would be right
                // for RGB but not for the RGBX the job declares.
                if (wrongSize) job.data.resize(rgbBytes);
                job.pixels = Pixels::Rgbx;
                job.encode = c.encode;
                job.width = w;
                job.height = h;
                // Only the PPM case gets a header and a row length. The raw case shares its encode
                // value but sets neither, so it comes out bare and unflipped.
                if (c.ppm) {
                    job.header = PpmHeader(w, h);
                    job.rowBytes = static_cast<size_t>(w) * 3;
                }
                job.onDone = [&](const WriteResult& r) {
                    // Two workers may report at the same moment. The checks after the scope need
                    // no lock, since the writer and its threads are gone by then.
                    std::lock_guard lock(resultsMutex);
                    results[fs::path(r.filename).filename().string()] = r;
                };
                writer.Submit(std::move(job));
            }
        }
    }
    std::vector<uint8_t> ppm, jpg;
    ASSERT_TRUE(EncodePpm(w, h, rgb, ppm));
    // The job leaves jpegQuality unset, so this 75 has to equal the job's default for the files to
    // match byte for byte.
    ASSERT_TRUE(EncodeJpeg(w, h, rgb, 75, jpg));
    EXPECT_TRUE(ReadFile(dir_ / "a.ppm") == std::string(ppm.begin(), ppm.end()));
    EXPECT_TRUE(ReadFile(dir_ / "a.raw") == std::string(rgb.begin(), rgb.end())) << "raw stays bottom row first";
    EXPECT_TRUE(ReadFile(dir_ / "a.jpg") == std::string(jpg.begin(), jpg.end()));
    const std::string png = ReadFile(dir_ / "a.png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) << image.message;
    EXPECT_TRUE(decoded == testing::FlipRows(rgb, w, h));

    EXPECT_EQ(results["a.ppm"].bytes, rgbBytes);
    EXPECT_EQ(results["a.raw"].bytes, rgbBytes);
    for (const Case& c : cases) {
        const std::string bad = std::string("bad_") + c.file;
        EXPECT_FALSE(results[bad].ok) << bad;
        EXPECT_FALSE(results[bad].error.empty()) << bad;
        EXPECT_FALSE(fs::exists(dir_ / bad)) << bad;
    }
    // Four good files and nothing else: the failed jobs must not leave temporary files either.
    EXPECT_EQ(FileCount(), 4u);
}

// More PNG jobs than workers, all at once: jobs in flight together are encoded the fast way, and
// every file still decodes to its own pixels.
TEST_F(WriterTest, PngsQueuedBehindOthersStillDecodeToTheirPixels) {
    const int w = 300, h = 170;
    std::vector<std::vector<uint8_t>> pictures;
    {
        // Six slots for six jobs let the loop run without blocking, so pictures pile up behind the
        // single worker.
        ScreenshotWriter writer({.workers = 1, .maxInFlight = 6, .log = log_.Fn()});
        for (int i = 0; i < 6; ++i) {
            // Seeds 40 to 45 give each picture its own noise, so two files with swapped contents
            // would fail the comparison.
            pictures.push_back(testing::MakeTestImage(w, h, 40 + i));
            Job job;
            job.nameFor = Numbered(".png");
            // Each job starts at its own free number, which ties shot_i.png to pictures[i]
            // whatever else is in flight.
            job.firstNumber = i;
            job.data = testing::ToRgbx(pictures.back());
            job.pixels = Pixels::Rgbx;
            job.encode = Job::Png;
            job.width = w;
            job.height = h;
            writer.Submit(std::move(job));
        }
    }
    for (int i = 0; i < 6; ++i) {
        const std::string png = ReadFile(dir_ / ("shot_" + std::to_string(i) + ".png"));
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << i << ": " << image.message;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) << image.message;
        EXPECT_TRUE(decoded == testing::FlipRows(pictures[i], w, h)) << "picture " << i;
    }
}

TEST_F(WriterTest, NeverOverwritesAndMovesToTheNextFreeNumber) {
    WriteFile(dir_ / "shot_1.ppm", "keep one");
    WriteFile(dir_ / "shot_2.ppm", "keep two");
    WriteResult result;
    {
        ScreenshotWriter writer({.log = log_.Fn()});
        Job job = PpmJob({});
        job.nameFor = Numbered(".ppm");
        job.firstNumber = 1;
        job.onDone = [&](const WriteResult& r) { result = r; };
        writer.Submit(std::move(job));

        // A fixed name that exists is refused, not replaced.
        Job fixed = PpmJob(dir_ / "shot_1.ppm");
        writer.Submit(std::move(fixed));
    }
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.number, 3);
    EXPECT_EQ(result.filename, (dir_ / "shot_3.ppm").string());
    EXPECT_EQ(ReadFile(dir_ / "shot_1.ppm"), "keep one");
    EXPECT_EQ(ReadFile(dir_ / "shot_2.ppm"), "keep two");
    EXPECT_EQ(ReadFile(dir_ / "shot_3.ppm").substr(0, 7), "P6\n8 4\n");
    int warnings = 0;
    // Stepping past the taken numbers 1 and 2 must stay silent; the one warning allowed is for the
    // refused fixed name.
    for (const LogLine& l : log_.Lines()) {
        if (!l.warning) continue;
        ++warnings;
        EXPECT_NE(l.text.find((dir_ / "shot_1.ppm").string()), std::string::npos) << l.text;
        EXPECT_NE(l.text.find("exists"), std::string::npos) << l.text;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(WriterTest, ConcurrentJobsStartingAtTheSameNumberGetDistinctFiles) {
    std::mutex m;
    std::set<int> numbers;
    {
        // All 12 jobs fit in the 16 slots, so four workers compete for the same low numbers.
        ScreenshotWriter writer({.workers = 4, .maxInFlight = 16, .log = log_.Fn()});
        for (int i = 0; i < 12; ++i) {
            Job job = PpmJob({});
            job.nameFor = Numbered(".ppm");
            job.firstNumber = 1;
            job.onDone = [&](const WriteResult& r) {
                std::lock_guard lock(m);
                EXPECT_TRUE(r.ok) << r.error;
                numbers.insert(r.number);
            };
            writer.Submit(std::move(job));
        }
    }
    // Twelve distinct numbers with lowest 1 and highest 12 can only be 1 to 12 without a gap.
    EXPECT_EQ(numbers.size(), 12u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 12);
    EXPECT_EQ(FileCount(), 12u);
}

TEST_F(WriterTest, FailuresWarnOnceNamingFileAndReasonAndLeaveNoFile) {
    WriteFile(dir_ / "plain_file", "x");
    struct Case {
        const char* name;
        Job job;
        std::string reason;  // expected in the warning; empty = any
    };
    Job badPng;
    badPng.filename = (dir_ / "bad.png").string();
    // A 10 x 10 RGB picture needs 300 bytes, so 100 cannot match.
    badPng.data.assign(100, 1);
    badPng.encode = Job::Png;
    badPng.width = 10;
    badPng.height = 10;
    Job badQuality = PpmJob(dir_ / "bad.jpg");
    // PpmJob added a PPM header, which a JPEG must not carry. Width and height repeat PpmJob's
    // default 8 x 4, so the block is right and quality 0 is the only thing wrong.
    badQuality.header.clear();
    badQuality.encode = Job::Jpeg;
    badQuality.width = 8;
    badQuality.height = 4;
    badQuality.jpegQuality = 0;
    Case cases[] = {
        {"missing folder", PpmJob(dir_ / "no_such_folder" / "a.ppm"), "No such file or directory"},
        {"folder is a file", PpmJob(dir_ / "plain_file" / "a.ppm"), "Not a directory"},
        {"folder nobody may write to", PpmJob("/sys/hh_screenshot_test.ppm"), ""},
        {"numbered into a missing folder", PpmJob({}), "No such file or directory"},
        {"block does not match its size", std::move(badPng), "does not match"},
        {"jpeg quality", std::move(badQuality), "quality"},
        {"empty name", PpmJob({}), "empty"},
    };
    // This case is picked by its position in the array, so adding or moving a case above it means
    // changing the index.
    cases[3].job.filename.clear();
    cases[3].job.nameFor = [dir = dir_](int n) { return (dir / "gone" / ("s" + std::to_string(n))).string(); };

    for (Case& c : cases) {
        // A fresh sink for each case lets the check below demand exactly one line.
        LogSink sink;
        WriteResult result;
        c.job.onDone = [&](const WriteResult& r) { result = r; };
        // Worked out before the job is moved away. For a numbered job the warning is expected to
        // name the first number tried.
        const std::string file = c.job.nameFor ? c.job.nameFor(c.job.firstNumber) : c.job.filename;
        {
            ScreenshotWriter writer({.log = sink.Fn()});
            writer.Submit(std::move(c.job));
        }
        EXPECT_FALSE(result.ok) << c.name;
        const auto lines = sink.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_TRUE(lines[0].warning) << c.name;
        EXPECT_NE(lines[0].text.find("Could not write screenshot " + file + ": "), std::string::npos)
            << c.name << ": " << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << c.name << ": " << lines[0].text;
        if (!file.empty()) {
            EXPECT_FALSE(fs::exists(file)) << c.name;
        }
    }
    EXPECT_EQ(FileCount(), 1u) << "only plain_file";
}

TEST_F(WriterTest, WriteErrorMidFileRemovesThePartialFile) {
    // A file size limit makes the kernel cut the write short and then refuse it (EFBIG), the
    // same path a full disk takes. The limit's signal would end the process; ignore it here.
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, which a process may raise again up to the unchanged hard
    // limit. It applies to the whole process, not just to this writer.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    WriteResult result;
    {
        ScreenshotWriter writer({.log = log_.Fn()});
        Job job = PpmJob(dir_ / "big.ppm", 200, 100);  // 60 kB of data
        job.onDone = [&](const WriteResult& r) { result = r; };
        writer.Submit(std::move(job));
    }
    // Restored only after the scope above has ended, because the worker must do its writing under
    // the limit, and before the checks, so that a failed ASSERT cannot leave the limit in place
    // for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(dir_ / "big.ppm"));
    const auto lines = log_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].warning);
    EXPECT_NE(lines[0].text.find((dir_ / "big.ppm").string() + ": File too large"), std::string::npos) << lines[0].text;
}

TEST_F(WriterTest, FullQueueBlocksSubmitInsteadOfDropping) {
    // One worker held on its first job: with room for two jobs, the third Submit must wait.
    std::mutex gateMutex;
    std::condition_variable gateCv;
    bool open = false;
    std::atomic<bool> thirdReturned{false};
    // Declared after the mutex, condition variable and flag, so it is destroyed before them; the
    // first job's callback uses all three on the worker thread.
    ScreenshotWriter writer({.workers = 1, .maxInFlight = 2, .log = log_.Fn()});
    Job first = PpmJob(dir_ / "1.ppm");
    // A job holds its slot until its callback returns, so blocking here keeps job 1 in flight. Job
    // 2 fills the second slot, and job 3 finds none.
    first.onDone = [&](const WriteResult&) {
        std::unique_lock lock(gateMutex);
        gateCv.wait(lock, [&] { return open; });
    };
    writer.Submit(std::move(first));
    writer.Submit(PpmJob(dir_ / "2.ppm"));
    std::thread submitter([&] {
        writer.Submit(PpmJob(dir_ / "3.ppm"));
        thirdReturned = true;
    });
    // Gives the other thread time to reach the full queue. The wait measured at the end must
    // exceed only 50 ms, which leaves room for a thread that starts late.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(thirdReturned) << "Submit returned although the queue was full";
    {
        std::lock_guard lock(gateMutex);
        open = true;
    }
    gateCv.notify_all();
    submitter.join();
    // Joining the submitter only shows that the third job was accepted; its file may still be
    // unwritten.
    writer.WaitIdle();
    EXPECT_TRUE(thirdReturned);
    EXPECT_EQ(FileCount(), 3u);
    EXPECT_GT(writer.GetStats().longestSubmitWaitNs, 50'000'000);
}

TEST_F(WriterTest, FiftyJobsThroughACapOfFourAreAllWritten) {
    ScreenshotWriter writer({.workers = 2, .maxInFlight = 4, .log = log_.Fn()});
    for (int i = 0; i < 50; ++i) {
        Job job = PpmJob({}, 64, 48);
        // Swaps the generated picture for a pool buffer of the same 9216 bytes. The contents do
        // not matter, since only counts and file sizes are checked.
        job.data = writer.TakeBuffer(64 * 48 * 3);
        job.nameFor = Numbered(".ppm");
        job.firstNumber = i + 1;
        writer.Submit(std::move(job));
    }
    writer.WaitIdle();
    const ScreenshotWriter::Stats stats = writer.GetStats();
    EXPECT_EQ(stats.submitted, 50u);
    EXPECT_EQ(stats.written, 50u);
    EXPECT_EQ(stats.failed, 0u);
    EXPECT_LE(stats.peakInFlight, 4);
    EXPECT_EQ(FileCount(), 50u);
    // Each file is a 13-byte header plus 64 * 48 * 3 = 9216 bytes, 9229 in all.
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(fs::file_size(Numbered(".ppm")(i)), PpmHeader(64, 48).size() + 64 * 48 * 3) << i;
}

TEST_F(WriterTest, DestructorFinishesPendingJobs) {
    {
        ScreenshotWriter writer({.workers = 2, .maxInFlight = 32, .log = log_.Fn()});
        // With 32 slots none of the 20 Submit calls has to wait, so the destructor can be reached
        // with jobs still queued.
        for (int i = 0; i < 20; ++i) writer.Submit(PpmJob(dir_ / ("p" + std::to_string(i) + ".ppm"), 320, 200));
    }
    EXPECT_EQ(FileCount(), 20u);
    EXPECT_EQ(log_.Lines().size(), 20u);
}

TEST_F(WriterTest, FinishedJobBuffersAreRecycled) {
    ScreenshotWriter writer({.workers = 1, .log = log_.Fn()});
    const size_t size = 640 * 360 * 3;
    std::vector<uint8_t> buffer = writer.TakeBuffer(size);
    ASSERT_EQ(buffer.size(), size);
    // Moving a vector keeps its allocation, so this address follows the buffer through the job and
    // back. It is only compared, never read through.
    const uint8_t* address = buffer.data();
    Job job = PpmJob(dir_ / "r.ppm", 640, 360);
    job.data = std::move(buffer);
    writer.Submit(std::move(job));
    // The buffer returns to the pool once its job is done, so taking one earlier could yield a new
    // allocation.
    writer.WaitIdle();
    std::vector<uint8_t> again = writer.TakeBuffer(size);
    EXPECT_EQ(again.data(), address) << "the finished job's buffer comes back";
    EXPECT_EQ(again.size(), size);
    // The vector again still owns the first buffer, so a matching address here could only mean
    // that the pool gave it out twice.
    std::vector<uint8_t> fresh = writer.TakeBuffer(size);
    EXPECT_NE(fresh.data(), address) << "a buffer is handed out only once";
}

TEST(CopyForWriter, CopiesEveryByteAtAnySizeAndAlignment) {
    // Around the switch to streaming stores and its 16-byte alignment head and 64-byte tail.
    const size_t sizes[] = {0, 1, 15, 16, 17, 63, 64, 65, 256 * 1024 - 1, 256 * 1024, 256 * 1024 + 13, (1 << 20) + 7};
    for (size_t size : sizes) {
        for (size_t offset : {0, 1, 3, 8}) {
            // The 0xEE bytes around the target are guards: at offset 8 there are 8 in front and 8
            // behind, at offset 0 all 16 lie behind.
            std::vector<uint8_t> from(size + 5), to(size + 16, 0xEE);
            // Neighbouring bytes differ and the pattern repeats only every 256 bytes, so a copy
            // shifted by a few bytes is caught.
            for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint8_t>(i * 131 + size);
            // The source start moves as well: target offsets 0, 1, 3 and 8 read from 5, 4, 2 and
            // 2. The five spare bytes make room for the largest of these.
            std::span<const uint8_t> src(from.data() + 5 - offset % 5, size);
            std::span<uint8_t> dst(to.data() + offset, size);
            CopyForWriter(src, dst);
            EXPECT_TRUE(std::equal(src.begin(), src.end(), dst.begin())) << size << " bytes at offset " << offset;
            EXPECT_TRUE(std::all_of(to.begin(), to.begin() + offset, [](uint8_t b) { return b == 0xEE; }));
            EXPECT_TRUE(std::all_of(to.begin() + offset + size, to.end(), [](uint8_t b) { return b == 0xEE; }))
                << "wrote past the end, " << size << " bytes at offset " << offset;
        }
    }
    // A shorter destination takes only what fits.
    std::vector<uint8_t> from(300 * 1024, 7), to(290 * 1024, 0);
    // Both blocks are above 256 KiB, so the cut to the shorter length is tried on a large copy:
    // 296960 of 307200 bytes.
    CopyForWriter(from, to);
    EXPECT_TRUE(std::all_of(to.begin(), to.end(), [](uint8_t b) { return b == 7; }));
}

TEST_F(WriterTest, ReservedBuffersAreHandedOutFirstAndThePoolStaysBounded) {
    ScreenshotWriter writer({.workers = 1, .maxInFlight = 2, .log = log_.Fn()});
    // Ten are asked for but only maxInFlight + 1 = 3 are kept, so of the five taken below the last
    // two must be new.
    writer.ReserveBuffers(10, 5000);  // more than the pool keeps
    // Reserved buffers are told apart by their capacity: a fresh 1000-byte one has less.
    int fromPool = 0;
    std::vector<std::vector<uint8_t>> taken;
    for (int i = 0; i < 5; ++i) {
        taken.push_back(writer.TakeBuffer(1000));
        EXPECT_EQ(taken.back().size(), 1000u);
        fromPool += taken.back().capacity() >= 5000;
    }
    EXPECT_EQ(fromPool, 3) << "maxInFlight + 1 reserved, then fresh ones";
}

TEST_F(WriterTest, TakeBufferCopyHoldsThePixels) {
    ScreenshotWriter writer({.workers = 1, .log = log_.Fn()});
    const std::vector<uint8_t> pixels = testing::MakeTestImage(400, 300, 3);
    // Vector equality covers the length too, so a buffer longer than the 360000 source bytes would
    // fail as well.
    EXPECT_EQ(writer.TakeBufferCopy(pixels), pixels);
}

}  // namespace
}  // namespace hh::shot
