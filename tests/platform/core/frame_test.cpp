// The frame: the order of phases within one Step, and how frame time, time scale and the fixed
// physics step relate.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/prefs.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::Events;
using testing::Probe;
using testing::RuntimeTest;

using FrameTest = RuntimeTest;

// Logs one line per step: the first step inside StartCoroutine, then one each frame.
Routine EveryFrame(std::string tag) {
    // The tag is taken by value, so the coroutine frame holds its own copy. The string built for
    // the call is gone by the time the loop resumes in a later frame.
    Events().push_back("routine-first:" + tag);
    for (;;) {
        co_await NextFrame();
        Events().push_back("routine:" + tag);
    }
}

// The first frame owes 0.05 / 0.02 = 2 whole steps and keeps 0.01. The second adds 0.02 to that,
// runs one step and keeps 0.01 again. The first list has no "routine:A" because a routine started
// in this frame's Start has already reached its NextFrame wait and resumes only in the next frame,
// after Update.
TEST_F(FrameTest, PhasesRunInDesignOrderWithinOneStep) {
    NewScene();
    Probe* p = AddProbe("A");
    p->onStart = [](Probe& self) { self.StartCoroutine(EveryFrame("A")); };

    // 0.05 s: two whole fixed steps are owed in the first frame already.
    rt.Step(0.05f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Start:A", "routine-first:A", "physics", "physics", "input",
                                                   "Update:A", "late", "render"}));

    Events().clear();
    rt.Step(0.02f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"physics", "input", "Update:A", "routine:A", "late", "render"}));
}

TEST_F(FrameTest, ObjectActivatedDuringUpdateStartsAtTheHeadOfTheNextFrame) {
    NewScene();
    Probe* a = AddProbe("A");
    Probe* b = AddProbe("B");
    b->gameObject()->SetActive(false);
    // Probe raises updates before it calls the hook, so the first Update sees 1. B comes after A
    // in the Update order, which makes this the tempting case: B turns active before its turn in
    // the same frame and must still wait for its Start.
    a->onUpdate = [b](Probe& self) {
        if (self.updates == 1) b->gameObject()->SetActive(true);
    };

    // Frames shorter than the fixed step keep physics out of the picture.
    rt.Step(0.005f);
    EXPECT_EQ(b->starts, 0);
    EXPECT_EQ(b->updates, 0) << "a component gets no Update before its Start";

    Events().clear();
    rt.Step(0.005f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Start:B", "input", "Update:A", "Update:B", "late", "render"}));
}

// A panel that hides itself at scene start: its other components start when it is shown again.
TEST_F(FrameTest, StartThatDeactivatesItsObjectLeavesTheOtherComponentsForLater) {
    NewScene();
    Probe* first = AddProbe("Panel");
    // Both probes sit on one object, so activity has to be checked again between their Starts, not
    // once for the whole object.
    Probe* second = first->gameObject()->AddComponent<Probe>();
    first->onStart = [](Probe& self) { self.gameObject()->SetActive(false); };
    rt.Step(0.005f);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(second->starts, 0);
    EXPECT_FALSE(second->started()) << "a Start that never ran must not count";

    // Showing the panel again must start only the component still waiting. The first one keeps its
    // single Start, so its hook does not hide the panel a second time.
    first->gameObject()->SetActive(true);
    rt.Step(0.005f);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(second->starts, 1);
    EXPECT_EQ(second->updates, 1);
}

TEST_F(FrameTest, DisabledComponentGetsStartButNoUpdate) {
    NewScene();
    Probe* p = AddProbe("A");
    // The enabled flag holds back Update alone. Start still runs in the first frame, and enabling
    // the component later must not run it again.
    p->enabled = false;
    StepFrames(3, 0.01f);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->updates, 0);
    p->enabled = true;
    rt.Step(0.01f);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(p->starts, 1);
}

struct TimeCase {
    const char* name;
    float frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class FrameTimeTest : public RuntimeTest, public ::testing::WithParamInterface<TimeCase> {};

// deltaTime is the frame scaled, game time sums it, and whole fixed steps are fed by the scaled sum.
TEST_P(FrameTimeTest, ScaledTimeFeedsFixedSteps) {
    const TimeCase& c = GetParam();
    NewScene();
    Probe* p = AddProbe("A");
    rt.SetTimeScale(c.timeScale);
    double expectedTime = 0;
    for (int i = 0; i < c.frames; ++i) {
        rt.Step(c.frameSeconds);
        // The product is formed in float and widened afterwards, so the expected sum carries the
        // same rounding as the per-frame deltaTime checked below.
        expectedTime += double(c.frameSeconds * c.timeScale);
        EXPECT_FLOAT_EQ(p->lastDelta, c.frameSeconds * c.timeScale) << "frame " << i + 1;
        EXPECT_FLOAT_EQ(rt.unscaledDeltaTime(), c.frameSeconds);
    }
    EXPECT_NEAR(rt.time(), expectedTime, 1e-6);
    EXPECT_EQ(phases->physicsSteps, c.expectedSteps);
    // The flag starts out true and a step can only clear it, so with time scale 0, where no step
    // runs, this check and the loop below hold trivially.
    EXPECT_TRUE(phases->alwaysInPhysics);
    for (size_t i = 0; i < phases->stepDeltas.size(); ++i) {
        EXPECT_FLOAT_EQ(phases->stepArgs[i], 0.02f);
        EXPECT_FLOAT_EQ(phases->stepDeltas[i], 0.02f) << "deltaTime inside a physics step is the fixed step";
    }
    EXPECT_FALSE(rt.inPhysicsStep());
}

// Steps are scaled time over 0.02, rounded down: ten frames at 1/60 make 0.1667 s and 8 steps,
// four of 0.1 at half speed make 0.2 s and 10. The huge frames show the cap of 8 steps a frame, so
// three give 24. The cap limits steps only: deltaTime and game time still take the full 10 or 5
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTimeTest,
    ::testing::Values(TimeCase{"SixtyHzTenFrames", 1.0f / 60, 1, 10, 8},
                      TimeCase{"ExactFixedSteps", 0.02f, 1, 5, 5},
                      TimeCase{"HalfSpeed", 0.1f, 0.5f, 4, 10},
                      TimeCase{"DoubleSpeed", 0.01f, 2, 10, 10},
                      TimeCase{"TimeScaleZeroRunsNoStep", 1.0f / 60, 0, 30, 0},
                      TimeCase{"ShortFramesAddUp", 0.005f, 1, 12, 3},
                      TimeCase{"HugeFrameIsCapped", 10.0f, 1, 1, 8},
                      TimeCase{"HugeFramesAreCappedEachFrame", 5.0f, 1, 3, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, CappedFrameLeavesNoBacklogForTheNextFrame) {
    NewScene();
    rt.Step(10.0f);
    // An assertion, because the bound below means something only if the first frame really hit the
    // cap. The next frame of 1/60 s is shorter than a fixed step, so with at most a fraction left
    // over it can complete one step and no more.
    ASSERT_EQ(phases->physicsSteps, rt.options().maxStepsPerFrame);
    rt.Step(1.0f / 60);
    EXPECT_LE(phases->physicsSteps, rt.options().maxStepsPerFrame + 1);
}

TEST_F(FrameTest, TimeStandsStillAtScaleZeroAndResumes) {
    NewScene();
    Probe* p = AddProbe("A");
    rt.Step(0.1f);
    int steps = phases->physicsSteps;
    double t = rt.time();
    rt.SetTimeScale(0);
    StepFrames(5, 0.1f);
    EXPECT_EQ(phases->physicsSteps, steps);
    EXPECT_DOUBLE_EQ(rt.time(), t);
    // The first frame left 0.1 here, so a zero shows that Update kept running while time stood
    // still.
    EXPECT_FLOAT_EQ(p->lastDelta, 0);
    EXPECT_FLOAT_EQ(rt.unscaledDeltaTime(), 0.1f);
    rt.SetTimeScale(1);
    rt.Step(0.1f);
    // Exactly five steps, 0.1 / 0.02, come after the pause. More would mean that the paused frames
    // had been saved up as owed time.
    EXPECT_EQ(phases->physicsSteps, steps + 5);
}

// A catch in a physics step pauses the game: no further step runs in that frame, and the
// deltaTime the frame's Updates see still matches how far game time moved in it.
TEST_F(FrameTest, PauseFromAPhysicsStepStopsStepsAndKeepsDeltaTimeConsistent) {
    NewScene();
    Probe* p = AddProbe("A");
    // The recorder passes its count after raising it, so the first step is 1. The scale drops
    // while four of the five owed steps are still to come.
    phases->onPhysics = [](int step) {
        if (step == 1) Time::SetTimeScale(0);
    };
    rt.Step(0.1f);  // five steps owed
    EXPECT_EQ(phases->physicsSteps, 1);
    EXPECT_NEAR(rt.time(), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(p->lastDelta, 0.1f) << "Update's deltaTime must match the game time the frame added";

    // The scale set in the last frame takes effect here: game time stays put, and the four steps
    // that were cut off do not run during the pause.
    rt.Step(0.1f);
    EXPECT_EQ(phases->physicsSteps, 1);
    EXPECT_NEAR(rt.time(), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(p->lastDelta, 0);
}

TEST_F(FrameTest, DeltaTimesSeenByUpdateAddUpToGameTimeWhenStartChangesTheScale) {
    NewScene();
    Probe* p = AddProbe("A");
    double seen = 0;
    // Start changes the scale inside the very frame it belongs to. The test leaves open whether
    // that frame counts at full or half speed, and asks only that Update and game time agree on
    // it.
    p->onStart = [](Probe&) { Time::SetTimeScale(0.5f); };
    p->onUpdate = [&seen](Probe& self) { seen += self.lastDelta; };
    StepFrames(4, 0.1f);
    EXPECT_NEAR(seen, rt.time(), 1e-6);
}

TEST_F(FrameTest, BadFrameTimesAndScalesCountAsNothing) {
    NewScene();
    Probe* p = AddProbe("A");
    // A good frame first makes lastDelta 0.1, so the zeros expected below must have been written
    // by the bad frames.
    rt.Step(0.1f);
    double t = rt.time();
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        rt.Step(bad);
        EXPECT_DOUBLE_EQ(rt.time(), t) << "frame of " << bad;
        EXPECT_FLOAT_EQ(p->lastDelta, 0) << "frame of " << bad;
    }
    rt.SetTimeScale(-2);
    EXPECT_EQ(rt.timeScale(), 0);
    // Back to 1 before the NaN, so that an ignored value (stays 1) can be told from one clamped to
    // 0 like the negative scale above.
    rt.SetTimeScale(1);
    rt.SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(rt.timeScale(), 1) << "a NaN time scale is ignored";
    rt.Step(0.1f);
    EXPECT_NEAR(rt.time(), t + 0.1, 1e-6);
    EXPECT_TRUE(std::isfinite(p->lastDelta));
}

// A plain TEST, since the fixture would create a runtime. The calls with no expectation after
// them, SetTimeScale and LoadScene, only have to return without a crash.
TEST(FrameFacades, WithoutARuntimeTheyAnswerSafely) {
    ASSERT_EQ(Runtime::current(), nullptr);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Time::SetTimeScale(0);
    EXPECT_EQ(Scenes::ActiveIndex(), -1);
    EXPECT_EQ(Scenes::Count(), 0);
    Scenes::LoadScene(1);
    EXPECT_FALSE(Input::GetKey("k"));
    PrefsStore().SetInt("Level", 3);
    EXPECT_EQ(PrefsStore().GetInt("Level", 0), 3);
    // Clears the stored level so that it does not reach tests that run later in the same process.
    PrefsStore().DeleteAll();
}

TEST_F(FrameTest, FacadesReachTheRunningRuntime) {
    // Scene index 3 lies outside the two-entry list on purpose: the active index comes from the
    // adopted scene and the count from the list.
    NewScene("t", 3);
    rt.SetSceneList({"a.json", "b.json"});
    EXPECT_EQ(Runtime::current(), &rt);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
    EXPECT_EQ(Scenes::Count(), 2);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Time::SetTimeScale(0.25f);
    EXPECT_FLOAT_EQ(rt.timeScale(), 0.25f);
    // 0.4 s at scale 0.25 gives 0.1 s. The facade still reports that frame's deltaTime after Step
    // has returned.
    rt.Step(0.4f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
}

}  // namespace
}  // namespace hh
