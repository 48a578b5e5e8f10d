#include "platform/audio/audio.h"

#include <nlohmann/json.hpp>

namespace hh {

namespace {
AudioDevice* Device() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<AudioDevice>() : nullptr;
}
}  // namespace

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
        .field("music", &AudioSource::music);
}

void AudioDevice::Record(const AudioSource& s, const AudioClip* c, float volume, bool oneShot) {
    Runtime* rt = Runtime::current();
    plays_.push_back({s.gameObject()->path(), c ? c->name : "", volume, oneShot, s.music, rt ? rt->time() : 0});
}

void RegisterAudioKinds(Registry& r) {
    r.Add<AudioMixer>("platform/audio",
                      "The mixer whose exposed float parameters (\"VolumeDefault\") set the loudness of the sources "
                      "routed to it.");
    r.Add<AudioSource>("platform/audio",
                       "A sound source at its object: plays its own clip, or a given clip once at a volume.");
}

}  // namespace hh
