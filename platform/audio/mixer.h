// The real-time voice mixer behind the SDL sound device: clips in, interleaved 16-bit PCM out.
//
//   hh::VoiceMixer mixer(44100, 2);
//   mixer.Play(&source, *clip, 0.8f, {.loop = true, .music = true});  // restarts source's voice
//   mixer.PlayOneShot(*clip, 1.0f);                                   // one more voice
//   mixer.SetMusicGain(0.2f);                                         // music voices, at once
//   mixer.Place(&source, {.pan = -0.5f, .gain = 0.3f});               // it sounds from the left
//   mixer.Mix(buffer, frames);                                        // the audio thread
//
// Every call is safe from any thread: the main thread plays and stops, the audio thread mixes.
// Clips are converted once to mono at the mixer's rate (linear interpolation) and shared by
// their voices, so a voice never reads a clip the game may free. A voice is panned between the
// first two output channels (further channels carry the middle) and its gains glide over one mix
// buffer when its place changes, so a turning listener hears no clicks; the sum is clamped, never
// wrapped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/audio_clip.h"

namespace hh {

// Where a voice sounds from as the listener hears it.
struct VoicePlace {
    float pan = 0;   // -1 full left .. 1 full right (clamped; NaN is the middle)
    float gain = 1;  // fall-off with distance, 0..1 (clamped; NaN is 1)
};

// Per-channel gains of `pan`: the middle keeps both channels at full level (a sound straight
// ahead is as loud as it always was) and the far side drops to kFarSide at a full pan, so
// a sound hard on one side is still heard, quieter, in the other ear.
struct ChannelGains {
    float left, right;
};
ChannelGains PanGains(float pan);
constexpr float kFarSide = 0.25f;

struct VoiceOptions {
    bool loop = false;   // starts again at the end until stopped
    bool music = false;  // scaled by the music gain, also while it plays
    VoicePlace place{};  // where it starts sounding from
};

class VoiceMixer {
public:
    // `sampleRate` in Hz and `channels` of the output; out-of-range values are clamped (8000 Hz
    // to 192000 Hz, 1 to 8 channels).
    VoiceMixer(int sampleRate, int channels);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

    // Plays `clip` as the voice of `owner` (a source), from the start: an owner's earlier voice
    // stops. `volume` 0..1.
    void Play(const void* owner, const AudioClip& clip, float volume, VoiceOptions options = {});
    // Adds a voice of `clip` that nothing restarts or stops but the end of the clip.
    void PlayOneShot(const AudioClip& clip, float volume, VoiceOptions options = {});
    // Plays a one-shot that follows `from`'s place (Place(from, ...)) but that Stop(from) and a
    // later Play by `from` leave alone.
    void PlayOneShotFrom(const void* from, const AudioClip& clip, float volume, VoiceOptions options = {});
    // Moves every voice of `from` (its own and its one-shots) to `place`.
    void Place(const void* from, VoicePlace place);
    // Stops the voice `owner` plays (its one-shots play on).
    void Stop(const void* owner);
    // Stops every looping voice and forgets which owner plays what (a scene ends: its sources
    // go; short sounds may ring out).
    void ReleaseOwners();
    // Linear gain of music voices, 0..1 (clamped); NaN is ignored.
    void SetMusicGain(float gain);
    float musicGain() const;
    // Linear gain of every voice, and of every voice that is not music; 0..1, NaN ignored.
    void SetMasterGain(float gain);
    void SetEffectsGain(float gain);

    // Writes `frames` frames of interleaved samples (frames * channels values).
    void Mix(std::int16_t* out, int frames);
    // Voices playing now.
    int voiceCount() const;

    // Most voices at once; a new one beyond it replaces the oldest voice that is not music.
    static constexpr int kMaxVoices = 32;

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        const void* owner;  // nullptr for one-shots
        const void* from;   // whose place it follows (its owner, or the source of a one-shot)
        Samples samples;
        size_t position = 0;
        float volume = 1;
        VoiceOptions options;
        float left = -1, right = -1;  // channel gains reached at the end of the last mix; -1 before it
    };
    void Start(const void* owner, const void* from, const AudioClip& clip, float volume, VoiceOptions options);
    Samples Convert(const AudioClip& clip);
    void Add(Voice v);

    int rate_, channels_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float musicGain_ = 1;
    float masterGain_ = 1;
    float effectsGain_ = 1;
    struct Converted {
        // What the clip looked like: a clip freed and another made at its address must not match.
        std::string name;
        size_t sourceSamples;
        int sourceRate;
        Samples samples;
    };
    std::map<const AudioClip*, Converted> converted_;
    std::mutex convertMutex_;
    std::vector<float> scratch_;                     // the audio thread's mix buffer, left and right
};

}  // namespace hh
