/*
 * Tests hanging the painting: the refusals, the timed routine that leads to the next scene, and
 * how pausing holds that routine. A press on the prompt either fires the hint and changes nothing
 * else, or hangs the picture at once and starts a wait of one second to the fade and two more to
 * the advert and scene change. Times are checked by counting frames, 60 to the second here, and
 * the Paint flag is set by hand after each Load.
 */
#include <gtest/gtest.h>

#include "game/core/mecanics.h"
#include "tests/game/ads/ads_support.h"

namespace house {
namespace {

using testing::Active;
using testing::Approach;
using testing::Get;
using testing::kAdNotReady;
using testing::MenusDriver;

// How often the overlay's "Start" fired; -1 once the scene holds no overlay.
int Starts(hh::Driver& d) {
    // Without the -1, a scene that had already changed would look the same as an overlay that has
    // not started yet.
    auto* fade = Get<hh::Animator>(d, "HUD/Fade");
    return fade ? fade->triggerCount("Start") : -1;
}

// The names the scene data binds, in declared order ("*": state no scene file sets; a hit record
// always is, and so are the gate settings).
TEST(game_ads_Kinds, FieldsInDeclaredOrderThenRoutines) {
    struct Case {
        const char* kind;
        const char* fields;
    };
    const Case cases[] = {
        {"TeleportDoor", "vision* Usa Audio Button gameId* mySurfacingId* testMode*"},
        {"TeleportDoorSunflower", "vision* Usa Audio Button Texts gameId* mySurfacingId* testMode*"},
        {"StrangeDoor", "vision* Usa Audio Button Texts Shut Teleport gameId* mySurfacingId* testMode*"},
        {"Painting", "vision* Canvas Object Image Texts isUsingThis Transition gameId* mySurfacingId* testMode* Counter()"},
    };
    // Compares the whole string, so a moved, renamed or newly added field fails as well. Painting
    // alone has a routine, and its Counter() follows the last field.
    for (const Case& c : cases) EXPECT_EQ(testing::KindFields(c.kind), c.fields) << c.kind;
}

TEST(game_ads_Painting, RefusesWithTheHintWhenThePlaceOrThePaintingIsMissing) {
    struct Case {
        const char* what;
        int scene;
        const char* place;
        bool paint;
    };
    // Each case leaves out exactly one condition: WrongWall has the painting but refuses it,
    // PaintSpot would take it but Paint is false.
    for (const Case& c : {Case{"a place that does not take it", 6, "WrongWall", true},
                          Case{"no painting held", 2, "PaintSpot", false}}) {
        SCOPED_TRACE(c.what);
        auto d = MenusDriver();
        ASSERT_EQ(d->Load(c.scene), "");
        Mecanics::Paint = c.paint;
        std::string prompt = std::string("HUD/") + c.place + "Prompt";
        ASSERT_EQ(Approach(*d, c.scene == 2 ? 10 : 0, c.place, prompt), "");
        int checks = d->ads().readyChecks();
        ASSERT_EQ(d->Press(prompt), "");
        EXPECT_EQ(Get<hh::Animator>(*d, "Hints")->triggerCount("Text"), 1);
        // Four seconds outlast the whole three-second routine, so one started by mistake would
        // have hung the picture and changed the scene by now.
        d->Wait(4);
        EXPECT_FALSE(Active(*d, std::string(c.place) + "/Hung"));
        // Expected in both cases, also where Paint is false: the test sets only the flag, not the
        // icon that goes with it.
        EXPECT_TRUE(Active(*d, "HUD/PaintIcon"));
        EXPECT_TRUE(Active(*d, prompt));
        EXPECT_FALSE(Active(*d, "HUD/Fade"));
        EXPECT_EQ(d->ads().readyChecks(), checks);
        EXPECT_EQ(d->runtime().activeSceneIndex(), c.scene);
    }
}

TEST(game_ads_Painting, HangsAtOnceFadesAfterOneSecondAndMovesOnAfterThree) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "advert ready" : "no advert ready");
        auto d = MenusDriver(testing::AdSettings(ready, "finished"));
        ASSERT_EQ(d->Load(2), "");
        Mecanics::Paint = true;
        ASSERT_EQ(Approach(*d, 10, "PaintSpot", "HUD/PaintSpotPrompt"), "");
        int checks = d->ads().readyChecks();
        ASSERT_EQ(d->Press("HUD/PaintSpotPrompt"), "");
        EXPECT_TRUE(Active(*d, "PaintSpot/Hung"));
        EXPECT_FALSE(Active(*d, "HUD/PaintIcon"));
        EXPECT_FALSE(Active(*d, "HUD/PaintSpotPrompt"));
        EXPECT_TRUE(Active(*d, "HUD/Fade")) << "the overlay comes on at once";
        EXPECT_EQ(Starts(*d), 0);

        // Frame 60 after the press completes the first second, so 59 frames must leave the trigger
        // unfired and one more must fire it.
        d->Frames(59);
        EXPECT_EQ(Starts(*d), 0) << "not before 1 s";
        d->Frame();
        EXPECT_EQ(Starts(*d), 1);

        // The second wait is 2 s, or 120 frames: 119 pass without an advert check and the next one
        // makes it, 180 frames after the press.
        d->Frames(119);
        EXPECT_EQ(d->ads().readyChecks(), checks) << "no advert before 3 s";
        EXPECT_FALSE(d->runtime().loadPending());
        d->Frame();
        EXPECT_EQ(d->ads().readyChecks(), checks + 1);
        EXPECT_EQ(d->ads().shows(), ready ? 1 : 0);
        EXPECT_EQ(d->log().Count(kAdNotReady), ready ? 0 : 1);
        // Read before the frame that changes the scene, since a scene start may reset the flags.
        EXPECT_TRUE(Mecanics::Paint) << "the painting flag is not cleared";
        d->Frame();
        EXPECT_EQ(d->runtime().activeSceneIndex(), 3);
    }
}

TEST(game_ads_Painting, TheRoutineStandsStillWhileThePlayerHasPaused) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(2), "");
    Mecanics::Paint = true;
    ASSERT_EQ(Approach(*d, 10, "PaintSpot", "HUD/PaintSpotPrompt"), "");
    ASSERT_EQ(d->Press("HUD/PaintSpotPrompt"), "");
    ASSERT_EQ(d->Press("HUD/UI/PauseButton"), "");
    ASSERT_EQ(d->runtime().timeScale(), 0);
    // Five seconds would be enough for the whole routine if it ignored the time scale of 0.
    d->Wait(5);
    EXPECT_EQ(Starts(*d), 0);
    EXPECT_EQ(d->runtime().activeSceneIndex(), 2);
    ASSERT_EQ(d->Press("HUD/PausePanel/Resume"), "");
    d->Wait(1);
    EXPECT_EQ(Starts(*d), 1) << "the waits resume where they stood";
    // Completes the 3 s of unpaused time; the extra frame carries out the pending load.
    d->Wait(2);
    d->Frame();
    EXPECT_EQ(d->runtime().activeSceneIndex(), 3);
}

}  // namespace
}  // namespace house
