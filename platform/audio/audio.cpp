/*
 * Passes play, stop and volume requests from sources and mixers to the current runtime's
 * AudioDevice, and works out where a source is heard from. The device is looked up again on each
 * request; without one, sources do nothing and a mixer just keeps its values. A device that calls
 * Record gets a log entry whose place is computed at that moment, so later movement does not
 * change it.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/camera.h"

namespace hh {

namespace {
AudioDevice* Device() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<AudioDevice>() : nullptr;
}
}  // namespace

// Sets only names already in the map; an unknown one is refused, not added. The value is stored
// unclamped before the device hears of it.
bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    it->second = value;
    if (auto* d = Device()) {
        if (name == "VolumeDefault") d->SetMusicGain(value);
        if (name == "VolumeMaster") d->SetMasterGain(value);
        if (name == "VolumeEffects") d->SetEffectsGain(value);
    }
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float* value) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    *value = it->second;
    return true;
}

void AudioMixer::Describe(KindBuilder<AudioMixer>& k) {
    k.custom("parameters", "{ \"Name\": number, ... }",
             [](AudioMixer& m, const nlohmann::json& v, SceneResolver&) -> std::string {
                 if (!v.is_object()) return "expected { \"VolumeDefault\": 1, ... }";
                 for (auto& [name, value] : v.items()) {
                     float f;
                     if (auto e = detail::SetFloat(f, value); !e.empty()) return name + ": " + e;
                     // Loading may add names, which is how a mixer comes to expose more than its
                     // default "VolumeDefault".
                     m.parameters[name] = f;
                 }
                 return "";
             },
             [](const AudioMixer& m) {
                 std::string s;
                 for (auto& [n, v] : m.parameters) s += (s.empty() ? "" : " ") + n + "=" + detail::FormatFloat(v);
                 return s;
             });
}

void AudioSource::Start() {
    if (playOnStart) Play();
}

void AudioSource::Play() {
    if (!isAliveComponent()) return;
    if (auto* d = Device()) d->Play(*this, clip, volume, false);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!isAliveComponent()) return;
    if (auto* d = Device()) d->Play(*this, c, volume * volumeScale, true);
}

void AudioSource::Stop() {
    if (auto* d = Device()) d->Stop(*this);
}

void AudioSource::Describe(KindBuilder<AudioSource>& k) {
    k.field("clip", &AudioSource::clip).optional()
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("music", &AudioSource::music)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("caption", &AudioSource::caption);
}

SoundPlace PlaceFrom(Vec3 listener, Vec3 listenerRight, Vec3 source, float minDistance) {
    SoundPlace p;
    const Vec3 to = source - listener;
    const float d = Length(to);
    // Written as a negation so that NaN also ends here, centred at full gain; it also keeps zero
    // out of the division below.
    if (!(d > 1e-4f) || !std::isfinite(d)) return p;
    // Up and down carry no side: only the part of the way along the listener's right pans.
    const float rightLength = Length(listenerRight);
    // A source 3 to the right and 4 ahead is 5 away and pans 3 / 5 = 0.6. The clamp takes off
    // rounding beyond 1.
    if (rightLength > 1e-6f) p.pan = std::clamp(Dot(to, listenerRight) / (rightLength * d), -1.0f, 1.0f);
    const float near = minDistance > 0.01f ? minDistance : 0.01f;
    // With minDistance 1.5, a source 6 away gets 0.25; from 30 on the gain stays at kQuietest.
    if (d > near) p.gain = std::max(kQuietest, near / d);
    return p;
}

SoundPlace PlaceOf(const AudioSource& s) {
    if (!s.spatial || s.music || !s.gameObject()) return {};
    Camera* listener = Camera::main();
    if (!listener || listener->gameObject()->scene() != s.gameObject()->scene()) return {};
    const GameObject* ear = listener->gameObject();
    return PlaceFrom(ear->position(), ear->rotation() * Vec3{1, 0, 0}, s.gameObject()->position(), s.minDistance);
}

void PlayLog::push_back(PlayRecord play) {
    // Counting each dropped play keeps the numbers of the others fixed: at capacity 2, a third
    // play leaves numbers 1 and 2, and size() is 3.
    if (kept_.size() == capacity_) {
        kept_.pop_front();
        ++dropped_;
    }
    kept_.push_back(std::move(play));
}

// Numbering restarts at 0, so a size() remembered from before no longer marks a reader's position.
void PlayLog::clear() {
    kept_.clear();
    dropped_ = 0;
}

void AudioDevice::Record(const AudioSource& s, const AudioClip* c, float volume, bool oneShot) {
    Runtime* rt = Runtime::current();
    // The values follow PlayRecord's field order. A missing clip is logged with an empty name, a
    // missing runtime as time 0.
    plays_.push_back({s.gameObject()->path(), c ? c->name : "", volume, oneShot, s.music, rt ? rt->time() : 0,
                      PlaceOf(s), s.caption});
}

void RegisterAudioKinds(Registry& r) {
    r.Add<AudioMixer>("platform/audio",
                      "The mixer whose exposed float parameters (\"VolumeDefault\") set the loudness of the sources "
                      "routed to it.");
    r.Add<AudioSource>("platform/audio",
                       "A sound source at its object: plays its own clip, or a given clip once at a volume.");
}

}  // namespace hh
