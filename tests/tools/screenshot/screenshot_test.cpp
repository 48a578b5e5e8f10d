// The screenshot tool in running scenes: keys, names, numbering, formats, hiding, and what it does
// when the disk or the renderer is not there.
//
// Scenes (tests/scenes/render): 00 the hall with a plain camera; 01 the hall with a 64 x 48
// ScreenShot that hides the green marker, and a HUD button "HUD/Shot" bound to CaptureScreenshot;
// 02 the hall with a ScreenShot at its defaults (1920 x 1080, PPM).
#include "tools/screenshot/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <thread>

#include "app/driver.h"
#include "platform/io/files.h"
#include "tests/platform/io/temp_folder.h"

namespace hh::shot {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 64, kH = 48;                      // scene 01's capture size
constexpr size_t kBlock = size_t{kW} * kH * 3;
constexpr size_t kHdBlock = size_t{1920} * 1080 * 3;  // 6,220,800
const std::string kSmallPpmHeader = "P6\n64 48\n255\n";

std::string Slurp(const std::string& path) {
    std::string out, error;
    ReadFile(path, &out, &error);
    return out;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file when the
// call returns. Parent folders are not made.
void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A pixel of a bottom-up RGB block: column x from the left, row y from the bottom.
struct Rgb {
    int r, g, b;
};
// x and y must lie inside the block. At 64 wide, pixel (51, 24) starts at (24 x 64 + 51) x 3 =
// 4761. The casts to uint8_t matter where char is signed: a stored 200 would otherwise read as
// -56.
Rgb At(const std::string& block, int width, int x, int y) {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {uint8_t(block[i]), uint8_t(block[i + 1]), uint8_t(block[i + 2])};
}
// Brightness alone is not enough: green must also be more than twice red and twice blue, so (40,
// 130, 50) counts and the pale (100, 180, 90) does not.
bool IsGreen(Rgb c) { return c.g > 120 && c.g > 2 * c.r && c.g > 2 * c.b; }
constexpr int kMarkerX = 51, kMarkerY = 24;  // where the hall's green marker shows at 64 x 48

// Top-down RGB from a standard PNG file (libpng), empty when it does not decode.
std::string DecodePng(const std::string& file, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return "";
    // Asking for RGB makes libpng convert whatever the file stores, so callers compare pixels and
    // not the stored format. Width and height are set only after a successful decode.
    image.format = PNG_FORMAT_RGB;
    std::string rgb(PNG_IMAGE_SIZE(image), '\0');
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return "";
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return rgb;
}

// Top-down RGB from a JPEG file (libturbojpeg), empty when it does not decode.
std::string DecodeJpeg(const std::string& file, int* width, int* height) {
    tjhandle tj = tjInitDecompress();
    int subsampling = 0, colorspace = 0;
    auto* data = reinterpret_cast<const unsigned char*>(file.data());
    std::string rgb;
    // The header comes first because it supplies the size of the buffer for the decode. A failed
    // decode clears the buffer and falls through, so the handle is destroyed on both paths.
    if (tjDecompressHeader3(tj, data, file.size(), width, height, &subsampling, &colorspace) == 0) {
        rgb.resize(size_t(*width) * *height * 3);
        if (tjDecompress2(tj, data, file.size(), reinterpret_cast<unsigned char*>(rgb.data()), *width, 0, *height,
                          TJPF_RGB, 0) != 0)
            rgb.clear();
    }
    tjDestroy(tj);
    return rgb;
}

// Output row y is copied from input row height - 1 - y, and equal lengths mean replace never
// shifts bytes. For 64 x 48 the stride is 192 and output row 0 comes from byte 47 x 192 = 9024.
// Flipping twice gives the input back.
std::string FlipRows(const std::string& rgb, int width, int height) {
    std::string out(rgb.size(), '\0');
    const size_t stride = size_t(width) * 3;
    for (int y = 0; y < height; ++y) out.replace(size_t(y) * stride, stride, rgb, size_t(height - 1 - y) * stride, stride);
    return out;
}

// Runs a Driver on the render scenes with the data folder pointed at a temporary one. A test calls
// Start first, since Shot, State and Drain use driver_ without a check, then triggers captures and
// drains the writer before it looks at files or the log. Shot and State look for a ScreenShot on
// the object Camera, which scene 00 does not begin with.
class ScreenShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // llvmpipe renders identically everywhere; never let a test pick up another driver.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        Registry::Global().Add<ScreenShot>("tools/screenshot");
        SetDataFolderOverride(data_.Path());
        std::string error;
        if (!render::HeadlessContext()->Acquire(&error)) GTEST_SKIP() << "no headless rendering here: " << error;
    }
    void TearDown() override {
        // The driver goes before the override is lifted: ending its runtime finishes the captures
        // still queued, and they belong to this test's folder.
        driver_.reset();
        SetDataFolderOverride("");
    }

    // Loads `scene` of tests/scenes/render; `before` runs on the driver before the load.
    Driver& Start(int scene, bool render = true, const std::function<void(Driver&)>& before = {}) {
        driver_.reset();  // one driver at a time: each takes over the log while it lives
        DriverOptions o;
        o.scenesFolder = HH_SOURCE_DIR "/tests/scenes/render";
        o.render = render;
        driver_ = std::make_unique<Driver>(o);
        if (before) before(*driver_);
        // Load gives an error text, empty on success. EXPECT is used because ASSERT cannot return
        // from a function with a result.
        EXPECT_EQ(driver_->Load(scene), "");
        return *driver_;
    }
    // The reference lasts only as long as the loaded scene; after another Start it has to be
    // fetched again.
    ScreenShot& Shot() { return *driver_->Find("Camera")->GetComponent<ScreenShot>(); }
    std::string State(const std::string& name) {
        std::string error;
        std::string v = driver_->Field("Camera#ScreenShot." + name, &error);
        EXPECT_EQ(error, "");
        return v;
    }
    // Waits until every capture so far is on disk (or has failed).
    void Drain() { ScreenshotSystem::Of(driver_->runtime()).WaitIdle(); }
    // The tap runs the frame that takes the capture and the drain waits for the writer, so files
    // and log lines can be checked right after.
    void Capture() {
        driver_->KeyTap("k");
        Drain();
    }
    std::string Shots() const { return data_ / "screenshots"; }
    std::string ShotFile(const std::string& name) const { return Shots() + "/" + name; }
    std::vector<std::string> Files(const std::string& folder) const { return ListFiles(folder, "*"); }
    std::vector<std::string> Files() const { return Files(Shots()); }

    testing::TempFolder data_;
    std::unique_ptr<Driver> driver_;
};

TEST_F(ScreenShotTest, FirstDefaultCaptureIsAFullHdPpmAndTheNextCountsOn) {
    Driver& d = Start(2);
    Capture();
    ASSERT_EQ(Files(), std::vector<std::string>{"screen_1920x1080_0.ppm"});
    const std::string file = Slurp(ShotFile("screen_1920x1080_0.ppm"));
    ASSERT_EQ(file.size(), 17 + kHdBlock);
    EXPECT_EQ(file.substr(0, 17), "P6\n1920 1080\n255\n");
    EXPECT_EQ(d.log().Count("Wrote screenshot " + ShotFile("screen_1920x1080_0.ppm") + " of size 6220800"), 1);

    // A PPM is top row first: the empty dark above, then the floor. (At counts rows of a
    // bottom-up block, so the file's first row is its row 1079.)
    const std::string block = file.substr(17);
    Rgb bottom = At(block, 1920, 960, 1079), top = At(block, 1920, 960, 0);
    EXPECT_GT(bottom.r, bottom.b + 20) << "floor last";
    EXPECT_LT(top.r, top.b) << "background first";

    Capture();
    EXPECT_EQ(Files(), (std::vector<std::string>{"screen_1920x1080_0.ppm", "screen_1920x1080_1.ppm"}));
    EXPECT_EQ(d.log().Count("Wrote screenshot " + ShotFile("screen_1920x1080_1.ppm") + " of size 6220800"), 1);
    // After _0 and _1 the counter stands at 2, the next number.
    EXPECT_EQ(State("counter"), "2");
    EXPECT_EQ(State("rect"), "0 0 1920 1080");
    EXPECT_EQ(Shot().folder, Shots());
}

TEST_F(ScreenShotTest, RequestsTakeOneCaptureEachInTheirFrame) {
    struct Case {
        const char* name;
        std::function<void(Driver&)> act;
        int files;
    };
    // K works on the press, so holding it for four frames gives one capture; V works while held,
    // so five frames give five and the two frames after release add none. Both requests in the
    // same frame merge into one.
    const Case cases[] = {
        {"nothing pressed", [](Driver& d) { d.Frames(3); }, 0},
        {"K pressed", [](Driver& d) { d.KeyTap("k"); }, 1},
        {"K held: one capture, not one a frame",
         [](Driver& d) {
             d.Key("k", true);
             d.Frames(4);
             d.Key("k", false);
         },
         1},
        {"V held five frames",
         [](Driver& d) {
             d.Key("v", true);
             d.Frames(5);
             d.Key("v", false);
             d.Frames(2);
         },
         5},
        {"K and V in one frame",
         [](Driver& d) {
             d.Key("v", true);
             d.KeyTap("k");
             d.Key("v", false);
             d.Frame();
         },
         1},
        {"HUD button bound to CaptureScreenshot", [](Driver& d) { ASSERT_EQ(d.Press("HUD/Shot"), ""); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Shots());
        Start(1);
        c.act(*driver_);
        Drain();
        std::vector<std::string> expected;
        for (int i = 0; i < c.files; ++i) expected.push_back("screen_64x48_" + std::to_string(i) + ".ppm");
        EXPECT_EQ(Files(), expected);
        EXPECT_EQ(driver_->log().Count("Wrote screenshot "), c.files);
    }
}

TEST_F(ScreenShotTest, CaptureScreenshotIsTakenInTheNextFrameStep) {
    Start(1);
    // The call only sets a flag. The drain that follows has no job to wait for, so the folder
    // stays empty until Frame carries out the request and clears the flag.
    Shot().CaptureScreenshot();
    EXPECT_EQ(State("captureScreenshot"), "true");
    Drain();
    EXPECT_TRUE(Files().empty());
    driver_->Frame();
    Drain();
    EXPECT_EQ(Files(), std::vector<std::string>{"screen_64x48_0.ppm"});
    EXPECT_EQ(State("captureScreenshot"), "false");
}

TEST_F(ScreenShotTest, NumberingCountsFilesOnceAndNeverOverwrites) {
    struct Case {
        const char* name;
        bool sceneFolder;                    // the folder given as the scene would, not derived
        std::vector<std::string> present;    // files there before the first capture
        std::vector<std::string> expected;   // names of the two captures that follow
    };
    // Worked through: 0, 1 and old match, so the count is 3 and the first name is _3. With 0 and 2
    // the count is 2, _2 is taken, so _3 and then _4. In a given folder the number starts at 0,
    // passes 0 and 1 to reach _2, then passes 3 to reach _4.
    const Case cases[] = {
        {"three matching files: the first is _3",
         false,
         {"screen_64x48_0.ppm", "screen_64x48_1.ppm", "screen_64x48_old.ppm",
          // not counted: another format, another size, not ending in the extension
          "screen_64x48_0.png", "screen_32x48_0.ppm", "screen_64x48_5.ppm.bak"},
         {"screen_64x48_3.ppm", "screen_64x48_4.ppm"}},
        {"a gap puts the count on a file that is there: step past it",
         false,
         {"screen_64x48_0.ppm", "screen_64x48_2.ppm"},
         {"screen_64x48_3.ppm", "screen_64x48_4.ppm"}},
        {"a folder given by the scene numbers from 0 and steps past what is there",
         true,
         {"screen_64x48_0.ppm", "screen_64x48_1.ppm", "screen_64x48_3.ppm"},
         {"screen_64x48_2.ppm", "screen_64x48_4.ppm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.sceneFolder ? data_ / "given" : Shots();
        fs::remove_all(Shots());
        fs::remove_all(data_ / "given");
        fs::create_directories(folder);
        for (const auto& f : c.present) Spit(folder + "/" + f, "old " + f);
        fs::create_directories(folder + "/screen_64x48_dir.ppm");  // a folder is not a file: not counted
        Start(1);
        // Set before the first capture, so both captures go to the given folder and no derived one
        // is made.
        if (c.sceneFolder) Shot().folder = folder;
        Capture();
        Capture();
        for (const auto& f : c.present) EXPECT_EQ(Slurp(folder + "/" + f), "old " + f) << f << " was overwritten";
        for (const auto& f : c.expected) {
            // 13 header bytes and 9216 pixel bytes make a file of 9229, while the log line below
            // gives the pixel bytes alone.
            EXPECT_EQ(Slurp(folder + "/" + f).size(), kSmallPpmHeader.size() + kBlock) << f;
            EXPECT_TRUE(driver_->log().Contains("Wrote screenshot " + folder + "/" + f + " of size " +
                                                std::to_string(kBlock)));
        }
        EXPECT_EQ(Files(folder).size(), c.present.size() + c.expected.size());
        if (c.sceneFolder) {
            EXPECT_FALSE(fs::exists(Shots())) << "no folder is made for a given one";
        }
    }
}

TEST_F(ScreenShotTest, FormatsHoldTheSamePicture) {
    Start(1);
    // RAW comes first because it is the pixel block unchanged and serves as the reference for the
    // other three. This needs the scene to look the same in each of the four captures.
    Shot().format = ScreenShot::Format::RAW;
    Capture();
    const std::string raw = Slurp(ShotFile("screen_64x48_0.raw"));
    ASSERT_EQ(raw.size(), kBlock) << "RAW is the pixel block alone";
    EXPECT_TRUE(driver_->log().Contains("Wrote screenshot " + ShotFile("screen_64x48_0.raw") + " of size 9216"));

    Shot().format = ScreenShot::Format::PPM;
    Capture();
    EXPECT_EQ(Slurp(ShotFile("screen_64x48_1.ppm")), kSmallPpmHeader + FlipRows(raw, kW, kH))
        << "the numbers count on across formats; a PPM holds the picture top row first, RAW bottom row first";

    Shot().format = ScreenShot::Format::PNG;
    Capture();
    const std::string png = Slurp(ShotFile("screen_64x48_2.png"));
    int w = 0, h = 0;
    EXPECT_EQ(DecodePng(png, &w, &h), FlipRows(raw, kW, kH)) << "a standard PNG, top row first, lossless";
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // For PNG and JPG the log gives the size of the file, not of the pixels.
    EXPECT_TRUE(driver_->log().Contains("Wrote screenshot " + ShotFile("screen_64x48_2.png") + " of size " +
                                        std::to_string(png.size())));

    Shot().format = ScreenShot::Format::JPG;
    Capture();
    const std::string jpg = Slurp(ShotFile("screen_64x48_3.jpg"));
    const std::string decoded = DecodeJpeg(jpg, &w, &h);
    ASSERT_EQ(decoded.size(), kBlock);
    const std::string topDown = FlipRows(raw, kW, kH);
    double error = 0;
    for (size_t i = 0; i < kBlock; ++i) error += std::abs(int(uint8_t(decoded[i])) - int(uint8_t(topDown[i])));
    EXPECT_LT(error / kBlock, 8) << "JPEG at quality 75 stays close to the picture";
    EXPECT_TRUE(driver_->log().Contains("Wrote screenshot " + ShotFile("screen_64x48_3.jpg") + " of size " +
                                        std::to_string(jpg.size())));
}

TEST_F(ScreenShotTest, HiddenObjectIsAbsentFromThePictureAndBackAfter) {
    Start(1);
    Shot().format = ScreenShot::Format::RAW;
    Capture();
    EXPECT_FALSE(IsGreen(At(Slurp(ShotFile("screen_64x48_0.raw")), kW, kMarkerX, kMarkerY)));
    EXPECT_TRUE(driver_->Find("Marker")->activeSelf()) << "shown again after the capture";

    // The second capture is the control: it shows that the tested pixel does lie on the marker, so
    // the first check did not pass by looking at the wrong place.
    Shot().hideGameObject = nullptr;
    Capture();
    EXPECT_TRUE(IsGreen(At(Slurp(ShotFile("screen_64x48_1.raw")), kW, kMarkerX, kMarkerY)))
        << "without hideGameObject the marker is in the picture";
}

TEST_F(ScreenShotTest, CaptureTextureIsKeptOnlyWhenOptimized) {
    for (bool optimize : {true, false}) {
        SCOPED_TRACE(optimize ? "kept" : "rebuilt");
        fs::remove_all(Shots());
        Start(1);
        // When the texture is kept, the width set to 32 later has no effect and the second file is
        // again 64 x 48. When it is rebuilt, nothing is held between captures and the second file
        // is 32 x 48.
        Shot().optimizeForManyScreenshots = optimize;
        Capture();
        EXPECT_EQ(State("renderTexture"), optimize ? "64x48" : "none");
        Shot().captureWidth = 32;
        Capture();
        // The count was taken once: a new size counts on from it.
        const std::vector<std::string> expected =
            optimize ? std::vector<std::string>{"screen_64x48_0.ppm", "screen_64x48_1.ppm"}
                     : std::vector<std::string>{"screen_32x48_1.ppm", "screen_64x48_0.ppm"};
        // Files are listed in name order, so the 32x48 file comes before the earlier 64x48 one.
        EXPECT_EQ(Files(), expected);
        EXPECT_EQ(State("rect"), optimize ? "0 0 64 48" : "0 0 32 48");
    }
}

TEST_F(ScreenShotTest, UnwritableFolderWarnsPerCaptureAndTheGameGoesOn) {
    Spit(Shots(), "a file where the folder should be");
    Driver& d = Start(1);
    Capture();
    Capture();
    // A failed write still uses up its number: 0 and 1 are spent on the two warnings, so the
    // capture made once the way is clear is _2. The match ends after the colon because the reason
    // text comes from the system.
    for (int n : {0, 1}) {
        const std::string name = ShotFile("screen_64x48_" + std::to_string(n) + ".ppm");
        EXPECT_EQ(d.log().Count(LogLevel::Warning, "Could not write screenshot " + name + ": "), 1) << name;
    }
    EXPECT_EQ(d.log().Count("Wrote screenshot"), 0);
    EXPECT_EQ(Slurp(Shots()), "a file where the folder should be");

    // Once the way is clear the folder is made and captures count on.
    fs::remove(Shots());
    Capture();
    EXPECT_EQ(Files(), std::vector<std::string>{"screen_64x48_2.ppm"});
}

TEST_F(ScreenShotTest, MissingGivenFolderWarnsNamingTheFile) {
    Driver& d = Start(1);
    // Only the derived folder is created on demand. A given one has to exist, so the write fails
    // and nothing is made.
    Shot().folder = data_ / "nowhere";
    Capture();
    EXPECT_EQ(d.log().Count(LogLevel::Warning, "Could not write screenshot " + (data_ / "nowhere") +
                                                   "/screen_64x48_0.ppm: No such file or directory"),
              1);
    EXPECT_FALSE(fs::exists(data_ / "nowhere"));
}

TEST_F(ScreenShotTest, WithoutARendererACaptureWarnsOnceAndWritesNothing) {
    Driver& d = Start(1, /*render=*/false);
    Capture();
    // With the tap above this makes four requests in all, and one warning covers them.
    d.Key("v", true);
    d.Frames(3);
    d.Key("v", false);
    Drain();
    EXPECT_EQ(d.log().Count(LogLevel::Warning, "no renderer: screenshots need rendering"), 1);
    EXPECT_FALSE(fs::exists(Shots()));
    EXPECT_EQ(State("counter"), "0");
    EXPECT_EQ(State("captureScreenshot"), "false") << "the request was taken, not left pending";
}

TEST_F(ScreenShotTest, RefusedCaptureWarnsOnceAndARightSizeWorksAfter) {
    struct Case {
        const char* name;
        std::function<void(Driver&, ScreenShot&)> spoil;
        std::string warning;
    };
    // In the first case the camera's ScreenShot is disabled so that only the one added to Floor
    // can react.
    const Case cases[] = {
        {"not on a camera",
         [](Driver& d, ScreenShot& s) {
             s.enabled = false;
             d.Find("Floor")->AddComponent<ScreenShot>()->CaptureScreenshot();
         },
         "no screenshot: Floor has no Camera to capture"},
        {"size not positive", [](Driver&, ScreenShot& s) { s.captureWidth = 0; },
         "no screenshot of 0x48: frame size 0x48 is not positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver& d = Start(1);
        c.spoil(d, Shot());
        Capture();
        Capture();
        EXPECT_EQ(d.log().Count(LogLevel::Warning, c.warning), 1);
        EXPECT_FALSE(fs::exists(Shots()));
    }
    // Continues with the driver of the last case, whose only damage is the width of 0, so that
    // case has to stay last. The file is _0 because refused captures use no number, unlike failed
    // writes.
    Shot().captureWidth = 64;
    Capture();
    EXPECT_EQ(Files(), std::vector<std::string>{"screen_64x48_0.ppm"});
}

TEST_F(ScreenShotTest, HeldVWaitsForTheWriterRatherThanDropping) {
    // One writer with room for two jobs, on a "disk" that takes 20 ms a file: the writer's log
    // line goes through this sink before the job counts as done.
    const uint64_t slowDisk = Log::AddSink([](LogLevel, std::string_view line) {
        if (line.starts_with("Wrote screenshot")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    // The system is added before the load so that the captures use it, with its two slots, and not
    // one with default options.
    Driver& d = Start(1, true, [](Driver& drv) {
        ScreenshotWriter::Options slow;
        slow.workers = 1;
        slow.maxInFlight = 2;
        drv.runtime().AddSystem(std::make_unique<ScreenshotSystem>(slow));
    });
    d.Key("v", true);
    d.Frames(8);
    d.Key("v", false);
    Drain();
    // The sink is global, so it is removed once the drain has let the last job finish; left in
    // place it would slow down later tests.
    Log::RemoveSink(slowDisk);
    ScreenshotWriter::Stats stats = ScreenshotSystem::Of(d.runtime()).Stats();
    EXPECT_EQ(stats.written, 8u) << "every capture is written";
    EXPECT_EQ(stats.peakInFlight, 2);
    EXPECT_GT(stats.longestSubmitWaitNs, 0) << "the frame waited for a slot";
    EXPECT_EQ(Files().size(), 8u);
}

TEST_F(ScreenShotTest, WriterOutlivesScenesAndDrainsAtShutdown) {
    Driver& d = Start(1);
    d.Key("v", true);
    d.Frames(3);
    d.Key("v", false);
    ASSERT_EQ(d.Load(0), "");  // the scene with the ScreenShot is gone; its jobs are not
    driver_.reset();           // no wait: the runtime's end finishes them
    EXPECT_EQ(Files(), (std::vector<std::string>{"screen_64x48_0.ppm", "screen_64x48_1.ppm", "screen_64x48_2.ppm"}));
    // The full length, 9229 bytes, shows that the jobs were finished at shutdown and not cut off.
    for (const auto& f : Files()) EXPECT_EQ(fs::file_size(ShotFile(f)), kSmallPpmHeader.size() + kBlock);
}

TEST_F(ScreenShotTest, CaptureOnLoadShootsTheMainCameraOfEveryScene) {
    Driver& d = Start(0, true, [](Driver& drv) { drv.runtime().AddSystem(std::make_unique<CaptureOnLoad>()); });
    // Two frames run after each load, yet one file per scene is expected. Both are _0 because
    // files are counted per size.
    d.Frames(2);
    ASSERT_EQ(d.Load(1), "");
    d.Frames(2);
    Drain();
    // The hall's camera had no ScreenShot and got a default one; scene 01's own is 64 x 48.
    EXPECT_EQ(Files(), (std::vector<std::string>{"screen_1920x1080_0.ppm", "screen_64x48_0.ppm"}));
}

}  // namespace
}  // namespace hh::shot
