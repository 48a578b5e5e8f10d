// Screenshot costs side by side: what the frame that takes a capture pays, the PNG and JPEG
// encoders against the usual libraries, and a held screenshot key (60 captures/s for 5 s).
// Ends with a summary of ratios. Run: bench_screenshot [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <png.h>
#include <stb/stb_image_write.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"
#include "tools/screenshot/encoders.h"
#include "tools/screenshot/writer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The one picture size used throughout: the synthetic pictures are built to it, the scene 1 file
// is refused unless it matches, and the encoders and PPM headers are given it.
constexpr int kW = 1920, kH = 1080;
// Size of a tightly packed RGB picture, 1920 * 1080 * 3 = 6,220,800 bytes. The 4-byte form of the
// same picture is kBytes / 3 * 4 = 8,294,400 bytes. The summary also uses this as the raw size
// behind its percentages.
constexpr size_t kBytes = static_cast<size_t>(kW) * kH * 3;

// ---------------------------------------------------------------------------------------------
// Test pictures

hh::Mat4 Place(hh::Vec3 p, hh::Vec3 size, float yaw = 0) {
    return hh::Mat4::TRS(p, hh::Quat::AxisAngle({0, 1, 0}, yaw), size);
}

// A dim room seen by the player: walls, furniture, two weak lamps, the headlight, fog.
hh::render::FrameDesc RoomFrame() {
    using hh::render::Primitive;
    hh::render::FrameDesc f;
    f.camera.position = {0.6f, 1.6f, -3.2f};
    f.camera.rotation = hh::Quat::Euler({8, -12, 0});
    f.camera.farClip = 18;
    f.ambient = {0.035f, 0.033f, 0.04f};
    f.clearColor = {0.015f, 0.015f, 0.02f};
    f.headlight = {0.55f, 0.5f, 0.42f};
    f.headlightRange = 7;
    // This level holds for the picture RoomPicture renders. BM_ReadRgb1080p and
    // BM_CaptureFromRenderer overwrite it in their own copy of the frame.
    f.qualityLevel = 1;
    const hh::render::Color plaster{0.55f, 0.5f, 0.45f}, wood{0.35f, 0.22f, 0.12f}, cloth{0.3f, 0.08f, 0.07f};
    auto add = [&](hh::Mat4 m, Primitive p, hh::render::Color c, bool emissive = false) {
        f.items.push_back({m, p, c, emissive});
    };
    add(Place({0, -0.05f, 0}, {7, 0.1f, 10}), Primitive::Box, {0.3f, 0.24f, 0.18f});      // floor
    add(Place({0, 3.05f, 0}, {7, 0.1f, 10}), Primitive::Box, plaster);                     // ceiling
    add(Place({-3.5f, 1.5f, 0}, {0.1f, 3, 10}), Primitive::Box, plaster);
    add(Place({3.5f, 1.5f, 0}, {0.1f, 3, 10}), Primitive::Box, plaster);
    add(Place({0, 1.5f, 5}, {7, 3, 0.1f}), Primitive::Box, plaster);
    add(Place({1.2f, 1.1f, 4.94f}, {1.0f, 2.2f, 0.05f}), Primitive::Box, wood);          // door
    add(Place({-1, 0.75f, 1.5f}, {1.6f, 0.06f, 0.9f}, 10), Primitive::Box, wood);         // table
    // Four legs at plus or minus 0.7 in x and 0.38 in z from the table's centre (-1, 1.5), which
    // gives leg centres such as (-1.7, 1.12) and (-0.3, 1.88).
    for (float dx : {-0.7f, 0.7f})
        for (float dz : {-0.38f, 0.38f})
            add(Place({-1 + dx, 0.37f, 1.5f + dz}, {0.06f, 0.74f, 0.06f}, 10), Primitive::Box, wood);
    add(Place({-1.2f, 0.92f, 1.4f}, {0.25f, 0.25f, 0.25f}), Primitive::Sphere, {0.6f, 0.6f, 0.55f});
    add(Place({-0.5f, 0.85f, 1.6f}, {0.08f, 0.05f, 0.08f}), Primitive::Cylinder, {0.8f, 0.75f, 0.6f});
    add(Place({-0.5f, 0.98f, 1.6f}, {0.05f, 0.04f, 0.05f}), Primitive::Sphere, {1, 0.7f, 0.3f}, true);  // candle
    add(Place({2.4f, 0.45f, 2.8f}, {1.4f, 0.9f, 0.6f}, -20), Primitive::Box, cloth);     // sofa
    add(Place({2.6f, 0.9f, -1.5f}, {0.3f, 0.9f, 0.3f}), Primitive::Capsule, {0.2f, 0.2f, 0.22f});  // figure
    add(Place({-3.0f, 1.0f, 3.5f}, {0.8f, 2.0f, 0.45f}), Primitive::Box, wood);          // wardrobe
    add(Place({0, 0.001f, 1.0f}, {2.5f, 1, 1.8f}), Primitive::Plane, {0.25f, 0.06f, 0.05f});  // rug
    // The warm light shares the candle's x and z and sits a little above it, at y 1.05 against
    // 0.98, so the emissive sphere looks like its source. If the candle moves, this has to move
    // with it.
    f.lights.push_back({{-0.5f, 1.05f, 1.6f}, {1, 0.65f, 0.3f}, 4.5f, 0.9f});
    f.lights.push_back({{2.8f, 2.6f, 3.8f}, {0.5f, 0.55f, 0.8f}, 4.0f, 0.5f});
    return f;
}

// Rendered room when a headless context exists, else gradients + noise + panels (never flat).
struct Picture {
    // Bottom row first when it comes from the renderer, and that is the row order the PNG and JPEG
    // benchmarks assume. Both ways of making it leave a full picture of kBytes here.
    std::vector<uint8_t> rgb;
    std::string source;
};

// The picture is made once, on the first call, and the reference stays good for the rest of the
// run. main prints its source before running any benchmark, so the rendering falls outside every
// timed loop.
const Picture& RoomPicture() {
    static const Picture picture = [] {
        Picture p;
        // The last argument 0 keeps a value the user has already set. It has to come before the
        // context is created, since the GL library reads the variable while loading its driver.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        std::string error;
        // The order of these locals matters: they are destroyed in reverse, so the target goes
        // first, then the renderer, then the context that their GL objects live in.
        auto ctx = hh::render::GlContext::CreateHeadless(hh::render::GlApi::Gl33Core, &error);
        auto renderer = ctx ? hh::render::Renderer::Create(&error) : nullptr;
        hh::render::RenderTarget target;
        // The tests run left to right and stop at the first failure, so a missing context or
        // renderer, a failed render and a failed read-back all end in the synthetic picture, with
        // the reason in `error`.
        if (renderer && renderer->Render(RoomFrame(), kW, kH, &target, &error) && target.ReadRgb(p.rgb, &error)) {
            p.source = "rendered room (llvmpipe)";
            return p;
        }
        p.source = "synthetic (no GL: " + error + ")";
        p.rgb.resize(kBytes);
        // A fixed seed gives the same noise on each run, so encoded sizes can be compared between
        // runs.
        uint32_t s = 12345;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                s = s * 1664525u + 1013904223u;
                // The unsigned state wraps modulo 2^32, and the noise is taken from its top three
                // bits because the low bits of such a generator repeat after short periods. s >>
                // 29 is 0 to 7, so n runs from -3 to 4.
                int n = static_cast<int>(s >> 29) - 3;
                uint8_t* q = &p.rgb[(static_cast<size_t>(y) * kW + x) * 3];
                // Cells of 120 x 90 pixels make 16 columns and 12 rows, and every fourth diagonal
                // of cells is a panel. At x = 130, y = 280 the cell is 1 + 3 = 4, and 4 % 4 == 0
                // makes it one. Only the red channel is raised, which gives the encoders hard
                // edges to deal with.
                bool panel = ((x / 120) + (y / 90)) % 4 == 0;
                // The sum is formed as an int and clamped before it is narrowed to a byte. Halfway
                // across, at x = 960 on a panel, it is 10 + 25 + 40 = 75 before noise.
                q[0] = static_cast<uint8_t>(std::clamp(10 + x * 50 / kW + (panel ? 40 : 0) + n, 0, 255));
                q[1] = static_cast<uint8_t>(std::clamp(8 + y * 40 / kH + n, 0, 255));
                q[2] = static_cast<uint8_t>(std::clamp(12 + (x + y) * 30 / (kW + kH) + n, 0, 255));
            }
        return p;
    }();
    return picture;
}

// Gradients with per-pixel noise: harder to compress than the room, a second data point.
const std::vector<uint8_t>& NoisyPicture() {
    static const std::vector<uint8_t> rgb = [] {
        std::vector<uint8_t> v(kBytes);
        uint32_t s = 777;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                s = s * 1664525u + 1013904223u;
                // Four bits this time: s >> 28 is 0 to 15, so n runs from -8 to 7, about twice the
                // spread used in the synthetic room.
                int n = static_cast<int>(s >> 28) - 8;
                uint8_t* q = &v[(static_cast<size_t>(y) * kW + x) * 3];
                q[0] = static_cast<uint8_t>(std::clamp(20 + x * 120 / kW + n, 0, 255));
                q[1] = static_cast<uint8_t>(std::clamp(15 + y * 90 / kH + n, 0, 255));
                // Blue steps through 30, 70 and 110 in 64-pixel tiles. At x = 64, y = 64 the tile
                // sum is 2, giving 30 + 80 = 110 before noise.
                q[2] = static_cast<uint8_t>(std::clamp(30 + ((x / 64 + y / 64) % 3) * 40 + n, 0, 255));
            }
        return v;
    }();
    return rgb;
}

// The game's first scene as players see it: a 1080p PPM from `house shot --scene 1` named by
// HH_BENCH_SCENE1 (scripts/bench makes it). Bottom row first, like a read-back; empty without one.
const std::vector<uint8_t>& Scene1Picture() {
    // The variable and the file are read on the first call only, and an empty result is kept as
    // well. A change to HH_BENCH_SCENE1 later in the run has no effect.
    static const std::vector<uint8_t> rgb = [] {
        std::vector<uint8_t> v;
        const char* path = std::getenv("HH_BENCH_SCENE1");
        if (!path) return v;
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        // The >> for `max` stops in front of the single whitespace byte that ends a PPM header.
        // Exactly one byte is dropped here, because the pixels start right after it and skipping
        // more could eat pixel values that look like spaces.
        in.get();
        // Anything but a binary 1920 x 1080 PPM with 8-bit samples yields the empty vector. That
        // includes a header with # comment lines, since reading a number from one puts the stream
        // in a failed state.
        if (!in || magic != "P6" || w != kW || h != kH || max != 255) return v;
        std::vector<uint8_t> top(kBytes);
        if (!in.read(reinterpret_cast<char*>(top.data()), static_cast<std::streamsize>(kBytes))) return v;
        // The result gets its size only after a complete read, so callers see either no bytes or
        // exactly kBytes, and testing for empty is enough.
        v.resize(kBytes);
        const size_t row = size_t{kW} * 3;
        // Turns the file's top-first rows into bottom-first ones: row 0 of the result is row 1079
        // of the file.
        for (int y = 0; y < kH; ++y) std::memcpy(&v[size_t(y) * row], &top[size_t(kH - 1 - y) * row], row);
        return v;
    }();
    return rgb;
}

// 0 is the room, 1 the noisy picture and any other number scene 1. These are the values of the
// "picture" argument in the registrations, and PictureName has to follow the same order. The
// references point to static storage, so callers may hold them while they run.
const std::vector<uint8_t>& PictureFor(int which) {
    return which == 0 ? RoomPicture().rgb : which == 1 ? NoisyPicture() : Scene1Picture();
}
const char* PictureName(int which) { return which == 0 ? "room" : which == 1 ? "noisy" : "scene 1"; }
// The PNG/JPEG benchmarks skip a picture that could not be had, rather than time an empty one.
bool MissingPicture(benchmark::State& state) {
    // This call also makes or loads the picture if it is the first to ask for it. Benchmarks call
    // MissingPicture ahead of their loop, so that cost is not timed.
    if (!PictureFor(static_cast<int>(state.range(0))).empty()) return false;
    state.SkipWithError("no scene 1 picture: set HH_BENCH_SCENE1 to a 1920x1080 PPM from `house shot --scene 1`");
    return true;
}

// Makes a new, uniquely named directory, which the caller removes with remove_all. An empty path
// means it could not be made.
fs::path TempDir(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("hh_bench_") + tag + "_XXXXXX")).string();
    // mkdtemp writes the chosen characters over the XXXXXX in place, so it needs the string's own
    // writable buffer, and `pattern` is the real path afterwards.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// ---------------------------------------------------------------------------------------------
// Held screenshot key: 60 captures/s for 5 s, 1080p PPM, through the writer; reserved:1 fills
// the buffer pool beforehand (ReserveBuffers), reserved:0 starts cold

long StatusKb(const char* field) {
    // Looks up a line such as "VmRSS:   12345 kB". `field` must include the colon; n + 1 steps
    // over it and the tab, and atol skips further blanks and stops at the unit. The result is in
    // kB, or -1 when there is no such line.
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    return -1;
}

// The read-back's form of a picture: 4 bytes a pixel, as the game hands captures to the writer.
std::vector<uint8_t> ToRgbx(const std::vector<uint8_t>& rgb) {
    // Filling with 0xFF first leaves the fourth byte of each pixel at 255, as only three bytes are
    // copied per pixel. A full picture grows from 6,220,800 to 8,294,400 bytes.
    std::vector<uint8_t> out(rgb.size() / 3 * 4, 0xFF);
    for (size_t p = 0; p < rgb.size() / 3; ++p) std::memcpy(&out[p * 4], &rgb[p * 3], 3);
    return out;
}

// `png`: the game's PNG capture, an RGBX block (the copy in stands in for the GPU read into the
// job's buffer) that the writer converts and encodes; otherwise an RGB block written as PPM.
void HeldKey(benchmark::State& state, const std::vector<uint8_t>& rgb, bool reserve, bool png) {
    // Converted, or copied, once before the loop, so the RGBX conversion counts neither in the
    // hand-off times nor in the memory growth.
    const std::vector<uint8_t> src = png ? ToRgbx(rgb) : rgb;
    const int captures = 300;
    // Integer division gives 16,666,666 ns, so the last of the 300 captures is due about 4.98 s
    // after the start.
    const auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
    for (auto _ : state) {
        const fs::path dir = TempDir("heldv");
        std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak-RSS mark here
        const long rssBefore = StatusKb("VmRSS:");
        long rssPeakSampled = rssBefore;
        // Declared outside the block below because the writer is gone by the time the counters are
        // filled in.
        hh::shot::ScreenshotWriter::Stats stats;
        int64_t longestHandoffNs = 0;
        const auto start = Clock::now();
        {
            hh::shot::ScreenshotWriter writer(
                {.workers = hh::shot::GameWriterThreads(), .maxInFlight = 8, .maxNameTries = 10000, .log = {}});
            if (reserve) writer.ReserveBuffers(3, src.size());
            for (int i = 0; i < captures; ++i) {
                // Each capture is due at a time counted from the start, not from the one before,
                // so a late capture does not push back the rest. When the loop is behind,
                // sleep_until returns at once and the captures follow each other without a pause
                // until it has caught up.
                std::this_thread::sleep_until(start + period * i);
                const auto t0 = Clock::now();
                hh::shot::Job job;
                job.data = writer.TakeBufferCopy(src);
                if (png) {
                    job.encode = hh::shot::Job::Png;
                    job.pixels = hh::shot::Pixels::Rgbx;
                    job.width = kW;
                    job.height = kH;
                } else {
                    job.header = hh::shot::PpmHeader(kW, kH);
                    job.rowBytes = size_t(kW) * 3;  // a PPM is written top row first, as the game writes it
                }
                // The lambda holds `dir` by reference and may be called after this iteration of
                // the loop has ended. That works because `dir` is declared outside the writer's
                // block and so outlives the writer.
                job.nameFor = [&dir, png](int n) {
                    char name[32];
                    std::snprintf(name, sizeof name, png ? "shot_%04d.png" : "shot_%04d.ppm", n);
                    return (dir / name).string();
                };
                // Each capture starts from a number of its own, 1 to 300, so the names do not
                // collide in the fresh directory.
                job.firstNumber = i + 1;
                writer.Submit(std::move(job));
                longestHandoffNs = std::max<int64_t>(longestHandoffNs, (Clock::now() - t0).count());
                // Sampled only every tenth capture, and after the hand-off time has been taken, so
                // that reading /proc does not show up in longest_handoff_ms. The samples back up
                // VmHWM in the maximum further down, for when that line is not available.
                if (i % 10 == 0) rssPeakSampled = std::max(rssPeakSampled, StatusKb("VmRSS:"));
            }
            // The queue must drain before the statistics are read, or captures still being written
            // would be missing from them.
            writer.WaitIdle();
            stats = writer.GetStats();
        }
        // Taken after the writer's block has closed, so it covers writing out the backlog as well
        // as the 5 s of key presses. A writer that cannot keep up therefore shows fewer than 60
        // captures/s even when all 300 files are written.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const long hwm = StatusKb("VmHWM:");
        size_t files = 0;
        // A PPM counts only when it is complete: 6,220,800 pixel bytes plus a 17-byte header,
        // "P6", "1920 1080" and "255" each with a line end (3 + 10 + 4). The size of a PNG depends
        // on its content, so there any file that is not empty counts.
        for (const auto& e : fs::directory_iterator(dir)) files += png ? e.file_size() > 0 : e.file_size() == kBytes + 17;
        fs::remove_all(dir);
        state.counters["captures_written"] = static_cast<double>(files);
        state.counters["failed"] = static_cast<double>(stats.failed);
        state.counters["captures_per_s"] = static_cast<double>(files) / seconds;
        state.counters["peak_rss_MB"] = static_cast<double>(std::max(hwm, rssPeakSampled)) / 1024.0;
        state.counters["rss_growth_MB"] = static_cast<double>(std::max(hwm, rssPeakSampled) - rssBefore) / 1024.0;
        state.counters["longest_submit_wait_ms"] = static_cast<double>(stats.longestSubmitWaitNs) / 1e6;
        state.counters["longest_handoff_ms"] = static_cast<double>(longestHandoffNs) / 1e6;
        state.counters["peak_in_flight"] = stats.peakInFlight;
    }
}
void BM_HeldScreenshotKey(benchmark::State& state) { HeldKey(state, PictureFor(0), state.range(0) != 0, false); }
// Registered first so its memory figures are not blurred by the other benchmarks' buffers.
BENCHMARK(BM_HeldScreenshotKey)->ArgName("reserved")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kSecond);

// The same held key in PNG, with the game's writer (GameWriterThreads() workers, eight in flight): does every
// frame's capture go through without the frame waiting for a slot?
void BM_HeldScreenshotKeyPng(benchmark::State& state) {
    if (MissingPicture(state)) return;
    HeldKey(state, PictureFor(static_cast<int>(state.range(0))), true, true);
    state.SetLabel(PictureName(static_cast<int>(state.range(0))));
}
// Registered for pictures 0 and 2 only; main's summary loop over {0, 2} has to match. One
// iteration is already the whole run of 300 captures.
BENCHMARK(BM_HeldScreenshotKeyPng)->ArgName("picture")->Arg(0)->Arg(2)->Iterations(1)->UseRealTime()
    ->Unit(benchmark::kSecond);

// ---------------------------------------------------------------------------------------------
// Main-thread cost of one capture

std::vector<uint8_t> g_floorTarget;

void BM_CopyFloor(benchmark::State& state) {
    const std::vector<uint8_t>& src = PictureFor(0);
    // Sized before the loop, so that allocating and first touching the pages is not part of the
    // copy being timed. BM_CopyFloorAfterWrite shares this buffer.
    g_floorTarget.resize(kBytes);
    for (auto _ : state) {
        std::memcpy(g_floorTarget.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(g_floorTarget.data());
        // Together with DoNotOptimize this makes the compiler treat the copied bytes as read, so
        // it cannot drop a memcpy whose result is not used.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);

// The same copy, but each one after the writer has just written a capture, as happens to the
// hand-off below: the file write pushes both buffers out of the caches, so this is the floor
// under the conditions a real capture meets.
void BM_CopyFloorAfterWrite(benchmark::State& state) {
    const std::vector<uint8_t>& src = PictureFor(0);
    g_floorTarget.resize(kBytes);
    const fs::path dir = TempDir("floor");
    const std::string file = (dir / "capture").string();
    hh::shot::ScreenshotWriter writer({.workers = 2, .maxInFlight = 8, .log = {}});
    for (auto _ : state) {
        hh::shot::Job job;
        job.filename = file;
        // No picture is copied in: this job is here for the file write it causes, and only its
        // size matters.
        job.data = writer.TakeBuffer(kBytes);
        job.header = hh::shot::PpmHeader(kW, kH);
        job.rowBytes = size_t(kW) * 3;
        writer.Submit(std::move(job));
        // The write has to be over before the file is removed and the clock started. Otherwise the
        // copy would compete with the writer's threads, and the file could appear after the
        // unlink.
        writer.WaitIdle();
        ::unlink(file.c_str());
        const auto start = Clock::now();
        std::memcpy(g_floorTarget.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(g_floorTarget.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    fs::remove_all(dir);
}
// With manual time the library would choose the iteration count from the short copy alone, while
// each iteration also writes a 6.2 MB file off the clock. The fixed count keeps the run short.
BENCHMARK(BM_CopyFloorAfterWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

// The values are the "format" arguments of BM_CaptureHandoff, and main's `names` array is indexed
// by them, so the order must stay the same in all three places.
enum class Format { Ppm, Raw, Png, Jpeg };

// Times only what the game thread does: take a buffer, copy the pixels in (CopyForWriter), hand
// the job over.
// The writer then finishes outside the timed part so every capture meets an idle writer.
void BM_CaptureHandoff(benchmark::State& state) {
    const auto format = static_cast<Format>(state.range(0));
    const std::vector<uint8_t>& src = PictureFor(0);
    const fs::path dir = TempDir("handoff");
    const std::string file = (dir / "capture").string();
    hh::shot::ScreenshotWriter writer({.workers = 2, .maxInFlight = 8, .log = {}});
    {
        // Steady state: the writer's buffer pool already holds a capture buffer, as it does from
        // the second capture of a session on.
        hh::shot::Job warm;
        warm.filename = file;
        warm.data = writer.TakeBuffer(kBytes);
        writer.Submit(std::move(warm));
        writer.WaitIdle();
        ::unlink(file.c_str());
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        hh::shot::Job job;
        job.filename = file;
        job.data = writer.TakeBufferCopy(src);
        // Raw matches none of these branches: its job has neither a header nor an encoder.
        if (format == Format::Ppm) {
            job.header = hh::shot::PpmHeader(kW, kH);
            job.rowBytes = size_t(kW) * 3;
        }
        if (format == Format::Png) job.encode = hh::shot::Job::Png;
        if (format == Format::Jpeg) job.encode = hh::shot::Job::Jpeg;
        job.width = kW;
        job.height = kH;
        writer.Submit(std::move(job));
        // The time is reported before WaitIdle, so encoding and writing stay out of it, apart from
        // whatever time Submit itself takes.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        writer.WaitIdle();
        ::unlink(file.c_str());
    }
    fs::remove_all(dir);
    if (writer.GetStats().failed) state.SkipWithError("the writer reported failures");
}
BENCHMARK(BM_CaptureHandoff)->ArgName("format")->Arg(0)->Arg(1)->Arg(2)->Arg(3)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

// ---------------------------------------------------------------------------------------------
// PNG encoders on the same 1080p picture

// rgbx:1 encodes the read-back's 4-byte form, as the game's writer does (the fourth byte is
// dropped row by row inside the encoder); threads:N deflates strips on N threads, as the game's
// writer does for a capture while its other workers are idle. Wall-clock time.
void BM_PngOurs(benchmark::State& state) {
    if (MissingPicture(state)) return;
    const bool rgbx = state.range(1) != 0;
    const int threads = static_cast<int>(state.range(2));
    const std::vector<uint8_t> src = rgbx ? ToRgbx(PictureFor(static_cast<int>(state.range(0))))
                                          : PictureFor(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!hh::shot::EncodePng(kW, kH, src, out, nullptr, rgbx ? hh::shot::Pixels::Rgbx : hh::shot::Pixels::Rgb,
                                 hh::shot::PngEffort::Small, threads))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
    state.SetLabel(PictureName(static_cast<int>(state.range(0))));
}
// 3 pictures x 2 pixel forms x 3 thread counts make 18 runs. The summary finds them by names such
// as "BM_PngOurs/picture:0/rgbx:1/threads:2", so renaming or reordering the arguments makes its
// lines vanish without an error.
BENCHMARK(BM_PngOurs)->ArgNames({"picture", "rgbx", "threads"})->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 2, 4}})
    ->UseRealTime()->Unit(benchmark::kMillisecond);

// The fast form a writer falling behind a held key uses.
void BM_PngOursFast(benchmark::State& state) {
    if (MissingPicture(state)) return;
    const std::vector<uint8_t> src = ToRgbx(PictureFor(static_cast<int>(state.range(0))));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!hh::shot::EncodePng(kW, kH, src, out, nullptr, hh::shot::Pixels::Rgbx, hh::shot::PngEffort::Fast))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
    state.SetLabel(PictureName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PngOursFast)->ArgName("picture")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// libpng calls this for each piece of output. png_get_io_ptr returns the pointer given to
// png_set_write_fn, here the vector that collects the file.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void BM_PngLibpngDefault(benchmark::State& state) {
    if (MissingPicture(state)) return;
    const std::vector<uint8_t>& src = PictureFor(static_cast<int>(state.range(0)));
    // Pointers into the picture, not copies, so flipping costs nothing per encode: rows[0] points
    // 1079 * 5760 = 6,215,040 bytes in, at the last row stored. The const_cast is there for
    // libpng's non-const row type.
    std::vector<png_bytep> rows(kH);
    for (int y = 0; y < kH; ++y)  // top row first, straight from the bottom-up block
        rows[y] = const_cast<png_bytep>(src.data() + static_cast<size_t>(kH - 1 - y) * kW * 3);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        out.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back to this point, where setjmp then returns
        // non-zero. It must be set up again for each new png struct and before the calls that
        // write.
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng failed");
            png_destroy_write_struct(&png, &info);
            break;
        }
        png_set_write_fn(png, &out, AppendToVector, nullptr);
        png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, -1);  // Z_DEFAULT_COMPRESSION
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }
    state.counters["bytes"] = static_cast<double>(out.size());
    state.SetLabel(PictureName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PngLibpngDefault)->ArgName("picture")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngStb(benchmark::State& state) {
    if (MissingPicture(state)) return;
    const std::vector<uint8_t>& src = PictureFor(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    // A global switch in stb, needed because the pictures are stored bottom row first. It is put
    // back after the loop so that later users of the library get their rows unflipped.
    stbi_flip_vertically_on_write(1);
    for (auto _ : state) {
        out.clear();
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                auto* o = static_cast<std::vector<uint8_t>*>(ctx);
                o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            },
            &out, kW, kH, 3, src.data(), kW * 3);
    }
    stbi_flip_vertically_on_write(0);
    state.counters["bytes"] = static_cast<double>(out.size());
    state.SetLabel(PictureName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PngStb)->ArgName("picture")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---------------------------------------------------------------------------------------------
// JPEG: our wrapper against the bare library call with every reuse it allows

void BM_JpegOurs(benchmark::State& state) {
    if (MissingPicture(state)) return;
    const std::vector<uint8_t>& src = PictureFor(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // Quality 75 has to stay equal to the value BM_JpegDirect passes, or their ratio would
        // compare different work.
        if (!hh::shot::EncodeJpeg(kW, kH, src, 75, out)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
    state.SetLabel(PictureName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_JpegOurs)->ArgName("picture")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_JpegDirect(benchmark::State& state) {
    if (MissingPicture(state)) return;
    const std::vector<uint8_t>& src = PictureFor(static_cast<int>(state.range(0)));
    tjhandle handle = tjInitCompress();
    // The largest size a 4:2:0 JPEG of these dimensions can take. TJFLAG_NOREALLOC forbids the
    // library to enlarge the buffer, so it must be this big from the start.
    unsigned long capacity = tjBufSize(kW, kH, TJSAMP_420);
    unsigned char* buffer = tjAlloc(static_cast<int>(capacity));
    unsigned long size = 0;
    for (auto _ : state) {
        // `size` goes both ways: the call reads the buffer's capacity from it and leaves the
        // JPEG's length in it. Without this reset the second iteration would announce a buffer
        // only as large as the first result.
        size = capacity;
        if (tjCompress2(handle, src.data(), kW, kW * 3, kH, TJPF_RGB, &buffer, &size, TJSAMP_420, 75,
                        TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0)
            state.SkipWithError("tjCompress2 failed");
        benchmark::DoNotOptimize(buffer);
    }
    tjFree(buffer);
    tjDestroy(handle);
    state.counters["bytes"] = static_cast<double>(size);
    state.SetLabel(PictureName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_JpegDirect)->ArgName("picture")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Read-back, for the full cost of a capture from the renderer

void BM_ReadRgb1080p(benchmark::State& state) {
    std::string error;
    auto ctx = hh::render::GlContext::CreateHeadless(hh::render::GlApi::Gl33Core, &error);
    auto renderer = ctx ? hh::render::Renderer::Create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    hh::render::FrameDesc frame = RoomFrame();
    frame.qualityLevel = static_cast<int>(state.range(0));
    {
        hh::render::RenderTarget target;
        std::vector<uint8_t> rgb(kBytes);
        renderer->Render(frame, kW, kH, &target);
        target.ReadRgb(rgb);  // warm up: allocations, first resolve
        for (auto _ : state) {
            state.PauseTiming();
            renderer->Render(frame, kW, kH, &target);
            // GL calls may return before the drawing is done. Waiting here, with the timer paused,
            // keeps the rest of the rendering from being charged to the read-back.
            glFinish();
            state.ResumeTiming();
            target.ReadRgb(rgb);  // MSAA resolve (quality 1) + RGBA read + drop alpha
        }
    }
    // By now the inner block has released the target, and `ctx` is still alive, so the renderer
    // can free its GL objects in a live context.
    renderer.reset();
}
BENCHMARK(BM_ReadRgb1080p)->ArgName("quality")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// A whole capture on the game thread, from a rendered frame to the job being queued: read back
// as RGB (RGBA read, alpha dropped here) into a scratch buffer and copy into the job's buffer
// (path:0, the game until 2026-12-25), read RGB straight into the job's buffer (path:1), or read
// RGBX straight into the job's buffer and leave the alpha drop to the writer (path:2, the game now).
void BM_CaptureFromRenderer(benchmark::State& state) {
    const int path = static_cast<int>(state.range(0));
    std::string error;
    auto ctx = hh::render::GlContext::CreateHeadless(hh::render::GlApi::Gl33Core, &error);
    auto renderer = ctx ? hh::render::Renderer::Create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    hh::render::FrameDesc frame = RoomFrame();
    frame.qualityLevel = 0;
    const fs::path dir = TempDir("capture");
    const std::string file = (dir / "capture.ppm").string();
    {
        hh::render::RenderTarget target;
        std::vector<uint8_t> scratch(kBytes);
        hh::shot::ScreenshotWriter writer({.workers = 2, .maxInFlight = 8, .log = {}});
        for (auto _ : state) {
            renderer->Render(frame, kW, kH, &target);
            glFinish();
            const auto start = Clock::now();
            hh::shot::Job job;
            job.filename = file;
            // Path 2 needs four bytes a pixel, 6,220,800 / 3 * 4 = 8,294,400; the other two take
            // the packed RGB size.
            job.data = writer.TakeBuffer(path == 2 ? kBytes / 3 * 4 : kBytes);
            if (path == 2) {
                target.ReadRgbx(job.data);
                job.pixels = hh::shot::Pixels::Rgbx;
                job.width = kW;
                job.height = kH;
            } else if (path == 1) {
                target.ReadRgb(job.data);
            } else {
                target.ReadRgb(scratch);
                hh::shot::CopyForWriter(scratch, job.data);
            }
            job.header = hh::shot::PpmHeader(kW, kH);
            // The row length of the finished file, 5760 bytes, not of the buffer: in path 2 the
            // buffer's rows are 7680 bytes and `pixels` tells the writer so.
            job.rowBytes = size_t(kW) * 3;
            writer.Submit(std::move(job));
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            writer.WaitIdle();
            ::unlink(file.c_str());
        }
    }
    fs::remove_all(dir);
    renderer.reset();
}
BENCHMARK(BM_CaptureFromRenderer)->ArgName("path")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(30);

// ---------------------------------------------------------------------------------------------
// Summary

struct Measured {
    double seconds = 0;  // per iteration
    std::map<std::string, double> counters;
};
// Filled by CollectingReporter while the benchmarks run and read by Find for the summary, keyed by
// the full benchmark name. A later run with the same name replaces the earlier one.
std::map<std::string, Measured> g_results;

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A run that was skipped before its loop has no iterations. Leaving it out avoids
            // dividing by zero below and makes its summary lines disappear.
            if (r.iterations == 0) continue;
            Measured m;
            // For benchmarks with UseManualTime the library puts the sum of the SetIterationTime
            // values here, so the ratios compare the timed parts only.
            m.seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
            for (const auto& [name, c] : r.counters) m.counters[name] = c.value;
            g_results[r.benchmark_name()] = m;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The run named `key`, or `key` followed by further "/..." parts (iterations, manual_time).
const Measured* Find(const std::string& key) {
    // rfind from position 0 is a prefix test. The added slash lets "BM_CaptureHandoff/format:0"
    // match the same name followed by "/iterations:120/manual_time", while "BM_CopyFloor" does not
    // match "BM_CopyFloorAfterWrite/...". If several names match, the first in alphabetical order
    // is returned.
    for (const auto& [name, m] : g_results)
        if (name == key || name.rfind(key + "/", 0) == 0) return &m;
    return nullptr;
}

// Prints the time of `a` over that of `b`: 200 ms against 40 ms gives 5.00x. If either was
// filtered out or skipped it prints nothing, so a partial run still ends cleanly. `goal` is only
// printed, not checked, and an empty string leaves it off.
void Ratio(const char* what, const std::string& a, const std::string& b, const char* goal) {
    const Measured *ma = Find(a), *mb = Find(b);
    if (!ma || !mb || mb->seconds <= 0) return;
    std::printf("  %-48s %7.2fx   (%.3f ms vs %.3f ms)%s%s\n", what, ma->seconds / mb->seconds, ma->seconds * 1e3,
                mb->seconds * 1e3, goal[0] ? "   goal " : "", goal);
}

void SizeRatio(const char* what, const std::string& a, const std::string& b, const char* goal) {
    const Measured *ma = Find(a), *mb = Find(b);
    if (!ma || !mb || !ma->counters.count("bytes") || !mb->counters.count("bytes")) return;
    const double sa = ma->counters.at("bytes"), sb = mb->counters.at("bytes");
    // Sizes are in units of 1024 bytes and percentages are of kBytes: 1,244,160 bytes prints as
    // 1215 kB and 20.0% of raw.
    std::printf("  %-48s %7.3fx   (%.0f kB vs %.0f kB, %.1f%% vs %.1f%% of raw)%s%s\n", what, sa / sb, sa / 1024,
                sb / 1024, 100 * sa / kBytes, 100 * sb / kBytes, goal[0] ? "   goal " : "", goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("picture 'room': %s\n", RoomPicture().source.c_str());
    if (const char* dump = std::getenv("HH_BENCH_DUMP_ROOM")) {  // to look at the test picture
        std::vector<uint8_t> png;
        if (hh::shot::EncodePng(kW, kH, RoomPicture().rgb, png))
            std::ofstream(dump, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                       static_cast<std::streamsize>(png.size()));
    }
    // Colour codes are used only when standard output is a terminal, so that output sent to a file
    // stays plain text.
    CollectingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nSummary (ratios; absolute times vary between runs and machines)\n");
    if (Find("BM_CaptureHandoff"))
        std::printf(" main-thread cost per 1080p capture vs the copy floor (a plain memcpy, no row flip, of %zu bytes):\n", kBytes);
    const char* names[4] = {"PPM: copy into job buffer + submit", "RAW: copy into job buffer + submit",
                            "PNG: copy + hand-off to the writer", "JPEG: copy + hand-off to the writer"};
    const std::pair<const char*, const char*> floors[] = {
        {"BM_CopyFloor", "a cache-hot copy in a tight loop"},
        {"BM_CopyFloorAfterWrite", "the same copy right after a capture was written"}};
    for (const auto& [floor, label] : floors) {
        if (!Find(floor)) continue;
        std::printf("  against %s:\n", label);
        // `f` is both the format argument in the run's name and the index into `names`. Only 0 and
        // 1, PPM and RAW, carry a goal.
        for (int f = 0; f < 4; ++f)
            Ratio(names[f], "BM_CaptureHandoff/format:" + std::to_string(f), floor, f < 2 ? "<= 2x" : "");
    }
    Ratio("capture from renderer, RGBX into the job vs RGB + copy", "BM_CaptureFromRenderer/path:2",
          "BM_CaptureFromRenderer/path:0", "");
    for (int p = 0; p < 3; ++p) {
        const std::string arg = "/picture:" + std::to_string(p);
        if (Find("BM_PngOurs" + arg)) std::printf(" PNG encode, picture '%s':\n", PictureName(p));
        // The two kinds of line read in opposite directions. Times put the other library on top,
        // so above 1 means ours is faster; sizes put ours on top, so below 1 means ours is
        // smaller. The JPEG line also has ours on top, so there lower is better.
        Ratio("time libpng default / ours (one thread)", "BM_PngLibpngDefault" + arg, "BM_PngOurs" + arg + "/rgbx:0/threads:1", ">= 4x");
        SizeRatio("size ours / libpng default (one thread)", "BM_PngOurs" + arg + "/rgbx:0/threads:1", "BM_PngLibpngDefault" + arg, "<= 1x");
        for (const char* t : {"2", "4"}) {
            const std::string ours = "BM_PngOurs" + arg + "/rgbx:1/threads:" + t;
            const std::string what = std::string("... the game's RGBX on ") + t + " threads";
            Ratio((what + ", time").c_str(), "BM_PngLibpngDefault" + arg, ours, ">= 4x");
            SizeRatio((what + ", size").c_str(), ours, "BM_PngLibpngDefault" + arg, "<= 1x");
        }
        Ratio("time stb_image_write / ours", "BM_PngStb" + arg, "BM_PngOurs" + arg + "/rgbx:0/threads:1", "");
        SizeRatio("size ours / stb_image_write", "BM_PngOurs" + arg + "/rgbx:0/threads:1", "BM_PngStb" + arg, "");
        if (Find("BM_JpegOurs" + arg)) std::printf(" JPEG q75 4:2:0, picture '%s':\n", PictureName(p));
        Ratio("time ours / tjCompress2 direct", "BM_JpegOurs" + arg, "BM_JpegDirect" + arg, "<= 1.1x");
    }
    for (int p : {0, 2}) {
        const Measured* held = Find("BM_HeldScreenshotKeyPng/picture:" + std::to_string(p));
        if (!held) continue;
        const auto& c = held->counters;
        // A counter that was not recorded prints as -1, which cannot be mistaken for a real count
        // or time.
        auto get = [&](const char* k) { return c.count(k) ? c.at(k) : -1.0; };
        std::printf(" held screenshot key, 300 x 1080p PNG of '%s' at 60/s: %.0f written, %.0f failed, %.1f captures/s,\n"
                    "   longest Submit wait %.2f ms (0: no frame waited), peak in flight %.0f of 8\n",
                    PictureName(p), get("captures_written"), get("failed"), get("captures_per_s"),
                    get("longest_submit_wait_ms"), get("peak_in_flight"));
    }
    for (int reserved = 0; reserved < 2; ++reserved) {
        const Measured* held = Find("BM_HeldScreenshotKey/reserved:" + std::to_string(reserved));
        if (!held) continue;
        const auto& c = held->counters;
        auto get = [&](const char* k) { return c.count(k) ? c.at(k) : -1.0; };
        std::printf(" held screenshot key, 300 x 1080p PPM at 60/s, %s: %.0f written, %.0f failed, %.1f captures/s,\n"
                    "   peak RSS %.0f MB (+%.0f MB during the run), longest Submit wait %.2f ms, longest hand-off "
                    "%.2f ms, peak in flight %.0f\n",
                    reserved ? "buffers reserved" : "cold pool", get("captures_written"), get("failed"),
                    get("captures_per_s"), get("peak_rss_MB"), get("rss_growth_MB"), get("longest_submit_wait_ms"),
                    get("longest_handoff_ms"), get("peak_in_flight"));
    }
    benchmark::Shutdown();
    return 0;
}
