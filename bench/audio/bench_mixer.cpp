// What mixing costs: N looping voices, each moved to a new place every buffer (a listener turning
// as fast as it can), mixed into 44.1 kHz stereo 1024 frames at a time, as the sound device's
// callback asks. "frames/s" over 44100 is how many times faster than real time it mixes; its
// inverse is the share of one core that sound takes.
//
//   build/default/bench/audio/bench_mixer
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/audio/mixer.h"

namespace {

hh::AudioClip Tone() {
    hh::AudioClip clip;
    clip.name = "sounds/bench.wav";
    clip.sampleRate = 22050;  // the scenes' rate: converted once to the output's
    clip.channels = 1;
    for (int i = 0; i < 22050 * 2; ++i) clip.samples.push_back(std::int16_t(3000 * std::sin(i * 0.05)));
    return clip;
}

void BM_MixPlacedVoices(benchmark::State& state) {
    const int voices = int(state.range(0));
    const hh::AudioClip clip = Tone();
    hh::VoiceMixer mixer(44100, 2);
    std::vector<int> owners(static_cast<size_t>(voices), 0);
    for (int& o : owners) mixer.Play(&o, clip, 0.1f, {.loop = true});
    std::vector<std::int16_t> out(1024 * 2);
    int buffer = 0;
    for (auto _ : state) {
        for (size_t v = 0; v < owners.size(); ++v)
            mixer.Place(&owners[v], {std::sin(float(buffer) * 0.01f + float(v)), 0.5f});
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        ++buffer;
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) * 1024.0 / 44100.0,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixPlacedVoices)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
