/*
 * Runs a simulated advert service inside a real runtime and checks what its listeners hear, in
 * which order and in which frame. A Fixture builds the runtime, its scene and the service; a test
 * then adds Recorders, calls Initialize and Show, and steps frames. The calls only queue
 * callbacks, which a later frame delivers, so a test has to step the runtime before it reads what
 * was heard. Further tests cover the names of the results, the facade that finds the running
 * service, and the reading of the simulation's settings from JSON text.
 */
#include "platform/ads/ads.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/io/log.h"
#include "platform/io/settings.h"

namespace hh {
namespace {

// Writes down every callback as "ready:video", "finished:video:skipped", ...
class Recorder final : public AdListener {
public:
    // Kept in order of arrival, so comparing the whole vector also catches callbacks that are
    // extra, missing or out of order.
    std::vector<std::string> heard;
    // Optional, and empty unless a test sets it. It runs inside the callback, which lets a test
    // change the listener list while the service is still delivering.
    std::function<void()> onFinished;

    void OnAdReady(const std::string& p) override { heard.push_back("ready:" + p); }
    void OnAdError(const std::string& m) override { heard.push_back("error:" + m); }
    void OnAdStarted(const std::string& p) override { heard.push_back("started:" + p); }
    void OnAdFinished(const std::string& p, AdResult r) override {
        // Recorded before the hook runs, so the entry is there whatever the hook goes on to do.
        heard.push_back("finished:" + p + ":" + AdResultName(r));
        if (onFinished) onFinished();
    }
};

// The tests pass this same id and test mode to Initialize, because other values are reported as a
// conflict. "video" is the one placement the service will call ready.
AdAccount TestAccount() { return {"7654321", true, "video"}; }

// A runtime with one empty scene (late phases only run with a scene) and a simulated service.
struct Fixture {
    explicit Fixture(SimulatedAdConfig config) {
        rt.AdoptScene(std::make_unique<Scene>("ads", "", 0));
        // The runtime takes ownership of the service; `ads` is a borrowed pointer that is good
        // only as long as `rt` lives.
        ads = rt.AddSystem(std::make_unique<SimulatedAdService>(TestAccount(), config));
    }
    void Frames(int n, float seconds = 1.0f / 60) {
        for (int i = 0; i < n; ++i) rt.Step(seconds);
    }
    Runtime rt;
    SimulatedAdService* ads = nullptr;
};

// With a delay of 0, "started" and "finished" arrive in the same frame, in that order.
SimulatedAdConfig Ready(AdResult result, float delay = 0) { return {true, result, delay}; }

TEST(ads_SimulatedService, ResultsKeepTheirNumbersAndNames) {
    struct Case {
        AdResult result;
        int number;
        const char* name;
    };
    for (const Case& c : {Case{AdResult::Failed, 0, "failed"}, Case{AdResult::Skipped, 1, "skipped"},
                          Case{AdResult::Finished, 2, "finished"}}) {
        EXPECT_EQ(static_cast<int>(c.result), c.number);
        EXPECT_STREQ(AdResultName(c.result), c.name);
        AdResult parsed = AdResult::Failed;
        EXPECT_TRUE(ParseAdResult(c.name, &parsed)) << c.name;
        EXPECT_EQ(parsed, c.result);
    }
    // Refused in turn for being empty, in the wrong case, cut short, a number instead of a name,
    // and followed by a space: a name has to match exactly.
    for (const char* bad : {"", "Finished", "finish", "2", "finished "}) {
        // Starts as Skipped, which none of the bad names resembles, so a stray write of Failed or
        // Finished would show.
        AdResult parsed = AdResult::Skipped;
        EXPECT_FALSE(ParseAdResult(bad, &parsed)) << '"' << bad << '"';
        EXPECT_EQ(parsed, AdResult::Skipped) << "a refused name leaves the result alone";
    }
}

TEST(ads_SimulatedService, IsReadyNeedsInitialiseAReadyServiceAndTheAccountsPlacement) {
    struct Case {
        bool configuredReady;
        bool initialise;
        const char* placement;
        bool ready;
    };
    // Each refused row differs from the first in one respect only, so a failure points at the
    // condition that was not checked.
    const Case cases[] = {
        {true, true, "video", true},   {true, false, "video", false}, {false, true, "video", false},
        {true, true, "banner", false}, {true, true, "", false},
    };
    for (const Case& c : cases) {
        Fixture f({c.configuredReady, AdResult::Finished, 0});
        if (c.initialise) f.ads->Initialize("7654321", true);
        EXPECT_EQ(f.ads->IsReady(c.placement), c.ready)
            << "ready " << c.configuredReady << ", initialised " << c.initialise << ", placement " << c.placement;
    }
}

TEST(ads_SimulatedService, InitialiseMayBeRepeatedAndReadyReachesEveryListenerOnceInTheLatePhase) {
    ScopedLogCapture log(true);
    Fixture f(Ready(AdResult::Finished));
    Recorder a, b;
    f.ads->AddListener(&a);
    f.ads->Initialize("7654321", true);
    // Added after the first Initialize, yet `b` must hear "ready" too: the callback goes to
    // whoever is listening when it is delivered, not when it was queued.
    f.ads->AddListener(&b);
    f.ads->Initialize("7654321", true);
    EXPECT_TRUE(a.heard.empty()) << "callbacks never arrive inside the call that caused them";
    // Three frames rather than one, so that a second "ready" caused by the repeated Initialize
    // would have time to turn up.
    f.Frames(3);
    EXPECT_EQ(a.heard, std::vector<std::string>{"ready:video"});
    EXPECT_EQ(b.heard, std::vector<std::string>{"ready:video"});
    EXPECT_EQ(f.ads->initializeCount(), 2);
    EXPECT_EQ(f.ads->gameId(), "7654321");
    EXPECT_TRUE(f.ads->testMode());
    EXPECT_EQ(log.Lines().size(), 0u) << "repeating the same values is not worth a line";

    // A different account on a later call is reported and does not replace the first.
    f.ads->Initialize("1111111", false);
    EXPECT_EQ(log.Count(LogLevel::Warning, "initialised again as game \"1111111\""), 1);
    EXPECT_EQ(f.ads->gameId(), "7654321");
    EXPECT_TRUE(f.ads->testMode());
}

TEST(ads_SimulatedService, ShowReportsStartedAtOnceAndFinishedWithTheConfiguredResult) {
    for (AdResult result : {AdResult::Failed, AdResult::Skipped, AdResult::Finished}) {
        Fixture f(Ready(result));
        Recorder r;
        f.ads->AddListener(&r);
        f.ads->Initialize("7654321", true);
        f.Frames(1);
        // Drops the "ready:video" of the first frame, leaving only what Show causes.
        r.heard.clear();
        ASSERT_TRUE(f.ads->IsReady("video"));
        f.ads->Show("video");
        EXPECT_TRUE(r.heard.empty());
        f.Frames(1);
        std::string finished = std::string("finished:video:") + AdResultName(result);
        EXPECT_EQ(r.heard, (std::vector<std::string>{"started:video", finished})) << AdResultName(result);
        EXPECT_EQ(f.ads->shows(), 1);
        EXPECT_EQ(f.ads->pendingCallbacks(), 0);
        EXPECT_TRUE(f.ads->IsReady("video")) << "a ready service stays ready after an advert";
    }
}

TEST(ads_SimulatedService, FinishedWaitsForTheDelayInRealTimeEvenWhileTheGameIsPaused) {
    Fixture f(Ready(AdResult::Skipped, 0.5f));
    Recorder r;
    f.ads->AddListener(&r);
    f.ads->Initialize("7654321", true);
    // Game time now stands still, so "finished" can arrive only if the delay is counted in real
    // time.
    f.rt.SetTimeScale(0);
    f.ads->Show("video");
    // This frame's 0.1 s already counts towards the delay, which runs from Show. Four frames
    // therefore make 0.4 s, and the fifth reaches 0.5 s.
    f.Frames(1, 0.1f);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"ready:video", "started:video"}));
    f.Frames(3, 0.1f);  // 0.4 s
    EXPECT_EQ(r.heard.size(), 2u) << "not before the delay";
    f.Frames(1, 0.1f);  // 0.5 s
    EXPECT_EQ(r.heard.back(), "finished:video:skipped");
}

TEST(ads_SimulatedService, ShowWithNothingReadyOnlyReportsAnError) {
    Fixture f({false, AdResult::Finished, 0});
    Recorder r;
    f.ads->AddListener(&r);
    f.ads->Initialize("7654321", true);
    f.ads->Show("video");
    f.Frames(2);
    ASSERT_EQ(r.heard.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that leaves the wording of the message open.
    EXPECT_EQ(r.heard[0].rfind("error:", 0), 0u) << r.heard[0];
    EXPECT_EQ(f.ads->shows(), 0);
}

TEST(ads_SimulatedService, ListenersAreCountedOnceAndARemovedOneHearsNothingMore) {
    Fixture f(Ready(AdResult::Failed, 0.2f));
    Recorder a, b, c;
    f.ads->AddListener(&a);
    // Neither the repeat nor the null adds an entry, which leaves `a`, `b` and `c`.
    f.ads->AddListener(&a);
    f.ads->AddListener(nullptr);
    f.ads->AddListener(&b);
    f.ads->AddListener(&c);
    EXPECT_EQ(f.ads->listenerCount(), 3);
    f.ads->Initialize("7654321", true);
    f.ads->Show("video");
    f.ads->RemoveListener(&b);  // callbacks already on their way do not reach it
    f.ads->RemoveListener(&b);  // removing twice is harmless
    // While told of the end, `a` removes `c`, which then must not hear it.
    a.onFinished = [&] { f.ads->RemoveListener(&c); };
    // 30 frames at 1/60 s are half a second, enough to pass the 0.2 s delay.
    f.Frames(30);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"ready:video", "started:video", "finished:video:failed"}));
    EXPECT_TRUE(b.heard.empty());
    EXPECT_EQ(c.heard, (std::vector<std::string>{"ready:video", "started:video"}));
    EXPECT_FALSE(f.ads->HasListener(&c));
}

TEST(ads_SimulatedService, ConfigureChangesWhatComesNextNotWhatIsPlaying) {
    Fixture f(Ready(AdResult::Finished, 0.1f));
    Recorder r;
    f.ads->AddListener(&r);
    f.ads->Initialize("7654321", true);
    f.ads->Show("video");
    // The advert already showing keeps the result and delay it began with: it still ends as
    // finished after 0.1 s, which the ten frames below (about 0.17 s) cover.
    f.ads->Configure({false, AdResult::Failed, 0});
    EXPECT_FALSE(f.ads->IsReady("video"));
    f.Frames(10);
    EXPECT_EQ(r.heard.back(), "finished:video:finished");

    // A delay that makes no sense plays the advert out at once.
    f.ads->Configure({true, AdResult::Skipped, -2});
    EXPECT_EQ(f.ads->config().delaySeconds, 0);
    f.ads->Show("video");
    f.Frames(1);
    EXPECT_EQ(r.heard.back(), "finished:video:skipped");
}

TEST(ads_SimulatedService, TheFacadeFindsTheRunningServiceOrAStandInThatIsNeverReady) {
    {
        // The inner block ends this runtime before the Fixture creates its own, so the two lookups
        // do not overlap.
        Runtime bare;
        AdService& s = Ads::Service();
        s.Initialize("7654321", true);
        EXPECT_FALSE(s.IsReady("video"));
        s.Show("video");  // nothing to reach, nothing breaks
        // With no service running, the account falls back to the defaults of the project settings.
        EXPECT_EQ(Ads::Account().gameId, ProjectSettings{}.adGameId);
        EXPECT_EQ(Ads::Account().placement, ProjectSettings{}.adPlacement);
    }
    Fixture f(Ready(AdResult::Finished));
    EXPECT_EQ(&Ads::Service(), static_cast<AdService*>(f.ads));
    EXPECT_EQ(Ads::Account().gameId, "7654321");
}

TEST(ads_SimulatedService, TheSimulationIsConfiguredByProjectSettings) {
    // Only four keys are set, so the test mode and placement checked at the end are defaults. The
    // id is a string, which is what keeps its leading zeros.
    const char* text = R"({"adSimulatedReady": false, "adSimulatedResult": "skipped", "adSimulatedDelay": 1.5,
                           "adGameId": "0000042"})";
    ProjectSettings s;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseProjectSettings(text, "project.json", &s, &errors));
    SimulatedAdConfig c = SimulatedAdConfig::FromSettings(s);
    EXPECT_FALSE(c.ready);
    EXPECT_EQ(c.result, AdResult::Skipped);
    EXPECT_FLOAT_EQ(c.delaySeconds, 1.5f);
    AdAccount a = AdAccount::FromSettings(s);
    EXPECT_EQ(a.gameId, "0000042");
    EXPECT_TRUE(a.testMode);
    EXPECT_EQ(a.placement, "video");
}

TEST(ads_SimulatedService, BadSimulationSettingsAreNamedAndKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* key;
    };
    // The rows cover wrong types, a name in the wrong case, and delays below and above the
    // accepted range.
    const Case cases[] = {
        {R"({"adSimulatedReady": "yes"})", "adSimulatedReady"},
        {R"({"adSimulatedResult": "Finished"})", "adSimulatedResult"},
        {R"({"adSimulatedResult": 2})", "adSimulatedResult"},
        {R"({"adSimulatedDelay": -1})", "adSimulatedDelay"},
        {R"({"adSimulatedDelay": 61})", "adSimulatedDelay"},
        {R"({"adSimulatedDelay": "1"})", "adSimulatedDelay"},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseProjectSettings(c.text, "project.json", &s, &errors)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.key), std::string::npos) << errors[0];
        // Comparing the whole structure shows that the refused value was not stored and that no
        // other setting changed with it.
        EXPECT_EQ(s, ProjectSettings{}) << c.text;
    }
}

}  // namespace
}  // namespace hh
