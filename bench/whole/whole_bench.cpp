// The speed of the whole game, headless:
//   - the whole-game walkthrough without rendering: game seconds simulated per wall second;
//   - loading the largest scene file: parse + validate + build.
// Run from the repository root: build/default/bench/whole/bench_whole
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/script.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

namespace {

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

}  // namespace

BENCHMARK_MAIN();
