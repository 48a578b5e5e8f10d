/*
 * Decodes WAV bytes into interleaved 16-bit samples and keeps one shared clip per full path. Load
 * checks the path, looks in the cache, and only then reads the file and hands its bytes to
 * ParseWav. A clip is cached only after it parses, so a failed load is tried again on the next
 * request. The cache owns the clips and callers get plain pointers into it.
 */
#include "platform/core/audio_clip.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/io/files.h"

namespace hh {

namespace {
// Built by shifts, so the result does not depend on the host's byte order. The top byte is made
// unsigned first, because it would otherwise be shifted into the sign bit of an int.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
}  // namespace

bool ParseWav(const std::uint8_t* b, size_t n, AudioClip* out, std::string* error) {
    auto fail = [&](const char* m) {
        *error = m;
        return false;
    };
    // The length test comes first so that the comparisons stay inside the buffer. The size stored
    // in bytes 4 to 7 is not used; the walk below is bounded by n.
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        std::uint32_t size = U32(&b[pos + 4]);
        size_t body = pos + 8;
        // Written as a subtraction because body + size could wrap where size_t is 32 bits; the
        // loop condition ensures body is at most n.
        if (size > n - body) return fail("a chunk runs past the end of the file");
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            if (size < 16) return fail("the fmt chunk is too short");
            format = U16(&b[body]);
            channels = U16(&b[body + 2]);
            rate = int(U32(&b[body + 4]));
            bits = U16(&b[body + 14]);
            if (format == 0xFFFE && size >= 26) format = U16(&b[body + 24]);  // extensible: sub-format
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            data = &b[body];
            dataSize = size;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next header at
        // 26.
        pos = body + size + (size & 1);
    }
    // Judged only after the whole walk, so the chunks may come in either order; if one is
    // repeated, the last counts.
    if (!format) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (channels < 1 || channels > 8) return fail("unsupported channel count");
    // A stored rate too large for int turns negative above and is refused here as well.
    if (rate < 1000 || rate > 384000) return fail("unsupported sample rate");
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return fail("unsupported sample format (PCM 8/16/24/32-bit or 32-bit float)");
    size_t bytesPer = size_t(bits / 8);
    size_t count = dataSize / bytesPer;
    // Drops an incomplete last frame. For 16-bit stereo, 11 bytes hold 5 whole samples, of which 4
    // are kept as two frames.
    count -= count % size_t(channels);
    // The output is first written here, after the last check, so a failed parse leaves it
    // unchanged.
    out->sampleRate = rate;
    out->channels = channels;
    if constexpr (std::endian::native == std::endian::little) {
        // The common file: 16-bit little-endian samples are already what we keep, copied in one
        // block (a chunk starts on an even byte, so the samples sit where 16-bit values may).
        if (pcm && bits == 16 && reinterpret_cast<std::uintptr_t>(data) % alignof(std::int16_t) == 0) {
            const auto* first = reinterpret_cast<const std::int16_t*>(data);
            out->samples.assign(first, first + count);
            return true;
        }
    }
    out->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * bytesPer;
        int v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, p, 4);
            // Only NaN differs from itself. It becomes silence, since converting it to int is
            // undefined.
            if (!(f == f)) f = 0;
            f = f > 1 ? 1 : f < -1 ? -1 : f;
            v = int(f * 32767.0f);
        } else if (bits == 8) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            v = (int(p[0]) - 128) << 8;
        } else if (bits == 16) {
            v = std::int16_t(U16(p));
        } else if (bits == 24) {
            // Keeps the upper two of three little-endian bytes: 0x123456 becomes 0x1234. The
            // 32-bit case below likewise skips its two low bytes.
            v = std::int16_t(U16(p + 1));
        } else {
            v = std::int16_t(U16(p + 2));
        }
        out->samples[i] = std::int16_t(v);
    }
    return true;
}

AudioClip* ClipCache::Load(const std::string& folder, const std::string& rel, std::string* error) {
    if (rel.empty()) {
        *error = "expected a WAV path under the scenes folder, got an empty string";
        return nullptr;
    }
    // The path comes from a data file: keep it inside the scenes folder.
    if (rel[0] == '/' || rel.find('\\') != std::string::npos || rel == ".." || rel.rfind("../", 0) == 0 ||
        rel.find("/../") != std::string::npos || (rel.size() >= 3 && rel.compare(rel.size() - 3, 3, "/..") == 0)) {
        *error = "the clip path \"" + rel + "\" must stay inside the scenes folder";
        return nullptr;
    }
    // Keyed by the full path: one runtime may read scenes from more than one folder.
    const std::string full = folder + "/" + rel;
    // A hit returns the same clip without touching the disk, so a file changed since its first
    // load is not read again.
    if (auto it = clips_.find(full); it != clips_.end()) return it->second.get();
    std::string text, why;
    bool missing = false;
    if (!ReadFile(full, &text, &why, &missing)) {
        *error = missing ? "no audio file \"" + rel + "\" under " + folder
                         : "the audio file \"" + rel + "\" cannot be read: " + why;
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    if (!ParseWav(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), clip.get(), &why)) {
        *error = "the audio file \"" + rel + "\" cannot be read: " + why;
        return nullptr;
    }
    clip->name = rel;
    // Taken before the move, which leaves clip null.
    AudioClip* raw = clip.get();
    clips_[full] = std::move(clip);
    return raw;
}

}  // namespace hh
