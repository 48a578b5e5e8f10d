// A busy scene through the scene side of rendering: walking the scene into a frame, rendering a
// camera at 1080p and reading it back, and the whole frame step of a ScreenShot capture.
// llvmpipe scales with its threads: compare LP_NUM_THREADS=2 (a small CI machine) with the default.
//   bench_render                      LP_NUM_THREADS=2 bench_render
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/camera.h"
#include "platform/core/kinds.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_render.h"
#include "tools/screenshot/screenshot.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1920, kH = 1080;

// 2000 lit boxes in rooms of a 40 x 50 grid, eight lamps, the player's camera with a ScreenShot.
struct BusyHouse {
    BusyHouse() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        hh::RegisterCoreKinds(hh::Registry::Global());
        hh::RegisterRenderKinds(hh::Registry::Global());
        hh::Registry::Global().Add<hh::shot::ScreenShot>("tools/screenshot");
        runtime = std::make_unique<hh::Runtime>();
        auto scene = std::make_unique<hh::Scene>("busy", "", 0);
        for (int i = 0; i < 2000; ++i) {
            hh::GameObject* o = scene->CreateObject("Box" + std::to_string(i));
            const float x = float(i % 40) - 20, z = float(i / 40) + 1;
            o->SetLocalPosition({x, float(i % 3) * 0.6f, z});
            o->SetLocalScale({0.6f, 0.5f + float(i % 5) * 0.2f, 0.6f});
            auto* mesh = o->AddComponent<hh::MeshRenderer>();
            mesh->color = {0.3f + float(i % 7) * 0.08f, 0.25f, 0.2f};
        }
        for (int i = 0; i < 8; ++i) {
            hh::GameObject* o = scene->CreateObject("Lamp" + std::to_string(i));
            o->SetLocalPosition({float(i % 4) * 6 - 9, 2.5f, float(i / 4) * 8 + 3});
            o->AddComponent<hh::Light>()->range = 7;
        }
        hh::GameObject* eye = scene->CreateObject("Camera");
        eye->SetLocalPosition({0, 1.6f, -2});
        eye->SetLocalEulerAngles({10, 5, 0});
        camera = eye->AddComponent<hh::Camera>();
        camera->isMain = true;
        camera->farClip = 25;
        shot = eye->AddComponent<hh::shot::ScreenShot>();
        runtime->AdoptScene(std::move(scene));
        system = runtime->AddSystem(std::make_unique<hh::RenderSystem>(hh::render::HeadlessContext()));
        target = system->NewTarget();
        runtime->Step(1.0f / 60);  // Start
    }

    std::unique_ptr<hh::Runtime> runtime;
    hh::RenderSystem* system = nullptr;
    hh::Camera* camera = nullptr;
    hh::shot::ScreenShot* shot = nullptr;
    hh::render::OwnedTarget target;
};

BusyHouse& House() {
    static BusyHouse* house = new BusyHouse;  // one GL context and scene for the whole run
    return *house;
}

void BM_BuildFrame(benchmark::State& state) {
    BusyHouse& h = House();
    hh::render::FrameDesc frame;
    for (auto _ : state) {
        h.system->sceneRenderer().BuildFrame(*h.camera, frame);
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = double(frame.items.size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// Render and read back: what a capture's frame pays before any file work.
void BM_RenderCamera1080p(benchmark::State& state) {
    BusyHouse& h = House();
    hh::Quality::SetLevel(static_cast<int>(state.range(0)));
    std::vector<uint8_t> rgb;
    std::string error;
    for (auto _ : state) {
        if (!h.system->RenderCamera(*h.camera, kW, kH, *h.target, &error) || !h.system->ReadRgb(*h.target, rgb, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    hh::Quality::SetLevel(1);
}
BENCHMARK(BM_RenderCamera1080p)->ArgName("quality")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// One whole frame with a 1080p capture in it, by format (0 RAW, 1 JPG, 2 PNG, 3 PPM): render,
// read-back, copy for the writer, hand-off. The writer finishes between frames, as it does in
// normal use; its files are removed outside the timing.
void BM_CaptureFrame1080p(benchmark::State& state) {
    BusyHouse& h = House();
    const fs::path folder = fs::temp_directory_path() / "hh-bench-render";
    fs::remove_all(folder);
    fs::create_directories(folder);
    h.shot->folder = folder.string();
    h.shot->format = static_cast<hh::shot::ScreenShot::Format>(state.range(0));
    auto& writer = hh::shot::ScreenshotSystem::Of(*h.runtime);
    for (auto _ : state) {
        h.shot->CaptureScreenshot();
        h.runtime->Step(1.0f / 60);
        state.PauseTiming();
        writer.WaitIdle();
        for (auto& f : fs::directory_iterator(folder)) fs::remove(f.path());
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_CaptureFrame1080p)->ArgName("format")->Arg(3)->Arg(0)->Arg(2)->Arg(1)
    ->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    hh::Log::SetStderr(false);  // one "Wrote screenshot" line per capture would drown the table
    std::string error;
    if (!hh::render::HeadlessContext()->Acquire(&error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("llvmpipe threads: %s\n", threads ? threads : "default (one per core)");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
