// Audio: what the silent device records, and the mixer's exposed parameters.
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/scene_file.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::Probe;
using testing::RuntimeTest;
using testing::ScratchFolder;

// A silent device that also keeps the music gains it was handed.
class GainRecorder : public SilentAudioDevice {
public:
    // One entry for each SetMusicGain call, in call order, so comparing the whole vector also
    // catches a gain sent twice or not expected at all.
    std::vector<float> gains;
    void SetMusicGain(float gain) override { gains.push_back(gain); }
};

// Builds one scene with three root objects: a door source at volume 0.8 inside House, a looping
// music source that shares its object with a mixer, and a source with no clip. The four component
// pointers do not own anything; they point into the scene that the runtime adopted, so they are
// good only while that scene lives.
class AudioTest : public RuntimeTest {
public:
    AudioTest() {
        // The sound files must exist before the scene text is built, because the builder is given
        // this folder as the place to find the clips.
        folder.WriteWav("sounds/door.wav", {0, 2000, 0, -2000});
        folder.WriteWav("sounds/locked.wav", {100, -100});
        std::vector<std::string> errors;
        auto built = BuildSceneFromText(R"({ "objects": [
            { "name": "House", "children": [
                { "name": "Door", "components": [
                    { "type": "AudioSource", "clip": "sounds/door.wav", "volume": 0.8 } ] } ] },
            { "name": "Music", "components": [
                { "type": "AudioSource", "clip": "sounds/door.wav", "music": true, "playOnStart": true, "loop": true },
                { "type": "AudioMixer", "parameters": { "VolumeDefault": 0.5, "Ambience": 1 } } ] },
            { "name": "Silent", "components": [ { "type": "AudioSource" } ] } ] })",
                                        "audio.json", 1, Registry::Global(), folder.path(), rt.clips(), &errors);
        // The streamed message is evaluated only when the check fails, so errors[0] is not read
        // from an empty vector.
        EXPECT_TRUE(errors.empty()) << errors[0];
        rt.AdoptScene(std::move(built));
        door = scene().Find("House/Door")->GetComponent<AudioSource>();
        music = scene().Find("Music")->GetComponent<AudioSource>();
        mixer = scene().Find("Music")->GetComponent<AudioMixer>();
        silent = scene().Find("Silent")->GetComponent<AudioSource>();
    }

    ScratchFolder folder;
    AudioSource* door = nullptr;
    AudioSource* music = nullptr;
    AudioMixer* mixer = nullptr;
    AudioSource* silent = nullptr;
};

TEST_F(AudioTest, SilentDeviceRecordsEveryPlayWithSourceClipAndVolume) {
    // Stepping first makes the music play number 0, so the plays made by hand below are numbers 1
    // to 4.
    rt.Step(0.5f);  // the music starts on its own
    ASSERT_EQ(audio->plays().size(), 1u);
    const PlayRecord& m = audio->plays()[0];
    EXPECT_EQ(m.source, "Music");
    EXPECT_EQ(m.clip, "sounds/door.wav");
    // The scene gives the music source no volume, so this pins the default of 1.
    EXPECT_FLOAT_EQ(m.volume, 1);
    EXPECT_FALSE(m.oneShot);
    EXPECT_TRUE(m.music);

    std::string error;
    AudioClip* locked = rt.clips().Load(folder.path(), "sounds/locked.wav", &error);
    ASSERT_NE(locked, nullptr);
    door->Play();
    door->PlayOneShot(locked, 1);
    door->PlayOneShot(locked, 0.5f);
    silent->Play();
    // The music, the door's own clip, two one-shots and the clipless source make 5.
    ASSERT_EQ(audio->plays().size(), 5u);
    const auto& p = audio->plays();
    EXPECT_EQ(p[1].source, "House/Door");
    EXPECT_EQ(p[1].clip, "sounds/door.wav");
    EXPECT_FLOAT_EQ(p[1].volume, 0.8f);
    EXPECT_FALSE(p[1].oneShot);
    EXPECT_FALSE(p[1].music);
    // No step runs between door->Play() and this check, so the clock still shows the moment of the
    // play.
    EXPECT_DOUBLE_EQ(p[1].time, rt.time());
    EXPECT_EQ(p[2].clip, "sounds/locked.wav");
    EXPECT_TRUE(p[2].oneShot);
    EXPECT_FLOAT_EQ(p[2].volume, 0.8f) << "a one-shot plays at the source volume times its scale";
    // The door's 0.8 times the scale of 0.5.
    EXPECT_FLOAT_EQ(p[3].volume, 0.4f);
    EXPECT_EQ(p[4].source, "Silent");
    EXPECT_EQ(p[4].clip, "") << "a source without a clip is recorded with no clip";

    StepFrames(3, 0.5f);
    EXPECT_EQ(audio->plays().size(), 5u) << "playOnStart plays once";
    audio->ClearPlays();
    EXPECT_TRUE(audio->plays().empty());
}

// A long session plays sounds all along (footsteps alone, a few a second): the device keeps the
// newest plays only, and the numbers readers remember stay good across the drop.
TEST_F(AudioTest, TheDeviceKeepsTheNewestPlaysUnderItsNumbers) {
    std::string error;
    AudioClip* locked = rt.clips().Load(folder.path(), "sounds/locked.wav", &error);
    ASSERT_NE(locked, nullptr);
    rt.Step(0.5f);  // the music, play 0
    const size_t capacity = PlayLog::kDefaultCapacity;
    // Half a capacity more than the log can hold, which forces a drop. With a capacity of 1000
    // this would be 1500 plays, of which 0 to 499 are dropped and 500 is the first one kept.
    const size_t total = capacity + capacity / 2;
    // Starting at 1 keeps i equal to the play's number, since the music took 0. The scale then
    // marks each record with its number: play 257 gets 0.57 and is recorded at 0.8 * 0.57 = 0.456.
    for (size_t i = 1; i < total; ++i) door->PlayOneShot(locked, float(i % 100) / 100);

    const PlayLog& plays = audio->plays();
    EXPECT_EQ(plays.size(), total) << "every play is counted";
    EXPECT_EQ(size_t(std::distance(plays.begin(), plays.end())), capacity) << "only the newest are kept";
    ASSERT_EQ(plays.first(), total - capacity);
    // The oldest kept play, one from the middle and the newest. With a capacity of 1000 these
    // would be 500, 757 and 1499, all inside the kept range.
    for (size_t i : {plays.first(), total / 2 + 7, total - 1})
        EXPECT_FLOAT_EQ(plays[i].volume, 0.8f * float(i % 100) / 100) << "play " << i;
    // Comparing addresses shows that both ways of asking reach the same record, not just two equal
    // ones.
    EXPECT_EQ(&plays.back(), &plays[total - 1]);
    EXPECT_THROW(plays[plays.first() - 1], std::out_of_range) << "a dropped play is not read as another";
    EXPECT_THROW(plays[total], std::out_of_range);

    door->Play();
    EXPECT_EQ(plays.size(), total + 1);
    EXPECT_EQ(plays.back().clip, "sounds/door.wav");
    audio->ClearPlays();
    // plays is a reference to the device's own log, so it shows the clear without being fetched
    // again.
    EXPECT_TRUE(plays.empty());
    EXPECT_EQ(plays.first(), 0u);
    silent->Play();
    EXPECT_EQ(plays[0].source, "Silent") << "numbering starts again after a clear";
}

TEST_F(AudioTest, MixerSetsOnlyTheParametersItExposes) {
    float v = -1;
    EXPECT_TRUE(mixer->GetFloat("VolumeDefault", &v));
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(mixer->SetFloat("Ambience", 0.25f));
    EXPECT_TRUE(mixer->GetFloat("Ambience", &v));
    EXPECT_FLOAT_EQ(v, 0.25f);

    EXPECT_FALSE(mixer->SetFloat("MasterVolume", 0.1f));
    EXPECT_FALSE(mixer->SetFloat("volumedefault", 0.1f)) << "names are exact";
    // Set back to -1 because v still holds 0.25 from above; the check below can then tell that a
    // refused read leaves the output untouched.
    v = -1;
    EXPECT_FALSE(mixer->GetFloat("MasterVolume", &v));
    EXPECT_FLOAT_EQ(v, -1);
    EXPECT_EQ(mixer->parameters.size(), 2u) << "a refused name is not added";
    // The text form lists the names in alphabetical order, though the scene gave VolumeDefault
    // first, and shows the Ambience value set at run time.
    EXPECT_EQ(mixer->kind()->FindField("parameters")->get(*mixer), "Ambience=0.25 VolumeDefault=0.5");
}

TEST_F(AudioTest, MusicGainReachesTheDevice) {
    // A separate runtime, so that the mixer talks to a GainRecorder instead of the fixture's
    // device. The runtime takes the recorder over, and device stays a plain pointer to it.
    Runtime own;
    auto* device = own.AddSystem(std::make_unique<GainRecorder>());
    own.AdoptScene(std::make_unique<Scene>("t", "", 1));
    auto* m = own.scene()->CreateObject("Mixer")->AddComponent<AudioMixer>();
    EXPECT_TRUE(m->SetFloat("VolumeDefault", 0.3f));
    EXPECT_FALSE(m->SetFloat("Nope", 0.9f));
    // Exactly one gain: adding the mixer sends none in this scene, and neither does the refused
    // name.
    EXPECT_EQ(device->gains, (std::vector<float>{0.3f}));
}

TEST_F(AudioTest, BadMixerParametersAreRefusedByTheSceneFile) {
    std::vector<std::string> errors;
    auto built = BuildSceneFromText(R"({ "objects": [ { "name": "M", "components": [
        { "type": "AudioMixer", "parameters": { "VolumeDefault": "loud" } } ] } ] })",
                                    "mixer.json", 1, Registry::Global(), folder.path(), rt.clips(), &errors);
    // One bad value refuses the whole scene rather than dropping the parameter.
    EXPECT_EQ(built, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The message leads to the fault step by step: file, object, component and field, parameter,
    // then the reason.
    EXPECT_NE(errors[0].find("mixer.json: M: AudioMixer.parameters: VolumeDefault: expected a number"),
              std::string::npos)
        << errors[0];
}

}  // namespace
}  // namespace hh
