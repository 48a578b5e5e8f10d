// The advert overlay of the window: the simulated service hands it each advert; skipping tells
// the gates "skipped", sitting it out tells them "finished"; presses meanwhile go nowhere else.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ad_overlay.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace hh {
namespace {

// Flattens each callback to one string, so a test checks what was told, and in which order, with a
// single comparison.
struct Heard : AdListener {
    std::vector<std::string> events;
    void OnAdReady(const std::string& p) override { events.push_back("ready " + p); }
    void OnAdError(const std::string& m) override { events.push_back("error " + m); }
    void OnAdStarted(const std::string& p) override { events.push_back("started " + p); }
    void OnAdFinished(const std::string& p, AdResult r) override {
        events.push_back("finished " + p + " " + AdResultName(r));
    }
};

class AdOverlayTest : public ::testing::Test {
public:
    AdOverlayTest() {
        AdAccount account{"1234567", true, "video"};
        // Configured to fail: with the overlay, the player's choice decides instead.
        ads = rt.AddSystem(std::make_unique<SimulatedAdService>(account, SimulatedAdConfig{true, AdResult::Failed, 0}));
        rt.AdoptScene(std::make_unique<Scene>("level", "", 1));  // callbacks come in a scene's frames
        ads->SetPresenter(&overlay);
        ads->AddListener(&gate);
        ads->Initialize("1234567", true);
        // One frame lets whatever initialization reports arrive, and the clear drops it, so the
        // tests start from an empty list.
        rt.Step(0.01f);
        gate.events.clear();
    }
    // Members are destroyed in reverse order, so gate goes before rt, which owns the service.
    // Unregistering here keeps the service from holding a pointer to a dead listener.
    ~AdOverlayTest() override { ads->RemoveListener(&gate); }

    // Real time passes for the overlay and the runtime alike.
    void Frames(int n, float dt = 0.1f) {
        // The overlay moves first, so an advert that runs out in Advance can be reported to the
        // gate by the Step of the same pass.
        for (int i = 0; i < n; ++i) {
            overlay.Advance(dt);
            rt.Step(dt);
        }
    }
    Vec2 Skip() {
        Vec2 c, s;
        AdOverlay::SkipButton(kRef, &c, &s);
        return c;
    }

    // The same size goes to SkipButton and PointerDown, so the button's centre and the presses
    // share one coordinate space.
    static constexpr Vec2 kRef{1920, 1080};
    Runtime rt;
    AdOverlay overlay{2};
    SimulatedAdService* ads = nullptr;
    Heard gate;
};

TEST_F(AdOverlayTest, SkippingEndsTheAdvertAsSkipped) {
    ads->Show("video");
    EXPECT_TRUE(overlay.active());
    Frames(1);
    EXPECT_EQ(gate.events, (std::vector<std::string>{"started video"}));
    EXPECT_TRUE(overlay.PointerDown({100, 1000}, kRef)) << "a press beside the button is taken";
    EXPECT_TRUE(overlay.active()) << "...but does not end the advert";
    EXPECT_TRUE(overlay.PointerDown(Skip(), kRef));
    EXPECT_FALSE(overlay.active());
    Frames(1);
    EXPECT_EQ(gate.events, (std::vector<std::string>{"started video", "finished video skipped"}));
    EXPECT_FALSE(overlay.PointerDown(Skip(), kRef)) << "no advert: presses belong to the game";
}

TEST_F(AdOverlayTest, WaitingItOutEndsItAsFinished) {
    ads->Show("video");
    Frames(15);  // 1.5 s of a 2 s advert
    EXPECT_TRUE(overlay.active());
    EXPECT_NEAR(overlay.remaining(), 0.5f, 1e-3);
    // 15 + 6 frames make 2.1 s, one frame more than the advert's 2 s, so the rounding of repeated
    // 0.1f steps cannot leave it just short of its end.
    Frames(6);
    EXPECT_FALSE(overlay.active());
    EXPECT_EQ(gate.events, (std::vector<std::string>{"started video", "finished video finished"}));
}

TEST_F(AdOverlayTest, AdvertsAskedForMeanwhileWaitTheirTurnAndAllAreDrawnOnTop) {
    ads->Show("video");
    ads->Show("video");
    HudList list;
    HudItem below;
    below.source = "HUD/Prompt";
    list.items.push_back(below);
    overlay.AppendTo(&list);
    // Counting the prompt, more than 3 means the overlay added at least three items of its own.
    ASSERT_GT(list.items.size(), 3u);
    EXPECT_EQ(list.items.front().source, "HUD/Prompt");
    EXPECT_EQ(list.items.back().source, "advert") << "over everything the scene shows";
    bool skipLabel = false;
    for (auto& i : list.items) skipLabel |= i.text == "Skip";
    EXPECT_TRUE(skipLabel);
    overlay.PointerDown(Skip(), kRef);
    EXPECT_TRUE(overlay.active()) << "the second advert now";
    // No time has passed so far, so the second advert still has its full 2 s, and 21 frames of 0.1
    // s outlast it.
    Frames(21);
    EXPECT_FALSE(overlay.active());
    // Both starts come before either ending, although the overlay shows the adverts one after the
    // other: a start tells a listener that its request was taken up, not that its advert is on
    // screen.
    EXPECT_EQ(gate.events, (std::vector<std::string>{"started video", "started video", "finished video skipped",
                                                     "finished video finished"}));
    HudList empty;
    overlay.AppendTo(&empty);
    EXPECT_TRUE(empty.items.empty());
}

TEST_F(AdOverlayTest, WithoutTheOverlayTheConfiguredEndingStands) {
    // With no presenter nobody decides the ending, so the Failed set in the fixture's
    // configuration comes through, and the overlay never becomes active.
    ads->SetPresenter(nullptr);
    ads->Show("video");
    Frames(1);
    EXPECT_FALSE(overlay.active());
    EXPECT_EQ(gate.events, (std::vector<std::string>{"started video", "finished video failed"}));
}

}  // namespace
}  // namespace hh
