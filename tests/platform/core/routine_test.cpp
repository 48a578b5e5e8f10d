// Routines: when waits resume, and when a routine ends with its owner.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::Events;
using testing::Probe;
using testing::RuntimeTest;

// What one routine did: the frames it ran in, and whether its frame was freed.
struct Trace {
    // The first entry comes from the step that StartCoroutine runs at once; each later one comes
    // from a resume.
    std::vector<std::uint64_t> frames;
    bool freed = false;
};

// Marks its trace when the coroutine frame is destroyed, however the routine ends.
struct FreeGuard {
    // The pointed-to trace must outlive the coroutine frame, because the destructor writes through
    // it.
    Trace* trace;
    // The guard is a local of the coroutine, so this runs both when the body reaches its end and
    // when a suspended frame is destroyed from outside.
    ~FreeGuard() { trace->freed = true; }
};

// Traces outlive the runtime (a base destroyed after it), so a routine still running at the end
// of a test never writes into a freed trace.
struct TraceStore {
    // A deque keeps references to its elements valid when emplace_back adds another. Tests hold
    // several Trace references at once, and a vector could move the earlier ones.
    std::deque<Trace> traces;
    Trace& NewTrace() { return traces.emplace_back(); }
};

// The order of the bases matters: TraceStore comes first, so it is built before RuntimeTest and
// destroyed after it. Swapped, the guards of routines still running would write into destroyed
// traces.
class RoutineTest : public TraceStore, public RuntimeTest {};

// Leaves one entry while waiting and two once the wait has ended. After the second entry the body
// ends, which destroys the guard and sets freed.
Routine WaitOnce(float seconds, Trace* t) {
    FreeGuard guard{t};
    t->frames.push_back(Runtime::current()->frameCount());
    co_await WaitForSeconds(seconds);
    t->frames.push_back(Runtime::current()->frameCount());
}

Routine NextFrameOnce(Trace* t) {
    FreeGuard guard{t};
    t->frames.push_back(Runtime::current()->frameCount());
    co_await NextFrame();
    t->frames.push_back(Runtime::current()->frameCount());
}

// Has no end of its own, so its frame is freed only from outside. With a wait of 0 it adds one
// entry in every frame.
Routine Forever(float seconds, Trace* t) {
    FreeGuard guard{t};
    for (;;) {
        t->frames.push_back(Runtime::current()->frameCount());
        co_await WaitForSeconds(seconds);
    }
}

struct WaitCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // characters that googletest accepts.
    const char* name;
    float seconds;       // the wait
    float frameSeconds;  // every frame
    float timeScale;
    std::uint64_t expectedResume;  // the frame in which the wait ends (it starts in frame 1's Update)
};
// googletest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitForSecondsTest : public TraceStore, public RuntimeTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForSecondsTest, ResumesInTheFirstFrameThatReachesTheWait) {
    const WaitCase& c = GetParam();
    NewScene();
    rt.SetTimeScale(c.timeScale);
    Trace& trace = NewTrace();
    Probe* p = AddProbe("Clock");
    p->onUpdate = [&](Probe& self) {
        // The counter already stands at 1 inside the first Update, so the wait starts exactly
        // once, in frame 1.
        if (self.updates == 1) self.StartCoroutine(WaitOnce(c.seconds, &trace));
    };
    // Covers the frames before the expected one, each of which must leave only the starting entry.
    // With expectedResume 5 it runs frames 1 to 4, and the Step after the loop is frame 5.
    for (std::uint64_t f = 1; f < c.expectedResume; ++f) {
        rt.Step(c.frameSeconds);
        ASSERT_EQ(trace.frames.size(), 1u) << "resumed early, in frame " << f << " at game time " << rt.time();
    }
    rt.Step(c.frameSeconds);
    ASSERT_EQ(trace.frames, (std::vector<std::uint64_t>{1, c.expectedResume}));
    EXPECT_TRUE(trace.freed);
}

// The wait is counted from the game time of frame 1, which already includes that frame's length.
// With 0.5 s frames it starts at 0.5 and is due at 2.5, frame 5. With 0.3 s frames it is due at
// 2.3: frame 7 stands at 2.1, so frame 8 at 2.4 ends it. At half speed a 0.5 s frame adds 0.25, so
// it is due at 2.25, frame 9. Zero and negative waits still give up the rest of frame 1.
INSTANTIATE_TEST_SUITE_P(
    Routines, WaitForSecondsTest,
    ::testing::Values(WaitCase{"TwoSecondsHalfSecondFrames", 2, 0.5f, 1, 5},
                      WaitCase{"TwoSecondsSixtyHz", 2, 1.0f / 60, 1, 121},
                      WaitCase{"TwoSecondsTenthFrames", 2, 0.1f, 1, 21},
                      WaitCase{"TwoSecondsUnevenFrames", 2, 0.3f, 1, 8},
                      WaitCase{"TwoSecondsHalfSpeed", 2, 0.5f, 0.5f, 9},
                      WaitCase{"WaitShorterThanAFrame", 0.01f, 0.5f, 1, 2},
                      WaitCase{"ZeroWaitIsNextFrame", 0, 0.5f, 1, 2},
                      WaitCase{"NegativeWaitIsNextFrame", -3, 0.5f, 1, 2},
                      WaitCase{"WaitLongerThanAFrame", 1, 2.0f, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, NextFrameResumesInTheNextFrameWhateverItsLength) {
    NewScene();
    Trace& trace = NewTrace();
    Probe* p = AddProbe("A");
    p->onStart = [&](Probe& self) { self.StartCoroutine(NextFrameOnce(&trace)); };
    rt.Step(0.001f);
    EXPECT_EQ(trace.frames, (std::vector<std::uint64_t>{1}));
    // With the scale at 0 the game time stands still in frame 2, so the resume can come only from
    // the frame count.
    rt.SetTimeScale(0);
    rt.Step(0.001f);
    EXPECT_EQ(trace.frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(RoutineTest, ChainedWaitsCountFromWhenEachWaitBegan) {
    NewScene();
    Trace& trace = NewTrace();
    Probe* p = AddProbe("A");
    p->onStart = [&](Probe& self) { self.StartCoroutine(Forever(1, &trace)); };
    StepFrames(10, 0.25f);
    // Starts in frame 1 at 0.25 s; then every 1 s of game time: 1.25 s, 2.25 s.
    EXPECT_EQ(trace.frames, (std::vector<std::uint64_t>{1, 5, 9}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaits) {
    NewScene();
    Trace& trace = NewTrace();
    Probe* p = AddProbe("A");
    p->onStart = [&](Probe& self) { self.StartCoroutine(WaitOnce(2, &trace)); };
    rt.Step(0.5f);  // the wait began at 0.5 s
    rt.SetTimeScale(0);
    // These are frames 2 to 21, and game time stays at 0.5 s throughout. The wait is due at 2.5 s:
    // frames 22 to 24 bring the time to 2.0, and frame 25 reaches it.
    StepFrames(20, 0.5f);
    EXPECT_EQ(trace.frames.size(), 1u);
    rt.SetTimeScale(1);
    StepFrames(3, 0.5f);
    EXPECT_EQ(trace.frames.size(), 1u);
    rt.Step(0.5f);
    EXPECT_EQ(trace.frames, (std::vector<std::uint64_t>{1, 25}));
}

TEST_F(RoutineTest, StartCoroutineRunsTheFirstStepInsideTheCaller) {
    NewScene();
    Probe* p = AddProbe("Door");
    std::vector<std::string> seen;
    p->onStart = [&](Probe& self) {
        // The lambda captures nothing and takes all it needs as parameters, which are copied into
        // the coroutine frame. Captures would live in the lambda object, a temporary that is gone
        // after this statement, while the coroutine may resume later.
        self.StartCoroutine([](std::vector<std::string>* out, GameObject* self) -> Routine {
            out->push_back("first step");
            Component::Destroy(self);  // deferred past the caller's callback
            out->push_back(self->isAlive() ? "alive after destroy" : "dead too soon");
            co_await NextFrame();
            out->push_back("never: the owner is gone");
        }(&seen, self.gameObject()));
        seen.push_back(self.gameObject()->isAlive() ? "caller continues, object alive" : "object died in the caller");
    };
    rt.Step(0.01f);
    EXPECT_EQ(seen, (std::vector<std::string>{"first step", "alive after destroy", "caller continues, object alive"}));
    EXPECT_FALSE(p->gameObject()->isAlive());
    rt.Step(0.01f);
    // A fourth entry would mean the routine resumed after its owner was destroyed.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineStepThatDestroysItsObjectFinishesTheStep) {
    NewScene();
    Probe* p = AddProbe("Bomb");
    GameObject* flash = scene().CreateObject("Flash");
    flash->SetActive(false);
    std::vector<std::string> seen;
    p->onStart = [&](Probe& self) {
        self.StartCoroutine([](std::vector<std::string>* out, GameObject* self, GameObject* flash) -> Routine {
            // The wait starts in frame 1 at 0.5 s and ends at 1.5 s, in frame 3; the fourth frame
            // shows that nothing runs twice.
            co_await WaitForSeconds(1);
            Component::Destroy(self);
            // Flash is a separate root object, so the end of Bomb does not touch it, and its
            // activation after the Destroy call must still take effect.
            flash->SetActive(true);
            out->push_back(self->isAlive() ? "step finishes with the object alive" : "died mid-step");
        }(&seen, self.gameObject(), flash));
    };
    StepFrames(4, 0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"step finishes with the object alive"}));
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_FALSE(p->gameObject()->isAlive());
    EXPECT_EQ(p->destroys, 1);
}

TEST_F(RoutineTest, OneComponentRunsSeveralRoutinesAtOnce) {
    NewScene();
    Trace& fast = NewTrace();
    Trace& slow = NewTrace();
    Trace& frame = NewTrace();
    Probe* p = AddProbe("A");
    p->onStart = [&](Probe& self) {
        self.StartCoroutine(Forever(0.5f, &fast));
        self.StartCoroutine(Forever(1.0f, &slow));
        self.StartCoroutine(NextFrameOnce(&frame));
    };
    StepFrames(8, 0.25f);
    // Starting at 0.25 s, the half-second waits end at 0.75, 1.25 and 1.75 s, which are frames 3,
    // 5 and 7. The next is due at 2.25 s, after the eight frames run here.
    EXPECT_EQ(fast.frames, (std::vector<std::uint64_t>{1, 3, 5, 7}));
    EXPECT_EQ(slow.frames, (std::vector<std::uint64_t>{1, 5}));
    EXPECT_EQ(frame.frames, (std::vector<std::uint64_t>{1, 2}));
    // The two endless routines remain; the one that waited for a single frame has ended and is no
    // longer counted.
    EXPECT_EQ(rt.routineCount(), 2u);
}

// Every way a routine's owner goes away ends the routine for good and frees its frame.
struct EndCase {
    const char* name;
    // Runs between frames 2 and 3, or inside frame 3's Update when `inUpdate` is set.
    std::function<void(RuntimeTest&, Probe* owner)> act;
    bool inUpdate = false;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineEndTest : public TraceStore, public RuntimeTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEndTest, RoutineEndsAndNeverComesBack) {
    const EndCase& c = GetParam();
    NewScene();
    GameObject* room = scene().CreateObject("Room");
    // The owner sits under Room so that cases can act on its parent. Other stays outside Room and
    // keeps updating, whatever happens to the owner.
    Probe* owner = AddProbe("Ghost", room);
    Probe* other = AddProbe("Other");
    Trace& trace = NewTrace();
    owner->onStart = [&](Probe& self) { self.StartCoroutine(Forever(0, &trace)); };
    if (c.inUpdate)
        other->onUpdate = [&](Probe& self) {
            // Other updates once per frame, so its counter equals the frame number. The trace must
            // still end at frame 2, so this Update has to come before the routine's resume in
            // frame 3.
            if (self.updates == 3) c.act(*this, owner);
        };
    StepFrames(2, 0.1f);
    ASSERT_EQ(trace.frames, (std::vector<std::uint64_t>{1, 2}));
    if (!c.inUpdate) c.act(*this, owner);
    // Runs several frames, so a routine that was merely paused and came back late would show up
    // too.
    StepFrames(5, 0.1f);
    EXPECT_EQ(trace.frames, (std::vector<std::uint64_t>{1, 2})) << "the routine came back";
    EXPECT_TRUE(trace.freed) << "an ended routine's frame is freed";
    EXPECT_EQ(rt.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, RoutineEndTest,
    ::testing::Values(
        EndCase{"OwnerObjectDeactivated", [](RuntimeTest&, Probe* p) { p->gameObject()->SetActive(false); }},
        EndCase{"DeactivatedAndReactivatedBetweenFrames",
                [](RuntimeTest&, Probe* p) {
                    p->gameObject()->SetActive(false);
                    p->gameObject()->SetActive(true);
                }},
        EndCase{"DeactivatedAndReactivatedInOneUpdate",
                [](RuntimeTest&, Probe* p) {
                    p->gameObject()->SetActive(false);
                    p->gameObject()->SetActive(true);
                },
                true},
        EndCase{"ParentDeactivatedAndReactivated",
                [](RuntimeTest&, Probe* p) {
                    // Only the parent is switched, so the owner goes inactive through its
                    // hierarchy while its own flag stays set. That must end the routine just as
                    // switching the owner itself does.
                    p->gameObject()->parent()->SetActive(false);
                    p->gameObject()->parent()->SetActive(true);
                }},
        EndCase{"OwnerObjectDestroyed", [](RuntimeTest&, Probe* p) { Component::Destroy(p->gameObject()); }},
        EndCase{"ParentDestroyedInUpdate",
                [](RuntimeTest&, Probe* p) { Component::Destroy(p->gameObject()->parent()); }, true},
        EndCase{"OwnerComponentDestroyed", [](RuntimeTest&, Probe* p) { Component::Destroy(p); }},
        EndCase{"SceneUnloaded", [](RuntimeTest& t, Probe*) { t.NewScene("next", 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, ReactivatedOwnerCanStartAFreshRoutine) {
    NewScene();
    Trace& first = NewTrace();
    Trace& second = NewTrace();
    Probe* p = AddProbe("A");
    p->onStart = [&](Probe& self) { self.StartCoroutine(Forever(0, &first)); };
    rt.Step(0.1f);
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    // Called between frames, so the first step runs at once while the frame count is still 1. That
    // is why the second trace begins with 1, like the first.
    p->StartCoroutine(Forever(0, &second));
    StepFrames(2, 0.1f);
    EXPECT_EQ(first.frames, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(second.frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, RoutineStartedFromOnDestroyAtUnloadIsDropped) {
    NewScene();
    Trace& trace = NewTrace();
    Probe* p = AddProbe("A");
    // Unloading calls this while the scene is ending. The routine must not run even its first
    // step, which StartCoroutine would otherwise run at once, so the trace stays empty.
    p->onDestroy = [&](Probe& self) { self.StartCoroutine(Forever(0, &trace)); };
    rt.Step(0.1f);
    NewScene("next", 2);
    EXPECT_EQ(rt.routineCount(), 0u);
    EXPECT_TRUE(trace.frames.empty()) << "a component of an ending scene starts no routine";
    StepFrames(2, 0.1f);  // a routine left behind would resume on a freed owner here
    EXPECT_TRUE(trace.frames.empty());
}

}  // namespace
}  // namespace hh
