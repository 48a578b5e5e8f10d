#include "platform/audio/sdl_audio.h"

#include <SDL.h>

#include "platform/io/log.h"

namespace hh {

SdlAudioDevice::SdlAudioDevice(int sampleRate) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            offReason_ = std::string("no sound driver (") + SDL_GetError() + ")";
            Log::Info("sound is off: " + offReason_);
            return;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms at 44.1 kHz: short enough for a door slam to feel at once
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // The mixer is made before the device can call back; SDL converts anything else it needs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        offReason_ = std::string("no sound device (") + SDL_GetError() + ")";
        Log::Info("sound is off: " + offReason_);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return;
    }
    mixer_ = std::make_unique<VoiceMixer>(have.freq, have.channels);
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // the callback has returned for good after this
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / int(sizeof(std::int16_t)) / d->mixer_->channels();
    d->mixer_->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SdlAudioDevice::Play(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot) {
    Record(source, clip, volume, oneShot);
    if (!mixer_ || !clip) return;
    const SoundPlace p = plays_.back().place;
    VoiceOptions o{.loop = !oneShot && source.loop, .music = source.music, .place = {p.pan, p.gain}};
    if (oneShot) mixer_->PlayOneShotFrom(&source, *clip, volume, o);
    else mixer_->Play(&source, *clip, volume, o);
    if (source.spatial && !source.music) placed_.insert(&source);
}

void SdlAudioDevice::Stop(const AudioSource& source) {
    if (mixer_) mixer_->Stop(&source);
}

void SdlAudioDevice::SetMasterGain(float gain) {
    AudioDevice::SetMasterGain(gain);
    if (mixer_) mixer_->SetMasterGain(gain);
}

void SdlAudioDevice::SetEffectsGain(float gain) {
    AudioDevice::SetEffectsGain(gain);
    if (mixer_) mixer_->SetEffectsGain(gain);
}

void SdlAudioDevice::SetMusicGain(float gain) {
    if (gain == gain) musicGain_ = gain;
    if (mixer_) mixer_->SetMusicGain(gain);
}

void SdlAudioDevice::SceneUnloading(Scene&) {
    placed_.clear();
    if (mixer_) mixer_->ReleaseOwners();
}

void SdlAudioDevice::LatePhase() {
    // Once a frame, after everything moved: the voices of spatial sources follow their source
    // and the camera. Only sources that played in this scene are looked at; their objects live
    // as long as the scene does (a scene keeps even destroyed objects), so the pointers hold.
    if (!mixer_ || placed_.empty()) return;
    for (auto it = placed_.begin(); it != placed_.end();) {
        const AudioSource* s = *it;
        if (s->isAliveComponent() && s->gameObject()->activeInHierarchy()) {
            const SoundPlace p = PlaceOf(*s);
            mixer_->Place(s, {p.pan, p.gain});
            ++it;
            continue;
        }
        // Gone or hidden: a short sound rings out where it was (a key picked up and removed),
        // a loop would go on for ever from nowhere, so it stops.
        if (s->loop) mixer_->Stop(s);
        it = placed_.erase(it);
    }
}

}  // namespace hh
