/*
 * Turns clips into mono float buffers at the output rate and sums the playing voices into 16-bit
 * PCM. A start converts the clip first, then adds a voice holding a shared pointer to the result;
 * Mix advances every voice, sums into a stereo scratch buffer and writes the output channels from
 * it. Voices and gains are guarded by mutex_, the conversion cache by convertMutex_, and the two
 * are not held together.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {
VoicePlace Sane(VoicePlace p) {
    // Only NaN differs from itself, and std::clamp would let it through, so it is caught before
    // clamping.
    p.pan = p.pan == p.pan ? std::clamp(p.pan, -1.0f, 1.0f) : 0.0f;
    p.gain = p.gain == p.gain ? std::clamp(p.gain, 0.0f, 1.0f) : 1.0f;
    return p;
}
}  // namespace

ChannelGains PanGains(float pan) {
    pan = pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const float drop = 1.0f - kFarSide;
    // Only the side away from the sound drops: pan 0.5 gives left 1 - 0.75 * 0.5 = 0.625 and right
    // 1, pan -1 gives left 1 and right 0.25.
    return {1.0f - drop * std::max(0.0f, pan), 1.0f - drop * std::max(0.0f, -pan)};
}

VoiceMixer::VoiceMixer(int sampleRate, int channels)
    : rate_(std::clamp(sampleRate, 8000, 192000)), channels_(std::clamp(channels, 1, 8)) {}

VoiceMixer::Samples VoiceMixer::Convert(const AudioClip& clip) {
    std::lock_guard lock(convertMutex_);
    auto it = converted_.find(&clip);
    if (it != converted_.end() && it->second.name == clip.name && it->second.sourceSamples == clip.samples.size() &&
        it->second.sourceRate == clip.sampleRate)
        return it->second.samples;

    auto out = std::make_shared<std::vector<float>>();
    const int ch = std::max(1, clip.channels);
    // Integer division drops an incomplete last frame, so the loop below stays inside the samples.
    const size_t frames = clip.samples.size() / size_t(ch);
    if (frames > 0 && clip.sampleRate > 0) {
        // Down to mono first, then to the output rate.
        std::vector<float> mono(frames);
        for (size_t f = 0; f < frames; ++f) {
            float sum = 0;
            for (int c = 0; c < ch; ++c) sum += float(clip.samples[f * size_t(ch) + size_t(c)]);
            mono[f] = sum / (32768.0f * float(ch));
        }
        if (clip.sampleRate == rate_) {
            *out = std::move(mono);
        } else {
            // Source frames per output frame: 22050 Hz into 44100 gives 0.5, so 100 frames become
            // 200. The last one reads at 99.5, where k + 1 would be past the end and the last
            // sample is held instead.
            const double step = double(clip.sampleRate) / double(rate_);
            const size_t outFrames = std::max<size_t>(1, size_t(std::floor(double(frames) / step)));
            out->resize(outFrames);
            for (size_t i = 0; i < outFrames; ++i) {
                double at = double(i) * step;
                size_t k = std::min(size_t(at), frames - 1);
                float t = float(at - double(k));
                float a = mono[k], b = mono[std::min(k + 1, frames - 1)];
                (*out)[i] = a + (b - a) * t;
            }
        }
    }
    Samples shared = out;
    // Replacing an entry leaves voices on the old buffer unharmed, as each holds its own
    // reference.
    converted_[&clip] = {clip.name, clip.samples.size(), clip.sampleRate, shared};
    return shared;
}

void VoiceMixer::Add(Voice v) {
    // Called with mutex_ held.
    if (int(voices_.size()) >= kMaxVoices) {
        // Voices are appended, so the first match is the oldest. When all are music, the oldest
        // music voice goes.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.options.music; });
        voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
    }
    voices_.push_back(std::move(v));
}

void VoiceMixer::Start(const void* owner, const void* from, const AudioClip& clip, float volume, VoiceOptions options) {
    // Converted before mutex_ is taken, so a long clip does not hold up Mix.
    Samples s = Convert(clip);
    if (s->empty()) return;
    options.place = Sane(options.place);
    std::lock_guard lock(mutex_);
    // Erasing before Add frees the owner's slot, so a restart at the voice limit pushes nobody
    // else out.
    if (owner) std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
    Add({owner, from, std::move(s), 0, std::clamp(volume, 0.0f, 1.0f), options});
}

void VoiceMixer::Play(const void* owner, const AudioClip& clip, float volume, VoiceOptions options) {
    Start(owner, owner, clip, volume, options);
}

void VoiceMixer::PlayOneShot(const AudioClip& clip, float volume, VoiceOptions options) {
    Start(nullptr, nullptr, clip, volume, options);
}

void VoiceMixer::PlayOneShotFrom(const void* from, const AudioClip& clip, float volume, VoiceOptions options) {
    Start(nullptr, from, clip, volume, options);
}

void VoiceMixer::Place(const void* from, VoicePlace place) {
    if (!from) return;
    place = Sane(place);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.from == from) v.options.place = place;
}

void VoiceMixer::Stop(const void* owner) {
    if (!owner) return;
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

void VoiceMixer::ReleaseOwners() {
    std::lock_guard lock(mutex_);
    // Loops go first: once owners are cleared, Stop could no longer reach them.
    std::erase_if(voices_, [](const Voice& v) { return v.options.loop; });
    for (Voice& v : voices_) v.owner = v.from = nullptr;
}

void VoiceMixer::SetMusicGain(float gain) {
    if (!(gain == gain)) return;
    std::lock_guard lock(mutex_);
    musicGain_ = std::clamp(gain, 0.0f, 1.0f);
}

void VoiceMixer::SetMasterGain(float gain) {
    if (!(gain == gain)) return;
    std::lock_guard lock(mutex_);
    masterGain_ = std::clamp(gain, 0.0f, 1.0f);
}

void VoiceMixer::SetEffectsGain(float gain) {
    if (!(gain == gain)) return;
    std::lock_guard lock(mutex_);
    effectsGain_ = std::clamp(gain, 0.0f, 1.0f);
}

float VoiceMixer::musicGain() const {
    std::lock_guard lock(mutex_);
    return musicGain_;
}

int VoiceMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

void VoiceMixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    // The scratch is stereo whatever channels_ is; the output layout is made at the end.
    scratch_.assign(size_t(frames) * 2, 0.0f);
    const float step = 1.0f / float(frames);
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const float gain = v.volume * masterGain_ * (v.options.music ? musicGain_ : effectsGain_);
        const ChannelGains pan = PanGains(v.options.place.pan);
        const float toLeft = pan.left * v.options.place.gain, toRight = pan.right * v.options.place.gain;
        if (v.left < 0) v.left = toLeft, v.right = toRight;  // a new voice starts where it is
        const float fromLeft = v.left, fromRight = v.right;
        for (int f = 0; f < frames; ++f) {
            // Start rejects empty clips, so after the wrap to 0 there is a sample to read.
            if (v.position >= s.size()) {
                if (!v.options.loop) break;
                v.position = 0;
            }
            // Reaches 1 on the last frame (0.25, 0.5, 0.75, 1 for four), so the next buffer
            // continues from the gain reached here.
            const float t = float(f + 1) * step;
            const float x = s[v.position++] * gain;
            scratch_[size_t(f) * 2] += x * (fromLeft + (toLeft - fromLeft) * t);
            scratch_[size_t(f) * 2 + 1] += x * (fromRight + (toRight - fromRight) * t);
        }
        v.left = toLeft, v.right = toRight;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.options.loop && v.position >= v.samples->size(); });
    // Clamped before scaling, since overlapping voices can sum past 1 and would not fit 16 bits.
    auto toPcm = [](float x) { return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); };
    for (int f = 0; f < frames; ++f) {
        const float l = scratch_[size_t(f) * 2], r = scratch_[size_t(f) * 2 + 1];
        std::int16_t* frame = out + size_t(f) * size_t(channels_);
        if (channels_ == 1) {
            frame[0] = toPcm((l + r) * 0.5f);
            continue;
        }
        frame[0] = toPcm(l);
        frame[1] = toPcm(r);
        for (int c = 2; c < channels_; ++c) frame[c] = toPcm((l + r) * 0.5f);
    }
}

}  // namespace hh
