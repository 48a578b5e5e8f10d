// Sound: audio sources, one-shots and the mixer, played through an AudioDevice.
//
//   Audio->Play();                          // the source's assigned clip
//   Controller->PlayOneShot(Close, 1.0f);   // a clip laid over whatever plays
//   mixer->SetFloat("VolumeDefault", 0.5f); // music gain 0..1
//
// The device is a runtime system: SilentAudioDevice records every play for tests; the window
// build adds a device that mixes for real. Sources marked "music" follow "VolumeDefault".
#pragma once

#include <cstddef>
#include <deque>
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
    // Sounds from where its object is, heard from the main camera: panned to the side it is on
    // and quieter with distance. Music never is; a source with spatial off (room ambience) is
    // heard evenly everywhere.
    bool spatial = true;
    float minDistance = 1.5f;   // world units within which it plays at full volume
    // What the captions option shows while it plays ("a door creaks"); "" shows nothing.
    std::string caption;

    void Start() override;
    // Plays the assigned clip from the start (restarting it if it plays).
    void Play();
    // Plays `c` once at `volumeScale` (× volume) over whatever this source plays.
    void PlayOneShot(AudioClip* c, float volumeScale = 1);
    void Stop();
    static void Describe(KindBuilder<AudioSource>& k);
};

// Where a source sounds from for the main camera, as the mixer takes it: pan -1 (left) .. 1
// (right) from the side of the camera it is on, gain 1 within minDistance and minDistance /
// distance beyond (inverse distance, never below kQuietest). A source that is not spatial, music,
// or one heard with no main camera is in the middle at full gain.
struct SoundPlace {
    float pan = 0;
    float gain = 1;
};
SoundPlace PlaceOf(const AudioSource& source);
SoundPlace PlaceFrom(Vec3 listener, Vec3 listenerRight, Vec3 source, float minDistance);
constexpr float kQuietest = 0.05f;

// One play as a device sees it.
struct PlayRecord {
    std::string source;  // object path of the source
    std::string clip;    // clip name, "" when the source had no clip
    float volume;        // source volume × one-shot scale
    bool oneShot;
    bool music;
    double time;         // scaled game time of the play
    SoundPlace place{};  // where it sounded from as it started
    std::string caption; // the source's caption
};

// The plays a device has seen, the newest kept: a long session must not grow it without bound.
// Plays are numbered from 0 in the order they came, and keep their number when older ones are
// dropped: size() counts every play since the log was made or cleared, and [i] reaches the plays
// from first() on. A reader that remembers size() and later reads from there sees each new play
// once, as long as it reads before `capacity` more have come.
class PlayLog {
public:
    // Far more than any script or test looks back over, and a few MB at most.
    static constexpr std::size_t kDefaultCapacity = 16384;
    using const_iterator = std::deque<PlayRecord>::const_iterator;

    explicit PlayLog(std::size_t capacity = kDefaultCapacity) : capacity_(capacity > 0 ? capacity : 1) {}

    std::size_t size() const { return dropped_ + kept_.size(); }
    bool empty() const { return size() == 0; }
    // The number of the oldest play still kept (0 until one was dropped).
    std::size_t first() const { return dropped_; }
    std::size_t capacity() const { return capacity_; }
    // Play number `i`, first() <= i < size(); std::out_of_range for one not kept (or not yet come).
    const PlayRecord& operator[](std::size_t i) const { return kept_.at(i - dropped_); }
    const PlayRecord& back() const { return kept_.back(); }
    // The kept plays, oldest first.
    const_iterator begin() const { return kept_.begin(); }
    const_iterator end() const { return kept_.end(); }

    void push_back(PlayRecord play);
    void clear();

private:
    std::size_t capacity_;
    std::size_t dropped_ = 0;
    std::deque<PlayRecord> kept_;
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
    // The plays since the device was made (the newest PlayLog::kDefaultCapacity of them kept),
    // for tests, scripts and captions.
    const PlayLog& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }

protected:
    void Record(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot);
    PlayLog plays_;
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
