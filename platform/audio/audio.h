// Sound: audio sources, one-shots and the mixer, played through an AudioDevice.
//
//   Audio->Play();                          // the source's assigned clip
//   Controller->PlayOneShot(Close, 1.0f);   // a clip laid over whatever plays
//   mixer->SetFloat("VolumeDefault", 0.5f); // music gain 0..1
//
// The device is a runtime system: SilentAudioDevice records every play for tests; the window
// build adds a device that mixes for real. Sources marked "music" follow "VolumeDefault".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/audio_clip.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"

namespace hh {

class AudioMixer : public Component {
public:
    HH_KIND(AudioMixer)
    // Exposed float parameters by name; "VolumeDefault" is the music gain.
    // A mixer that also exposes "VolumeMaster" (every sound) and "VolumeEffects" (every sound but
    // music), linear 0..1, hands them to the device too.
    std::map<std::string, float> parameters{{"VolumeDefault", 1.0f}};

    // False when the mixer exposes no such parameter.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float* value) const;
    static void Describe(KindBuilder<AudioMixer>& k);
};

class AudioSource : public Component {
public:
    HH_KIND(AudioSource)
    AudioClip* clip = nullptr;  // the assigned clip
    float volume = 1;           // 0..1
    bool loop = false;
    bool playOnStart = false;
    bool music = false;         // follows the mixer's "VolumeDefault"

    void Start() override;
    // Plays the assigned clip from the start (restarting it if it plays).
    void Play();
    // Plays `c` once at `volumeScale` (× volume) over whatever this source plays.
    void PlayOneShot(AudioClip* c, float volumeScale = 1);
    void Stop();
    static void Describe(KindBuilder<AudioSource>& k);
};

// One play as a device sees it.
struct PlayRecord {
    std::string source;  // object path of the source
    std::string clip;    // clip name, "" when the source had no clip
    float volume;        // source volume × one-shot scale
    bool oneShot;
    bool music;
    double time;         // scaled game time of the play
};

class AudioDevice : public RuntimeSystem {
public:
    // Called on the main thread for every play.
    virtual void Play(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot) = 0;
    virtual void Stop(const AudioSource& source) { (void)source; }
    virtual void SetMusicGain(float gain) { (void)gain; }
    // Gain of everything, and of every sound but music; linear 0..1, NaN ignored.
    virtual void SetMasterGain(float gain) {
        if (gain == gain) masterGain_ = gain;
    }
    virtual void SetEffectsGain(float gain) {
        if (gain == gain) effectsGain_ = gain;
    }
    float masterGain() const { return masterGain_; }
    float effectsGain() const { return effectsGain_; }
    // Every play since the device was made, for tests and scripts.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }

protected:
    void Record(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot);
    std::vector<PlayRecord> plays_;
    float masterGain_ = 1, effectsGain_ = 1;
};

// Plays nothing and records everything.
class SilentAudioDevice : public AudioDevice {
public:
    void Play(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot) override {
        Record(source, clip, volume, oneShot);
    }
};

void RegisterAudioKinds(Registry& r);

}  // namespace hh
