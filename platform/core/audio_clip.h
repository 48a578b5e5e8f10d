// Audio clips: WAV files under the scenes folder, loaded once and shared.
//
// A clip holds its samples as 16-bit signed PCM, interleaved by channel. Scene files name clips
// by their path relative to the scenes folder ("sounds/locked.wav"); the path may not leave it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hh {

class AudioClip {
public:
    std::string name;  // the path as the scene file wrote it
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    float lengthSeconds() const {
        return sampleRate > 0 && channels > 0 ? float(samples.size()) / float(channels) / float(sampleRate) : 0;
    }
};

// Parses a RIFF/WAVE file (PCM 8/16/24/32-bit or 32-bit float, any channel count).
bool ParseWav(const std::uint8_t* bytes, size_t size, AudioClip* out, std::string* error);

class ClipCache {
public:
    // `relativePath` under `folder`; nullptr and a message when missing, outside the folder or bad.
    AudioClip* Load(const std::string& folder, const std::string& relativePath, std::string* error);

private:
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
};

}  // namespace hh
