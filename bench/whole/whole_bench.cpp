// The speed of the whole game, headless:
//   - the whole-game walkthrough without rendering: game seconds simulated per wall second;
//   - loading the largest scene file: parse + validate + build.
//   - a rendered 1080p frame of the busiest scene (most drawn objects) on llvmpipe with 2 threads.
// Run from the repository root: build/default/bench/whole/bench_whole
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/script.h"
#include "platform/core/registry.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_file.h"
#include "platform/render/renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_render.h"

namespace {

// CPU time of the whole process (all of llvmpipe's threads included), milliseconds. On a machine
// shared with other work, wall time per frame swings with the load; the CPU a frame takes barely does.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e-3;
}

std::string Root() { return HH_SOURCE_DIR; }

// The whole game, from the main menu's new game to the last zone and back, once per iteration.
void BM_WholeGameHeadless(benchmark::State& state) {
    hh::Script script;
    std::vector<std::string> errors;
    if (!hh::ReadScript(Root() + "/tests/walkthroughs/whole_game.txt", &script, &errors)) {
        state.SkipWithError("cannot read tests/walkthroughs/whole_game.txt");
        return;
    }
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string data = "/tmp/hh-bench-whole";
        std::filesystem::remove_all(data);
        hh::DriverOptions o;
        o.scenesFolder = Root() + "/scenes";
        o.dataDir = data;
        auto d = std::make_unique<hh::Driver>(o);
        house::AttachGame(*d);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        hh::ScriptResult r = hh::RunScript(script, *d, false);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r.ok) {
            state.SkipWithError(r.failure.c_str());
            return;
        }
        gameSeconds += double(d->runtime().frameCount()) / double(o.fps);
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["goal_x_realtime"] = 1000;
}
BENCHMARK(BM_WholeGameHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string LargestScene() {
    std::string best;
    std::uintmax_t size = 0;
    for (auto& e : std::filesystem::directory_iterator(Root() + "/scenes"))
        if (e.path().extension() == ".json" && e.path().filename() != "scenes.json" && e.file_size() > size) {
            size = e.file_size();
            best = e.path().string();
        }
    return best;
}

// Parse + validate + build of the largest scene file (its clips cached after the first load,
// as in play).
void BM_LoadLargestScene(benchmark::State& state) {
    static bool registered = [] {
        house::RegisterAllKinds(hh::Registry::Global());
        return true;
    }();
    (void)registered;
    std::string path = LargestScene();
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    hh::ClipCache clips;
    for (auto _ : state) {
        std::vector<std::string> errors;
        auto scene = hh::BuildSceneFromText(text, path, 1, hh::Registry::Global(), Root() + "/scenes", clips, &errors);
        if (!scene) {
            state.SkipWithError(errors.empty() ? "refused" : errors[0].c_str());
            return;
        }
        benchmark::DoNotOptimize(scene);
    }
    state.SetLabel(std::filesystem::path(path).filename().string() + ", " + std::to_string(text.size()) + " bytes");
    state.counters["goal_ms"] = 10;
}
BENCHMARK(BM_LoadLargestScene)->Unit(benchmark::kMillisecond);

// The scene index with the most MeshRenderers, the house's heaviest picture.
int BusiestScene(int* meshes) {
    int best = 1;
    *meshes = 0;
    std::vector<std::string> files, errors;
    hh::ReadSceneList(Root() + "/scenes/scenes.json", &files, &errors);
    for (size_t i = 1; i < files.size(); ++i) {
        std::ifstream in(Root() + "/scenes/" + files[i]);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        int n = 0;
        for (size_t at = text.find("\"MeshRenderer\""); at != std::string::npos; at = text.find("\"MeshRenderer\"", at + 1)) ++n;
        if (n > *meshes) {
            *meshes = n;
            best = int(i);
        }
    }
    return best;
}

// The busiest scene loaded with rendering on and settled for two frames; nullptr (and the
// benchmark skipped) when it does not load.
std::unique_ptr<hh::Driver> OpenBusiestScene(benchmark::State& state, int* index, int* meshes) {
    *index = BusiestScene(meshes);
    hh::DriverOptions o;
    o.scenesFolder = Root() + "/scenes";
    o.render = true;
    auto d = std::make_unique<hh::Driver>(o);
    house::AttachGame(*d);
    if (auto err = d->Load(*index); !err.empty()) {
        state.SkipWithError(err.c_str());
        return nullptr;
    }
    d->Frames(2);
    return d;
}

// The busiest scene opened for frames drawn straight through the renderer, at a quality level.
struct DirectFrames {
    std::unique_ptr<hh::Driver> driver;
    hh::RenderSystem* rs = nullptr;
    hh::render::Renderer* renderer = nullptr;
    hh::Camera* camera = nullptr;
    int index = 0, meshes = 0;
};

// False (and the benchmark skipped) when the scene, its camera or the renderer is missing.
bool OpenDirectFrames(benchmark::State& state, int quality, DirectFrames* out) {
    out->driver = OpenBusiestScene(state, &out->index, &out->meshes);
    if (!out->driver) return false;
    out->rs = out->driver->runtime().system<hh::RenderSystem>();
    out->camera = hh::Camera::main();
    std::string error;
    out->renderer = out->rs ? hh::render::HeadlessContext()->Acquire(&error) : nullptr;
    if (!out->renderer || !out->camera) {
        state.SkipWithError("no renderer or no main camera");
        return false;
    }
    out->driver->runtime().SetQualityLevel(quality);
    return true;
}

// `frame` at 1920 x 1080 once an iteration, each one finished before the next: read back as the
// window or the screenshot tool would, or with `readBack` false only waited for (glFinish).
// Counts the CPU time of all threads a frame as cpu_ms.
void TimeFrames(benchmark::State& state, DirectFrames& f, const hh::render::FrameDesc& frame, bool readBack,
                const std::string& name = "frame") {
    auto target = f.rs->NewTarget();
    std::vector<uint8_t> pixels;
    std::string error;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        if (!f.renderer->Render(frame, 1920, 1080, target.get(), &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!readBack) glFinish();
        else if (!target->ReadRgb(pixels, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / double(state.iterations());
    // To look at what was timed: HH_BENCH_FRAMES=DIR writes the last frame there as a PPM.
    if (const char* dir = std::getenv("HH_BENCH_FRAMES"); dir && readBack && !pixels.empty()) {
        if (std::FILE* out = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb")) {
            std::fprintf(out, "P6\n1920 1080\n255\n");
            for (int row = 1079; row >= 0; --row) std::fwrite(pixels.data() + size_t(row) * 1920 * 3, 1, 1920 * 3, out);
            std::fclose(out);
        }
    }
}

// One frame of the busiest scene from its main camera at 1920 x 1080, read back as the window or
// the screenshot tool would (LP_NUM_THREADS is set to 2 before any GL starts; see main).
void BM_RenderBusiestScene1080p(benchmark::State& state) {
    int meshes = 0, index = 0;
    auto driver = OpenBusiestScene(state, &index, &meshes);
    if (!driver) return;
    hh::Driver& d = *driver;
    hh::RenderSystem* rs = d.runtime().system<hh::RenderSystem>();
    hh::Camera* cam = hh::Camera::main();
    if (!rs || !cam) {
        state.SkipWithError("no render system or no main camera");
        return;
    }
    d.runtime().SetQualityLevel(int(state.range(0)));
    auto target = rs->NewTarget();
    std::vector<uint8_t> pixels;
    std::string error;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        if (!rs->RenderCamera(*cam, 1920, 1080, *target, &error) || !rs->ReadRgb(*target, pixels, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / double(state.iterations());
    state.SetLabel("quality " + std::to_string(state.range(0)) + ", scene " + std::to_string(index) + ", " + std::to_string(meshes) + " meshes, LP_NUM_THREADS=" +
                   (std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "default"));
    state.counters["goal_ms"] = 33;
}
BENCHMARK(BM_RenderBusiestScene1080p)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime()->Arg(0)->Arg(1);

// Where a frame of the busiest scene spends its time, same camera and size, by part:
//   0 the whole frame: render + read-back
//   1 render only, waited for with glFinish (no read-back)
//   2 an empty frame: clear + read-back, the floor any picture pays
//   3 one lit plane filling the screen with the scene's lights: the shader's cost per pixel
//   4 the scene with no point lights (headlight, ambient and fog only)
// bench/README.md has the figures and where the time goes.
void BM_RenderBusiestSceneParts(benchmark::State& state) {
    DirectFrames f;
    if (!OpenDirectFrames(state, int(state.range(0)), &f)) return;
    hh::render::FrameDesc frame;
    f.rs->sceneRenderer().BuildFrame(*f.camera, frame);
    const int part = int(state.range(1));
    if (part == 2) frame.items.clear();
    if (part == 4) frame.lights.clear();
    if (part == 3) {
        // A 1 x 1 plane facing the camera, half a metre ahead, scaled to overfill the view.
        const hh::Vec3 ahead = frame.camera.rotation * hh::Vec3{0, 0, 1};
        const hh::Quat face = frame.camera.rotation * hh::Quat::Euler({-90, 0, 0});
        frame.items = {{hh::Mat4::TRS(frame.camera.position + ahead * 0.5f, face, {4, 1, 4}),
                        hh::render::Primitive::Plane, {0.6f, 0.5f, 0.4f}}};
    }
    TimeFrames(state, f, frame, part != 1);
    static const char* kParts[] = {"render+read", "render only", "clear+read", "full-screen plane", "no point lights"};
    state.SetLabel(std::string(kParts[part]) + ", quality " + std::to_string(state.range(0)) + ", " +
                   std::to_string(frame.items.size()) + " items, " + std::to_string(frame.lights.size()) + " lights");
}
BENCHMARK(BM_RenderBusiestSceneParts)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}});

// "Everything on" for a scene whose file may not use it all yet: the camera's flashlight on, the
// vignette, and materials by what a part is (floors, walls, ceilings, wooden furniture, cloth)
// on every plain lit item, the way the scene generator lays them out.
void EverythingOn(hh::render::FrameDesc& frame, const hh::Scene& scene) {
    using hh::render::Material;
    frame.vignette = hh::render::SceneLighting{}.vignette;
    if (!frame.flashlight.on) {
        frame.flashlight.on = true;
        frame.flashlight.position = frame.camera.position;
        frame.flashlight.direction = frame.camera.rotation * hh::Vec3{0, 0, 1};
        frame.headlight = {0, 0, 0};
    }
    bool any = false;
    for (const auto& item : frame.items) any = any || item.material != Material::Plain;
    if (any) return;
    // Items come in scene order: walk the objects the same way to know their names.
    size_t k = 0;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* mesh = dynamic_cast<const hh::MeshRenderer*>(c.get());
            if (!mesh || !c->isAliveComponent() || !c->enabled) continue;
            if (k >= frame.items.size()) return;
            hh::render::DrawItem& item = frame.items[k++];
            if (item.emissive) continue;
            const std::string& n = o->name();
            auto starts = [&](const char* p) { return n.rfind(p, 0) == 0; };
            item.material = starts("Floor")     ? Material::Floorboards
                            : starts("Ceiling") ? Material::Plaster
                            : starts("Wall")    ? Material::Wallpaper
                            : (starts("Leaf") || starts("Table") || starts("Body") || starts("Front") || starts("Nightstand"))
                                ? Material::Wood
                            : (starts("Bed") || starts("Pillow")) ? Material::Fabric
                                                                  : Material::Plain;
        }
    }
}

// The busiest scene with everything on, at 1920 x 1080, by quality, render scale (percent) and part:
//   0 the whole frame: render + read-back
//   1 render only, waited for with glFinish (no read-back)
//   2 an empty frame: clear (+ the last pass below full scale) + read-back, the floor
//   3 without materials (flat colours)
//   4 without point lights
//   5 without the flashlight (the plain headlight instead)
void BM_HouseFrame(benchmark::State& state) {
    DirectFrames f;
    if (!OpenDirectFrames(state, int(state.range(0)), &f)) return;
    hh::render::FrameDesc frame;
    f.rs->sceneRenderer().SetRenderScale(float(state.range(1)) / 100.0f);
    f.rs->sceneRenderer().BuildFrame(*f.camera, frame);
    EverythingOn(frame, *f.driver->runtime().scene());
    const int part = int(state.range(2));
    if (part == 2) frame.items.clear();
    if (part == 3)
        for (auto& item : frame.items) item.material = hh::render::Material::Plain;
    if (part == 4) frame.lights.clear();
    if (part == 5) {
        frame.flashlight.on = false;
        frame.headlight = hh::render::SceneLighting{}.headlight;
    }
    int textured = 0;
    for (const auto& item : frame.items) textured += item.material != hh::render::Material::Plain;
    TimeFrames(state, f, frame, part != 1,
               "house_frame_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)) + "_" + std::to_string(part));
    static const char* kParts[] = {"render+read", "render only", "clear+read", "no materials", "no point lights",
                                   "no flashlight"};
    state.SetLabel(std::string(kParts[part]) + ", quality " + std::to_string(state.range(0)) + ", scale " +
                   std::to_string(state.range(1)) + "%, scene " + std::to_string(f.index) + ", " +
                   std::to_string(frame.items.size()) + " items (" + std::to_string(textured) + " textured), " +
                   std::to_string(frame.lights.size()) + " lights");
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()
    ->Args({0, 100, 0})->Args({0, 70, 0})->Args({1, 100, 0})->Args({1, 70, 0})
    ->Args({0, 100, 1})->Args({0, 100, 2})->Args({0, 70, 2})->Args({1, 100, 2})
    ->Args({0, 100, 3})->Args({0, 100, 4})->Args({0, 100, 5})->Args({0, 70, 1})->Args({0, 70, 3})->Args({0, 70, 4})->Args({0, 70, 5});

// The same frame as BM_HouseFrame/QUALITY/SCALE%/0, stage by stage: the driver is waited for
// (glFinish) after the clear, the scene pass and the last pass, and the read-back is timed on its
// own, each as a counter in milliseconds a frame. Waiting between stages costs a little of its
// own (the clear is written out instead of being merged into the scene's tiles, and no stage
// overlaps the next), so the stages add up to a bit more than the whole frame takes.
void BM_HouseFrameStages(benchmark::State& state) {
    DirectFrames f;
    if (!OpenDirectFrames(state, int(state.range(0)), &f)) return;
    hh::render::FrameDesc frame;
    f.rs->sceneRenderer().SetRenderScale(float(state.range(1)) / 100.0f);
    f.rs->sceneRenderer().BuildFrame(*f.camera, frame);
    EverythingOn(frame, *f.driver->runtime().scene());
    using Clock = std::chrono::steady_clock;
    static const char* kStages[] = {"clear", "scene", "last pass"};
    double stageMs[4] = {0, 0, 0, 0};  // the three stages, then the read-back
    Clock::time_point mark;
    auto lap = [&](int k) {
        glFinish();
        const Clock::time_point now = Clock::now();
        stageMs[k] += std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };
    f.renderer->SetStageHook([&](const char* stage) {
        for (int k = 0; k < 3; ++k)
            if (std::string(stage) == kStages[k]) lap(k);
    });
    auto target = f.rs->NewTarget();
    std::vector<uint8_t> pixels;
    std::string error;
    for (auto _ : state) {
        mark = Clock::now();
        if (!f.renderer->Render(frame, 1920, 1080, target.get(), &error) || !target->ReadRgb(pixels, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        lap(3);
    }
    f.renderer->SetStageHook({});
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["clear_ms"] = stageMs[0] / n;
    state.counters["scene_ms"] = stageMs[1] / n;
    state.counters["last_pass_ms"] = stageMs[2] / n;
    state.counters["read_ms"] = stageMs[3] / n;
    state.SetLabel("quality " + std::to_string(state.range(0)) + ", scale " + std::to_string(state.range(1)) + "%");
}
BENCHMARK(BM_HouseFrameStages)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()
    ->Args({0, 100})->Args({0, 70})->Args({1, 100})->Args({1, 70});

}  // namespace

int main(int argc, char** argv) {
    // The frame goal is for a small machine: llvmpipe on two threads, unless told otherwise.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
