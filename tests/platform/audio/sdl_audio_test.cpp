// The SDL sound device, heard through SDL's disk driver: the samples it writes are what a speaker
// would get. Also: no sound device at all still leaves a game that starts and records its plays.
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/sdl_audio.h"
#include "platform/core/scene_file.h"
#include "platform/io/log.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::ScratchFolder;

// Every source shares one tone, so two recordings differ only in how it was played. Music loops
// and is flagged as music; Door is neither, which suits it to one-shots. The clip paths are
// relative to the folder passed to BuildSceneFromText, where the fixture writes the WAV.
constexpr const char* kScene = R"({ "objects": [
    { "name": "Game", "components": [ { "type": "AudioMixer" } ] },
    { "name": "Music", "components": [
        { "type": "AudioSource", "clip": "sounds/tone.wav", "loop": true, "music": true } ] },
    { "name": "Door", "components": [ { "type": "AudioSource", "clip": "sounds/tone.wav" } ] } ] })";

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The name pointer is kept without a copy, so the name must outlive the object; the tests here
    // pass string literals. The old value is copied, because setenv may replace the storage that
    // getenv pointed to.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    // A variable that did not exist is removed again, not left empty. That is why had_ is kept
    // beside old_: an empty string can be a real earlier value.
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class SdlAudioTest : public ::testing::Test {
public:
    SdlAudioTest() {
        testing::RegisterTestKinds();
        // A quiet 440 Hz tone, a second long, at the scenes' rate.
        std::vector<std::int16_t> tone;
        // At one second the tone outlasts each recording that plays it without looping. Its peak
        // of 8000 lets two full voices add up to 16000, well under the 16-bit limit of 32767, so
        // sums stay linear.
        for (int i = 0; i < 22050; ++i)
            tone.push_back(std::int16_t(std::lround(8000 * std::sin(2 * 3.14159265 * 440 * i / 22050.0))));
        folder.WriteWav("sounds/tone.wav", tone, 22050);
    }

    // Runs the scene on a device writing to `file`: `act` plays something, then the device
    // plays on for `seconds` of real time and is closed. Returns the device's plays.
    std::vector<PlayRecord> Session(const std::string& file, float seconds,
                                    const std::function<void(Scene&)>& act, std::string* offReason = nullptr,
                                    const char* sceneText = kScene) {
        // Both variables are declared before the runtime and so are destroyed after it: the device
        // opens and closes while they still name the disk driver and this session's file.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file);
        Runtime rt;
        auto* device = rt.AddSystem(std::make_unique<SdlAudioDevice>());
        if (offReason) *offReason = device->offReason();
        std::vector<std::string> errors;
        auto built = BuildSceneFromText(sceneText, "sound.json", 1, Registry::Global(), folder.path(), rt.clips(), &errors);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
        Scene& scene = rt.AdoptScene(std::move(built));
        // One frame runs before act. Session steps none afterwards, so an act that changes the
        // scene while a sound plays must step the runtime itself.
        rt.Step(0.01f);
        act(scene);
        // The recording grows with real time, not game time, so the thread has to wait; stepping
        // more frames would not lengthen it. For example, 0.25 becomes 250 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(int(seconds * 1000)));
        // The records are copied out here because the device that holds them goes away with rt on
        // return.
        return {device->plays().begin(), device->plays().end()};
    }

    // 16-bit samples the disk driver wrote.
    static std::vector<std::int16_t> ReadSamples(const std::string& file) {
        // A file that cannot be opened gives an empty vector, so callers check the size before
        // trusting a loudness of 0.
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The division drops an odd trailing byte: 5 bytes give 2 samples.
        std::vector<std::int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }

    // RMS of the loudest stretch of 4096 samples: start-up gaps do not water it down.
    static double LoudestRms(const std::vector<std::int16_t>& s) {
        // Only whole blocks count. A tail shorter than 4096 is ignored, and input with fewer
        // samples than one block yields 0, the same as silence.
        const size_t block = 4096;
        double best = 0;
        for (size_t at = 0; at + block <= s.size(); at += block) {
            double sum = 0;
            // Summed in double because the squares outgrow 32 bits: a sine with a peak of 8000
            // adds about 32 million per sample, or 1.3e11 per block.
            for (size_t i = at; i < at + block; ++i) sum += double(s[i]) * double(s[i]);
            best = std::max(best, std::sqrt(sum / double(block)));
        }
        return best;
    }

    // One channel of the stereo output (0 left, 1 right).
    static std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& s, int channel) {
        std::vector<std::int16_t> out;
        // Samples are interleaved left, right, left, right, so {1, 2, 3, 4} gives {1, 3} for
        // channel 0 and {2, 4} for channel 1. The input must start on a left sample.
        for (size_t i = size_t(channel); i < s.size(); i += 2) out.push_back(s[i]);
        return out;
    }

    ScratchFolder folder;
};

TEST_F(SdlAudioTest, PlayedSoundReachesTheOutputAndMusicFollowsVolumeDefault) {
    const std::string quiet = folder.path() + "/nothing.raw", loud = folder.path() + "/full.raw",
                      soft = folder.path() + "/soft.raw";
    std::string off;
    Session(quiet, 0.25f, [](Scene&) {}, &off);
    // Stops the test here if the device is off, since the empty recordings would otherwise fail
    // later with less telling messages.
    ASSERT_TRUE(off.empty()) << "the disk driver did not open: " << off;
    // Builds the act for a given volume. The inner lambda copies volume, because playMusicAt has
    // returned by the time Session calls it.
    auto playMusicAt = [](float volume) {
        return [volume](Scene& s) {
            s.Find("Game")->GetComponent<AudioMixer>()->SetFloat("VolumeDefault", volume);
            s.Find("Music")->GetComponent<AudioSource>()->Play();
        };
    };
    std::vector<PlayRecord> plays = Session(loud, 0.35f, playMusicAt(1));
    Session(soft, 0.35f, playMusicAt(0.2f));

    std::vector<std::int16_t> none = ReadSamples(quiet), full = ReadSamples(loud), low = ReadSamples(soft);
    // More than 8192 samples means at least two whole blocks for LoudestRms. Without this, an
    // empty recording would pass the silence check below.
    ASSERT_GT(none.size(), 8192u) << "the driver wrote while nothing played";
    EXPECT_EQ(LoudestRms(none), 0) << "silence before any sound";
    ASSERT_GT(full.size(), 8192u);
    const double fullRms = LoudestRms(full), lowRms = LoudestRms(low);
    EXPECT_GT(fullRms, 3000) << "an 8000-peak sine has an RMS near 5657";
    EXPECT_LT(fullRms, 7000);
    EXPECT_GT(lowRms, 0) << "quieter, not silent";
    // The gains are 1 and 0.2, so the expected ratio is 1 / 0.2 = 5. The check above that lowRms
    // is positive covers the divisor.
    EXPECT_NEAR(fullRms / lowRms, 5, 0.5) << "VolumeDefault is a linear gain";
    // The device still records like the silent one.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].source, "Music");
    EXPECT_EQ(plays[0].clip, "sounds/tone.wav");
    EXPECT_TRUE(plays[0].music);
}

TEST_F(SdlAudioTest, OneShotsLayOverAndPlayAtTheirVolume) {
    const std::string one = folder.path() + "/one.raw", two = folder.path() + "/two.raw";
    // At volume 0.5 the tone peaks at 4000, an RMS near 2828, which leaves a wide margin over the
    // 1000 expected below.
    Session(one, 0.3f, [](Scene& s) { s.Find("Door")->GetComponent<AudioSource>()->PlayOneShot(
                                          s.Find("Door")->GetComponent<AudioSource>()->clip, 0.5f); });
    // The two calls follow each other with no frame or wait between, so the voices run in phase
    // and their amplitudes add. Voices out of step would give a smaller ratio; unrelated signals,
    // for instance, give about 1.41, outside the 2 ± 0.2 allowed.
    std::vector<PlayRecord> plays = Session(two, 0.3f, [](Scene& s) {
        auto* door = s.Find("Door")->GetComponent<AudioSource>();
        door->PlayOneShot(door->clip, 0.5f);
        door->PlayOneShot(door->clip, 0.5f);
    });
    const double oneRms = LoudestRms(ReadSamples(one)), twoRms = LoudestRms(ReadSamples(two));
    EXPECT_GT(oneRms, 1000);
    EXPECT_NEAR(twoRms / oneRms, 2, 0.2) << "two voices in step add up";
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
}

TEST_F(SdlAudioTest, WithoutASoundDeviceTheGameSaysSoOnceAndStillRecords) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // The capture has to exist before the device is added, or a message logged while opening would
    // be missed.
    ScopedLogCapture log(true);
    Runtime rt;
    auto* device = rt.AddSystem(std::make_unique<SdlAudioDevice>());
    EXPECT_FALSE(device->isOpen());
    EXPECT_FALSE(device->offReason().empty());
    std::vector<std::string> errors;
    rt.AdoptScene(BuildSceneFromText(kScene, "sound.json", 1, Registry::Global(), folder.path(), rt.clips(), &errors));
    rt.Step(0.01f);
    auto* door = rt.scene()->Find("Door")->GetComponent<AudioSource>();
    door->Play();
    door->PlayOneShot(door->clip, 1);
    // A volume change must also be harmless with the sound off, and must not add another message
    // to the count below.
    rt.scene()->Find("Game")->GetComponent<AudioMixer>()->SetFloat("VolumeDefault", 0.3f);
    rt.Step(0.01f);
    EXPECT_EQ(log.Count("sound is off"), 1);
    // One record for Play and one for PlayOneShot: both are kept although nothing can be heard.
    EXPECT_EQ(device->plays().size(), 2u);
}

// A listener at the origin looking along +z (its right is +x), and sources around it.
constexpr const char* kRoom = R"({ "objects": [
    { "name": "Eye", "components": [ { "type": "Camera", "isMain": true } ] },
    { "name": "Left", "position": [-1, 0, 0], "components": [
        { "type": "AudioSource", "clip": "sounds/tone.wav", "loop": true } ] },
    { "name": "Near", "position": [0, 0, 1], "components": [ { "type": "AudioSource", "clip": "sounds/tone.wav" } ] },
    { "name": "Far", "position": [0, 0, 12], "components": [ { "type": "AudioSource", "clip": "sounds/tone.wav" } ] },
    { "name": "Ambience", "position": [-30, 0, 0], "components": [
        { "type": "AudioSource", "clip": "sounds/tone.wav", "spatial": false } ] } ] })";

TEST_F(SdlAudioTest, SoundsComeFromWhereTheirSourcesAre) {
    auto play = [](const char* name) {
        return [name](Scene& s) { s.Find(name)->GetComponent<AudioSource>()->Play(); };
    };
    struct Case {
        const char* source;
        double leftOverRight;  // louder on the left above 1
        double rmsRatio;       // loudness against the near source straight ahead
    } cases[] = {
        {"Left", 1 / kFarSide, 1},  // within minDistance: full on its side
        {"Near", 1, 1},
        {"Far", 1, 1.5 / 12},       // minDistance / distance
        {"Ambience", 1, 1},         // not spatial: everywhere alike
    };
    // Filled for each source before anything is compared, because the loudness ratios need Near,
    // which is recorded after Left.
    std::map<std::string, std::pair<double, double>> heard;  // left and right RMS
    std::string off;
    for (const Case& c : cases) {
        const std::string file = folder.path() + "/" + c.source + ".raw";
        std::vector<PlayRecord> plays = Session(file, 0.35f, play(c.source), &off, kRoom);
        ASSERT_TRUE(off.empty()) << "the disk driver did not open: " << off;
        std::vector<std::int16_t> all = ReadSamples(file);
        // The channels are split before measuring, so each RMS block holds 4096 samples of one ear
        // and a difference between the ears is not averaged away.
        heard[c.source] = {LoudestRms(Channel(all, 0)), LoudestRms(Channel(all, 1))};
        ASSERT_EQ(plays.size(), 1u);
        // The gain the device recorded is checked apart from the audio, with a much tighter
        // tolerance. For Far it is 1.5 / 12 = 0.125.
        EXPECT_NEAR(plays[0].place.gain, c.rmsRatio, 1e-3) << c.source;
    }
    const double nearRms = heard["Near"].first;
    ASSERT_GT(nearRms, 3000);
    for (const Case& c : cases) {
        auto [left, right] = heard[c.source];
        ASSERT_GT(right, 0) << c.source << " is heard in both ears";
        EXPECT_NEAR(left / right, c.leftOverRight, 0.1 * c.leftOverRight) << c.source;
        // The louder ear is compared, since Left reaches full level on one side only. The
        // tolerance is a tenth of the expected value: Far must land within 0.125 ± 0.0125 of Near.
        EXPECT_NEAR(std::max(left, right) / nearRms, c.rmsRatio, 0.1 * c.rmsRatio) << c.source;
    }
}

TEST_F(SdlAudioTest, APlayingSoundFollowsTheListenerTurning) {
    const std::string file = folder.path() + "/turn.raw";
    // The act itself waits 400 ms before the turn and Session waits another 400 ms after it, so
    // the turn falls near the middle of the recording.
    Session(file, 0.4f, [](Scene& s) {
        s.Find("Left")->GetComponent<AudioSource>()->Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        s.Find("Eye")->SetLocalEulerAngles({0, 180, 0});  // now the source is on its right
        // The turn needs a frame to take effect, and Session steps none after act. Its runtime is
        // a local there, so it is reached through current().
        Runtime::current()->Step(0.01f);
    }, nullptr, kRoom);
    std::vector<std::int16_t> all = ReadSamples(file);
    // The first and the last third: before and after the turn, whatever the start-up gap.
    const long third = long(all.size() / 3 & ~size_t(1));
    std::vector<std::int16_t> early(all.begin(), all.begin() + third), late(all.end() - third, all.end());
    EXPECT_GT(LoudestRms(Channel(early, 0)), 3 * LoudestRms(Channel(early, 1))) << "first on the left";
    EXPECT_GT(LoudestRms(Channel(late, 1)), 3 * LoudestRms(Channel(late, 0))) << "then on the right";
}

TEST_F(SdlAudioTest, ALoopStopsWhenItsSourceIsHiddenAndAShortSoundRingsOut) {
    const std::string file = folder.path() + "/hidden.raw";
    Session(file, 0.2f, [](Scene& s) {
        s.Find("Left")->GetComponent<AudioSource>()->Play();   // loops
        s.Find("Near")->GetComponent<AudioSource>()->Play();   // a second long
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.Find("Left")->SetActive(false);
        s.Find("Near")->SetActive(false);
        // Runs a frame so that the hiding is noticed. About 500 ms of recording follow it, which
        // puts the last third, roughly from 533 to 800 ms, wholly after the change and still
        // within Near's one second.
        Runtime::current()->Step(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }, nullptr, kRoom);
    std::vector<std::int16_t> all = ReadSamples(file);
    const long third = long(all.size() / 3 & ~size_t(1));
    std::vector<std::int16_t> late(all.end() - third, all.end());
    // Late, the near tone is alone: even, where the loop on the left would tip it leftwards.
    const double lateLeft = LoudestRms(Channel(late, 0)), lateRight = LoudestRms(Channel(late, 1));
    EXPECT_GT(lateRight, 3000) << "the short sound rang out";
    EXPECT_NEAR(lateLeft / lateRight, 1, 0.1) << "the loop is gone";
}

}  // namespace
}  // namespace hh
