// The clip player: keyframes sampled over game time, and unknown clips refused once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/animation.h"
#include "platform/core/scene_file.h"
#include "platform/io/log.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::Probe;
using testing::RuntimeTest;

// A door that slides 10 units along x and turns 90 degrees over one second; scale is not keyed.
constexpr const char* kDoorScene = R"({ "objects": [
  { "name": "Door", "scale": [3, 3, 3], "components": [
      { "type": "Animation", "clips": {
          "Scene": { "keys": [ { "time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0] },
                               { "time": 1, "position": [10, 0, 0], "rotation": [0, 90, 0] } ] },
          "Scene-Close": { "length": 0.5, "keys": [ { "time": 0, "position": [10, 0, 0] },
                                                    { "time": 0.5, "position": [0, 0, 0] } ] } } },
      { "type": "Probe" } ] } ] })";

// Builds the door scene and keeps pointers to its object, animation and probe. They are looked up
// after the runtime has adopted the scene, which keeps them alive from then on.
class AnimationTest : public RuntimeTest {
public:
    AnimationTest() {
        std::vector<std::string> errors;
        auto built = BuildSceneFromText(kDoorScene, "door.json", 1, Registry::Global(), ".", rt.clips(), &errors);
        EXPECT_TRUE(errors.empty()) << errors[0];
        rt.AdoptScene(std::move(built));
        door = scene().Find("Door");
        anim = door->GetComponent<Animation>();
        probe = door->GetComponent<Probe>();
    }
    // The open clip moves 10 units in one second, so X also tells the clip time: 2.5 means 0.25 s.
    float X() const { return door->localPosition().x; }

    GameObject* door = nullptr;
    Animation* anim = nullptr;
    Probe* probe = nullptr;
};

struct PlayCase {
    const char* name;
    bool fromUpdate;  // played by a component in frame 1's Update, or by the test between frames
    float timeScale;
    std::vector<float> expectedX;  // after each 0.25 s frame from the one the clip started in
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures in
// place of its raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so the plain tests and the table-driven one share
// the same door.
class AnimationPlayTest : public AnimationTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AnimationPlayTest, SamplesKeyframesOverGameTimeSincePlay) {
    const PlayCase& c = GetParam();
    rt.SetTimeScale(c.timeScale);
    if (c.fromUpdate) {
        // The callback runs inside Step. The check on the first update matters: playing again each
        // frame would restart the clip and hold X at 0.
        probe->onUpdate = [this](Probe& self) {
            if (self.updates == 1) anim->Play("Scene");
        };
    } else {
        rt.Step(0.25f);
        anim->Play("Scene");
        EXPECT_FLOAT_EQ(X(), 0) << "Play poses the first key at once";
    }
    for (size_t i = 0; i < c.expectedX.size(); ++i) {
        rt.Step(0.25f);
        // Each frame adds 0.25 s times the time scale: 2.5 units at full speed, 1.25 at half, none
        // when paused.
        EXPECT_NEAR(X(), c.expectedX[i], 1e-4) << "after frame " << i + 1;
    }
    EXPECT_EQ(door->localScale(), (Vec3{3, 3, 3})) << "a channel no key carries is left alone";
    EXPECT_EQ(anim->lastPlayed(), "Scene");
    EXPECT_EQ(anim->playCount(), 1);
}

// FromUpdate has an extra 0 in front because a clip started during a frame first advances in the
// next one. The trailing 10s show that the last pose is held. The names become part of the test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationPlayTest,
    ::testing::Values(PlayCase{"BetweenFrames", false, 1, {2.5f, 5, 7.5f, 10, 10}},
                      PlayCase{"FromUpdate", true, 1, {0, 2.5f, 5, 7.5f, 10, 10}},
                      PlayCase{"HalfSpeed", false, 0.5f, {1.25f, 2.5f, 3.75f, 5}},
                      PlayCase{"Paused", false, 0, {0, 0, 0}},
                      PlayCase{"PausedFromUpdate", true, 0, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, ClipEndsOnItsLastKeyAndPlayRestartsIt) {
    anim->Play("Scene");
    // Steps 1.5 s through a one-second clip, so the end is overshot and the pose must stop on the
    // last key.
    StepFrames(3, 0.5f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_NEAR(door->localEulerAngles().y, 90, 1e-4);
    anim->Play("Scene-Close");
    rt.Step(0.25f);
    EXPECT_NEAR(X(), 5, 1e-4);
    // Cuts off the closing clip halfway, at X = 5. The jump to 0 shows that neither its pose nor
    // its time carries over, and the interrupted play still counts.
    anim->Play("Scene");
    EXPECT_FLOAT_EQ(X(), 0) << "Play starts from the beginning";
    EXPECT_EQ(anim->playCount(), 3);
    EXPECT_EQ(anim->lastPlayed(), "Scene");
}

TEST_F(AnimationTest, UnknownClipWarnsExactlyOnceAndDoesNothing) {
    anim->Play("Scene");
    rt.Step(0.25f);
    // Capturing begins after the valid play, so the single line expected below can only come from
    // the unknown clip.
    ScopedLogCapture capture(true);
    for (int i = 0; i < 5; ++i) anim->Play("Scene-Locked");
    rt.Step(0.25f);
    // A sixth call, made after a frame has passed, shows that the warning is not merely held back
    // within one frame.
    anim->Play("Scene-Locked");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Scene-Locked"), 1);
    EXPECT_TRUE(capture.Contains("Door"));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(anim->lastPlayed(), "Scene");
    EXPECT_EQ(anim->playCount(), 1);
    EXPECT_TRUE(anim->isPlaying()) << "the clip that was playing goes on";
    EXPECT_NEAR(X(), 5, 1e-4);
}

TEST_F(AnimationTest, InactiveObjectHoldsItsPose) {
    anim->Play("Scene");
    rt.Step(0.25f);
    door->SetActive(false);
    // A further second would carry a running clip to 10, so staying at 2.5 shows that its time
    // stood still.
    StepFrames(4, 0.25f);
    EXPECT_NEAR(X(), 2.5f, 1e-4);
}

}  // namespace
}  // namespace hh
