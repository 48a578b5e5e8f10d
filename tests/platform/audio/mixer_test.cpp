// The voice mixer: what comes out for the clips played, restarts, one-shots, loops, the music
// gain, resampling, clamping and the voice limit.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/mixer.h"

namespace hh {
namespace {

// Makes a mono clip, so the number of samples is also the number of frames. The default rate
// equals that of the mixers built at 44100, whose output then needs no resampling.
AudioClip Clip(std::vector<std::int16_t> samples, int rate = 44100, const char* name = "sounds/x.wav") {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    c.channels = 1;
    c.samples = std::move(samples);
    return c;
}

// The samples are 100, 200, 300 and so on, so an output value tells which position was played.
// Keep n at 327 or below: the 328th value, 32800, does not fit in 16 bits.
AudioClip Ramp(int n, int rate = 44100) {
    std::vector<std::int16_t> s;
    for (int i = 0; i < n; ++i) s.push_back(std::int16_t((i + 1) * 100));
    return Clip(s, rate);
}

std::vector<std::int16_t> Mix(VoiceMixer& m, int frames) {
    // Filled with -1 so that a sample Mix fails to write is not mistaken for silence.
    std::vector<std::int16_t> out(size_t(frames) * size_t(m.channels()), -1);
    m.Mix(out.data(), frames);
    return out;
}

// Approximately the clip's own value: samples pass through float and back.
#define EXPECT_SAMPLE(got, want) EXPECT_NEAR(got, want, 1)

TEST(VoiceMixerTest, AClipComesOutOnEveryChannelThenSilence) {
    VoiceMixer m(44100, 2);
    AudioClip ramp = Ramp(4);
    m.Play(nullptr, ramp, 1);
    std::vector<std::int16_t> out = Mix(m, 6);
    for (int f = 0; f < 4; ++f) {
        EXPECT_SAMPLE(out[size_t(f) * 2], (f + 1) * 100);
        EXPECT_SAMPLE(out[size_t(f) * 2 + 1], (f + 1) * 100);
    }
    // With two channels interleaved, index 8 is the left side of frame 4, the first after the
    // clip, and index 11 the right side of frame 5, the last.
    EXPECT_EQ(out[8], 0);
    EXPECT_EQ(out[11], 0);
    EXPECT_EQ(m.voiceCount(), 0) << "a finished voice is gone";
    EXPECT_EQ(Mix(m, 3), std::vector<std::int16_t>(6, 0));
}

TEST(VoiceMixerTest, PlayRestartsTheSourcesVoiceAndOneShotsAddUp) {
    VoiceMixer m(44100, 1);
    AudioClip ramp = Ramp(10);
    int source = 0;  // any address stands for a source
    m.Play(&source, ramp, 1);
    // Moves the voice five samples on. Without a restart the next sample would be 600, so the 100
    // expected below proves that it began again.
    Mix(m, 5);
    m.Play(&source, ramp, 1);
    EXPECT_EQ(m.voiceCount(), 1);
    EXPECT_SAMPLE(Mix(m, 1)[0], 100) << "from the start again";
    m.PlayOneShot(ramp, 1);
    m.PlayOneShot(ramp, 0.5f);
    EXPECT_EQ(m.voiceCount(), 3);
    // The restarted voice is at its 2nd sample (200), the one-shots at their 1st (100 and 50).
    EXPECT_SAMPLE(Mix(m, 1)[0], 200 + 100 + 50);
    m.Stop(&source);
    EXPECT_EQ(m.voiceCount(), 2) << "stopping a source leaves its one-shots";
}

TEST(VoiceMixerTest, MusicGainScalesMusicOnlyAndAtOnce) {
    VoiceMixer m(44100, 1);
    // A constant clip makes the output depend on gains alone, and the loudest sum here, 15000,
    // stays clear of the clamp.
    AudioClip tone = Clip(std::vector<std::int16_t>(100, 10000));
    int music = 0;
    m.Play(&music, tone, 1, {.loop = true, .music = true});
    m.PlayOneShot(tone, 0.5f);
    EXPECT_SAMPLE(Mix(m, 1)[0], 10000 + 5000);
    m.SetMusicGain(0.2f);
    EXPECT_SAMPLE(Mix(m, 1)[0], 2000 + 5000) << "the playing music follows the new gain";
    // The gain is held between 0 and 1, so 7 becomes 1 and -1 becomes 0.
    m.SetMusicGain(7);
    EXPECT_EQ(m.musicGain(), 1) << "clamped";
    m.SetMusicGain(-1);
    EXPECT_EQ(m.musicGain(), 0);
    m.SetMusicGain(std::nanf(""));
    EXPECT_EQ(m.musicGain(), 0) << "NaN ignored";
}

TEST(VoiceMixerTest, LoopsRunUntilTheSceneLetsGo) {
    VoiceMixer m(44100, 1);
    AudioClip ramp = Ramp(3);
    int wind = 0;
    m.Play(&wind, ramp, 1, {.loop = true});
    m.PlayOneShot(ramp, 1);
    // Seven frames of a three-sample loop reach its first sample again at frames 3 and 6. The
    // one-shot ends after frame 2, so from there on the loop is heard alone.
    std::vector<std::int16_t> out = Mix(m, 7);
    EXPECT_SAMPLE(out[3], 100) << "the loop starts over";
    EXPECT_SAMPLE(out[6], 100);
    m.PlayOneShot(ramp, 1);
    m.ReleaseOwners();
    EXPECT_EQ(m.voiceCount(), 1) << "the loop stops, the one-shot rings out";
    int door = 0;
    m.Play(&door, ramp, 1);
    m.ReleaseOwners();
    EXPECT_EQ(m.voiceCount(), 2) << "a short sound of the old scene plays on";
    // If the old voice still belonged to `door`, this would restart it and the count would stay at
    // 2.
    m.Play(&door, ramp, 1);
    EXPECT_EQ(m.voiceCount(), 3) << "and no longer belongs to a source that may be reused";
}

TEST(VoiceMixerTest, ResamplesToTheOutputRate) {
    // A 441 Hz sine at 22050 Hz, played at 44100 Hz: twice the samples, the same pitch.
    const int rate = 22050, n = 2205;
    std::vector<std::int16_t> s;
    for (int i = 0; i < n; ++i) s.push_back(std::int16_t(std::lround(12000 * std::sin(2 * std::numbers::pi * 441 * i / rate))));
    AudioClip sine = Clip(s, rate);
    VoiceMixer m(44100, 1);
    m.PlayOneShot(sine, 1);
    // The 100 extra frames leave silence after the clip, so that the end of the sound can be
    // found.
    std::vector<std::int16_t> out = Mix(m, 2 * n + 100);
    int lastSound = 0, crossings = 0;
    for (int i = 1; i < int(out.size()); ++i) {
        if (out[size_t(i)] != 0) lastSound = i;
        // Counts changes of sign, two per cycle, with zero taken as positive. The last frames are
        // left out so that the fall into silence is not counted.
        if ((out[size_t(i) - 1] < 0) != (out[size_t(i)] < 0) && i < 2 * n - 2) ++crossings;
    }
    EXPECT_NEAR(lastSound, 2 * n, 3) << "0.1 s of sound at either rate";
    EXPECT_NEAR(crossings, 2 * 44, 3) << "44 cycles in 0.1 s at 441 Hz";
    // Stereo at 11025 Hz from a stereo clip: mono sum, half the frames.
    AudioClip stereo;
    stereo.sampleRate = 22050;
    stereo.channels = 2;
    // Four stereo frames whose sides average 2000. At half the rate they fill two output frames,
    // so index 3 still has sound and index 4, the left side of the third frame, has none.
    stereo.samples = {1000, 3000, 1000, 3000, 1000, 3000, 1000, 3000};
    VoiceMixer half(11025, 2);
    half.PlayOneShot(stereo, 1);
    std::vector<std::int16_t> h = Mix(half, 3);
    EXPECT_SAMPLE(h[0], 2000);
    EXPECT_SAMPLE(h[3], 2000);
    EXPECT_EQ(h[4], 0);
}

TEST(VoiceMixerTest, LoudSumsClampAndVoicesAreCapped) {
    VoiceMixer m(44100, 1);
    AudioClip loud = Clip(std::vector<std::int16_t>(50, 30000));
    AudioClip low = Clip(std::vector<std::int16_t>(50, -30000), 44100, "sounds/low.wav");
    m.PlayOneShot(loud, 1);
    m.PlayOneShot(loud, 1);
    EXPECT_EQ(Mix(m, 1)[0], 32767) << "clamped, not wrapped round to a negative";
    // The two loud voices are still playing, so two low ones would only cancel them. Four bring
    // the sum to -60000, which is held at -32767, the mirror of the upper limit.
    m.PlayOneShot(low, 1);
    m.PlayOneShot(low, 1);
    m.PlayOneShot(low, 1);
    m.PlayOneShot(low, 1);
    EXPECT_EQ(Mix(m, 1)[0], -32767);

    VoiceMixer capped(44100, 1);
    int music = 0;
    capped.Play(&music, loud, 0.1f, {.loop = true, .music = true});
    // Eight more than the limit, on top of the music, so the mixer has to choose which voices to
    // keep.
    for (int i = 0; i < VoiceMixer::kMaxVoices + 8; ++i) capped.PlayOneShot(loud, 0.01f);
    EXPECT_EQ(capped.voiceCount(), VoiceMixer::kMaxVoices);
    // Silences the music without removing it. Each one-shot gives 30000 * 0.01 = 300, so a total
    // one voice short of the limit means the music still holds a place.
    capped.SetMusicGain(0);
    EXPECT_SAMPLE(Mix(capped, 1)[0], (VoiceMixer::kMaxVoices - 1) * 300) << "the music kept its place";
    // An empty clip makes no voice at all.
    capped.PlayOneShot(Clip({}), 1);
    EXPECT_EQ(capped.voiceCount(), VoiceMixer::kMaxVoices);
}

TEST(VoiceMixerTest, PanKeepsTheMiddleAtFullLevelAndDropsTheFarSide) {
    // `left` and `right` are the level expected on each side before the gain of 0.5. The near side
    // stays at 1 while the far side falls in a straight line to kFarSide: at a pan of -0.5 the
    // right side is halfway there.
    struct Case {
        float pan, left, right;
    } cases[] = {
        {0, 1, 1},  {-1, 1, kFarSide},  {1, kFarSide, 1},  {-0.5f, 1, 1 - 0.5f * (1 - kFarSide)},
        {-7, 1, kFarSide} /* clamped */,  {std::nanf(""), 1, 1} /* the middle */,
    };
    for (const Case& c : cases) {
        VoiceMixer m(44100, 2);
        AudioClip ramp = Ramp(4);
        m.PlayOneShot(ramp, 1, {.place = {.pan = c.pan, .gain = 0.5f}});
        std::vector<std::int16_t> out = Mix(m, 4);
        for (int f = 0; f < 4; ++f) {
            EXPECT_NEAR(out[size_t(f) * 2], (f + 1) * 100 * 0.5f * c.left, 1) << "pan " << c.pan << " frame " << f;
            EXPECT_NEAR(out[size_t(f) * 2 + 1], (f + 1) * 100 * 0.5f * c.right, 1) << "pan " << c.pan << " frame " << f;
        }
    }
}

TEST(VoiceMixerTest, PlaceMovesASourcesVoicesGraduallyAndLeavesOthers) {
    VoiceMixer m(44100, 2);
    AudioClip flat = Clip(std::vector<std::int16_t>(4000, 1000));
    int source = 0, other = 0;
    m.Play(&source, flat, 1, {.loop = true, .place = {.pan = -1}});
    // Tied to the source for placing but not for stopping: Place moves this one-shot along with
    // the loop, while Stop ends only the loop.
    m.PlayOneShotFrom(&source, flat, 1, {.place = {.pan = -1}});
    m.Play(&other, flat, 1, {.loop = true});
    std::vector<std::int16_t> before = Mix(m, 100);
    EXPECT_NEAR(before[0], 1000 * (1 + 1 + 1), 2) << "left: both of the source's voices and the other";
    EXPECT_NEAR(before[1], 1000 * (kFarSide * 2 + 1), 2);

    m.Place(&source, {.pan = 1, .gain = 0.5f});
    std::vector<std::int16_t> gliding = Mix(m, 100);
    const float leftEnd = 1000 * (2 * 0.5f * kFarSide + 1), rightEnd = 1000 * (2 * 0.5f + 1);
    // No jump at the first sample of the buffer; the new place is reached at its end.
    EXPECT_GT(gliding[0], leftEnd + 0.9f * (before[0] - leftEnd));
    EXPECT_NEAR(gliding[99 * 2], leftEnd, 2);
    EXPECT_NEAR(gliding[99 * 2 + 1], rightEnd, 2);
    for (int f = 1; f < 100; ++f)
        EXPECT_LE(gliding[size_t(f) * 2], gliding[size_t(f - 1) * 2]) << "the left side only falls, frame " << f;
    std::vector<std::int16_t> after = Mix(m, 10);
    EXPECT_NEAR(after[0], leftEnd, 2);
    EXPECT_NEAR(after[1], rightEnd, 2);

    m.Stop(&source);
    m.Place(&source, {.pan = -1});  // the one-shot that rings on still follows it
    // Lets the move back to the left finish, since a new place is reached only at the end of a
    // buffer. What then remains on the left is the one-shot at full gain and the other source,
    // 1000 each.
    Mix(m, 10);
    EXPECT_NEAR(Mix(m, 1)[0], 1000 * (1 + 1), 2);
}

TEST(VoiceMixerTest, MonoOutputHearsBothSidesAveraged) {
    VoiceMixer m(44100, 1);
    AudioClip ramp = Ramp(2);
    m.PlayOneShot(ramp, 1, {.place = {.pan = 1}});
    // Panned hard right, the left side plays at kFarSide and the right at 1, and the single
    // channel carries their mean.
    EXPECT_SAMPLE(Mix(m, 1)[0], 100 * (1 + kFarSide) / 2);
}

}  // namespace
}  // namespace hh
