// The sound device of the window build: plays every clip for real through SDL2 audio.
//
//   runtime.AddSystem(std::make_unique<hh::SdlAudioDevice>());
//
// It records every play like the silent device (plays() reads the same), so scripts and tests
// see sounds whether or not a speaker is there. When no output opens (no sound card, a server
// that refuses), it says once that sound is off and goes on recording silently. The output is
// whatever SDL picks: SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE=<file> writes the raw samples
// to a file (tests listen there); SDL_AUDIODRIVER=dummy plays into nothing at real-time pace.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"

namespace hh {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output at about `sampleRate` Hz, stereo, 16-bit.
    explicit SdlAudioDevice(int sampleRate = 44100);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // True when sound really plays.
    bool isOpen() const { return device_ != 0; }
    // Why sound is off ("" while it plays).
    const std::string& offReason() const { return offReason_; }
    // The output SDL opened: driver name, rate (Hz) and channels; empty and 0 when off.
    const std::string& driver() const { return driver_; }
    int sampleRate() const { return mixer_ ? mixer_->sampleRate() : 0; }
    int channels() const { return mixer_ ? mixer_->channels() : 0; }
    // The mixer, for tests (nullptr when off).
    VoiceMixer* mixer() { return mixer_.get(); }

    void Play(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot) override;
    void Stop(const AudioSource& source) override;
    void SetMusicGain(float gain) override;
    void SetMasterGain(float gain) override;
    void SetEffectsGain(float gain) override;
    void SceneUnloading(Scene& scene) override;
    void LatePhase() override;

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;  // SDL_AudioDeviceID
    bool subsystem_ = false;    // whether we initialised SDL's audio subsystem
    std::unique_ptr<VoiceMixer> mixer_;
    std::string offReason_;
    std::string driver_;
    std::unordered_set<const AudioSource*> placed_;  // spatial sources played in this scene
    float musicGain_ = 1;       // kept while off, so a later look at it is right
};

}  // namespace hh
