/*
 * Tests the doors that show an advert on the way to the next scene, together with the gate
 * behaviour they share with the painting. A door test stands the player before a gate with
 * Approach, presses its prompt and reads the outcome from the simulated advert service, the sound
 * record, the log and the runtime. The press settles everything except the scene change, which
 * stays a pending load until the next Frame(), so the old scene's objects have to be examined
 * before that call. The Mecanics flags are static and outlive a driver, so tests that depend on
 * them set them after Load.
 */
#include <gtest/gtest.h>

#include "game/core/mecanics.h"
#include "platform/core/animation.h"
#include "platform/io/log.h"
#include "tests/game/ads/ads_support.h"

namespace house {
namespace {

using testing::Active;
using testing::AdSettings;
using testing::Approach;
using testing::Get;
using testing::kAdFailed;
using testing::kAdNotReady;
using testing::MenusDriver;
using testing::PlaysOf;

// Counts warnings by the failure text. Every listening gate logs its own line, so the result is
// the number of gates that heard a failure, not the number of failed adverts.
int Warnings(hh::Driver& d) { return d.log().Count(hh::LogLevel::Warning, kAdFailed); }

// Tests the look ray and the trigger volume separately: first the player turns away while still
// inside, then leaves without being told to look elsewhere. A gate that checked only one of the
// two would keep its prompt up in one of these steps.
TEST(game_ads_Gates, EveryGateShowsItsPromptOnlyWhileThePlayerLooksAtItsTag) {
    struct Case {
        int scene;
        float x;
        const char* target;
        const char* prompt;
    };
    const Case cases[] = {
        {2, 0, "Door", "HUD/DoorPrompt"},           {3, 0, "Sunflower", "HUD/SunflowerPrompt"},
        {3, 10, "Desert", "HUD/DesertPrompt"},      {4, 0, "Strange", "HUD/StrangePrompt"},
        {4, 10, "StrangeExit", "HUD/StrangeExitPrompt"}, {2, 10, "PaintSpot", "HUD/PaintSpotPrompt"},
        {6, 0, "WrongWall", "HUD/WrongWallPrompt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto d = MenusDriver();
        ASSERT_EQ(d->Load(c.scene), "");
        ASSERT_EQ(Approach(*d, c.x, c.target, c.prompt), "");
        ASSERT_EQ(d->Look(180, 0), "");  // the ray meets nothing
        d->Frames(3);
        EXPECT_FALSE(Active(*d, c.prompt)) << "looking away";
        ASSERT_EQ(d->LookAt(c.target), "");
        d->Frames(3);
        EXPECT_TRUE(Active(*d, c.prompt)) << "looking back";
        // Ten units back along z puts the player outside the volume. The frames after each move
        // give the physics steps time to update the prompt.
        ASSERT_EQ(d->Teleport({c.x, 1, -10}), "");
        d->Frames(3);
        EXPECT_FALSE(Active(*d, c.prompt)) << "leaving the volume";
    }
}

// A single driver goes through all the scenes, so a gate that kept listening after its scene
// unloaded would push the next scene's count too high.
TEST(game_ads_Gates, EachGateListensAndInitialisesWithTheProjectsAccountUntilItsSceneEnds) {
    hh::ProjectSettings settings;
    settings.adGameId = "7654321";
    auto d = MenusDriver(settings);
    struct Case {
        int scene;
        int gates;
    };
    // Initialisations add up over the driver's life, while listeners belong to the loaded scene
    // alone. Over scenes 2, 3, 4, 6 and 1 the totals run 2, 4, 6, 7, 7 and the listeners 2, 2, 2,
    // 1, 0.
    int initialisations = 0;
    // Scene 1 comes last because it has no gate: its count of 0 proves that scene 6's gate left as
    // well.
    for (const Case& c : {Case{2, 2}, Case{3, 2}, Case{4, 2}, Case{6, 1}, Case{1, 0}}) {
        ASSERT_EQ(d->Load(c.scene), "");
        initialisations += c.gates;
        EXPECT_EQ(d->ads().listenerCount(), c.gates) << "scene " << c.scene << ": the last scene's gates left";
        EXPECT_EQ(d->ads().initializeCount(), initialisations) << "scene " << c.scene;
    }
    EXPECT_EQ(d->ads().gameId(), "7654321") << "the identifier is the setting, not a literal";
    EXPECT_TRUE(d->ads().testMode());
    EXPECT_EQ(d->log().Count(hh::LogLevel::Warning, "initialised again"), 0) << "every gate used the same values";

    // Loads a scene with two gates again, so that their fields can be read and one of them
    // destroyed while the other goes on listening.
    ASSERT_EQ(d->Load(2), "");
    std::string err;
    EXPECT_EQ(d->Field("DoorTrigger#TeleportDoor.gameId", &err), "7654321") << err;
    EXPECT_EQ(d->Field("DoorTrigger#TeleportDoor.mySurfacingId", &err), "video") << err;
    EXPECT_EQ(d->Field("PaintSpotTrigger#Painting.testMode", &err), "true") << err;

    // A gate destroyed before its scene ends stops listening at once.
    hh::Component::Destroy(d->Find("DoorTrigger"));
    EXPECT_EQ(d->ads().listenerCount(), 1);
}

// Of the account only the game identifier is a setting: the placement "video" and test mode are
// the game's own, so a settings file naming others changes neither what the gates ask for nor how
// they initialise the service.
TEST(game_ads_Gates, OnlyTheGameIdentifierComesFromTheSettings) {
    hh::ProjectSettings settings;
    settings.adGameId = "7654321";
    settings.adTestMode = false;
    settings.adPlacement = "rewardedVideo";
    auto d = MenusDriver(settings);
    ASSERT_EQ(d->Load(2), "");
    EXPECT_EQ(d->ads().gameId(), "7654321");
    EXPECT_TRUE(d->ads().testMode()) << "initialised for test adverts";
    for (std::string gate : {"DoorTrigger#TeleportDoor", "PaintSpotTrigger#Painting"}) {
        SCOPED_TRACE(gate);
        std::string err;
        EXPECT_EQ(d->Field(gate + ".gameId", &err), "7654321") << err;
        EXPECT_EQ(d->Field(gate + ".mySurfacingId", &err), "video") << err;
        EXPECT_EQ(d->Field(gate + ".testMode", &err), "true") << err;
    }

    // This account has its advert behind "rewardedVideo" only: the door asks for "video", finds
    // none, and passes all the same.
    ASSERT_EQ(Approach(*d, 0, "Door", "HUD/DoorPrompt"), "");
    ASSERT_EQ(d->Press("HUD/DoorPrompt"), "");
    EXPECT_EQ(d->ads().shows(), 0);
    EXPECT_EQ(d->log().Count(kAdNotReady), 1);
    // The missing advert does not hold the door back: the load requested by the press is carried
    // out in this frame.
    d->Frame();
    EXPECT_EQ(d->runtime().activeSceneIndex(), 3);
}

TEST(game_ads_TeleportDoor, PassesToTheNextSceneWhateverBecomesOfTheAdvert) {
    struct Case {
        bool ready;
        const char* result;
        int shows;
        int notReadyLines;
        int warnings;  // one per gate listening in scene 2: the door and the painting
    };
    // Only a shown advert can fail, and its one failure reaches both gates of scene 2, hence 2
    // warnings. In the last case nothing is shown, so the result "finished" plays no part and a
    // single not-ready line is logged.
    const Case cases[] = {
        {true, "finished", 1, 0, 0},
        {true, "skipped", 1, 0, 0},
        {true, "failed", 1, 0, 2},
        {false, "finished", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ready ? "ready, " : "not ready, ") + c.result);
        auto d = MenusDriver(AdSettings(c.ready, c.result));
        ASSERT_EQ(d->Load(2), "");
        ASSERT_EQ(Approach(*d, 0, "Door", "HUD/DoorPrompt"), "");
        // Sounds recorded up to here belong to the scene start and the approach; PlaysOf counts
        // from this mark.
        size_t before = d->audio().plays().size();
        ASSERT_EQ(d->Press("HUD/DoorPrompt"), "");
        EXPECT_EQ(PlaysOf(*d, "sounds/door.wav", before), 1);
        // The door object is still there only because the load is pending; after the next Frame()
        // this lookup would search scene 3.
        EXPECT_EQ(Get<hh::Animation>(*d, "Door")->lastPlayed(), "Scene");
        EXPECT_EQ(d->ads().shows(), c.shows);
        EXPECT_TRUE(d->runtime().loadPending()) << "the scene change is asked for in the same step";
        EXPECT_EQ(d->log().Count(kAdNotReady), c.notReadyLines);
        EXPECT_EQ(Warnings(*d), c.warnings);
        d->Frame();
        EXPECT_EQ(d->runtime().activeSceneIndex(), 3);
        d->Frames(10);
        EXPECT_EQ(d->log().Count(kAdNotReady), c.notReadyLines) << "nothing is retried";
        EXPECT_EQ(Warnings(*d), c.warnings);
    }
}

// With a delay of 0.5 s the advert outlives the scene that showed it. The gate that asked for it
// is gone by then, so the result must go to whoever is listening at that moment and must not reach
// into the unloaded scene.
TEST(game_ads_TeleportDoor, AFailedAdvertEndingLaterWarnsTheGatesListeningThen) {
    auto d = MenusDriver(AdSettings(true, "failed", 0.5f));
    ASSERT_EQ(d->Load(2), "");
    ASSERT_EQ(Approach(*d, 0, "Door", "HUD/DoorPrompt"), "");
    ASSERT_EQ(d->Press("HUD/DoorPrompt"), "");
    d->Frame();
    ASSERT_EQ(d->runtime().activeSceneIndex(), 3);
    EXPECT_EQ(d->ads().listenerCount(), 2) << "scene 2's gates stopped listening when it unloaded";
    EXPECT_EQ(Warnings(*d), 0);
    d->Wait(0.5f);
    EXPECT_EQ(Warnings(*d), 2) << "scene 3's two gates each heard the failure";
    EXPECT_EQ(d->runtime().activeSceneIndex(), 3) << "and nothing undid the scene change";
}

// Covers four runs, each entrance with and without its own flag. Sunflower goes by Wheel1 and
// Desert by Buried.
TEST(game_ads_TeleportDoorSunflower, EachEntranceNeedsItsFlag) {
    struct Case {
        const char* door;
        float x;
        bool* flag;
    };
    for (const Case& c : {Case{"Sunflower", 0, &Mecanics::Wheel1}, Case{"Desert", 10, &Mecanics::Buried}}) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.door) + (held ? " with its flag" : " without its flag"));
            auto d = MenusDriver();
            ASSERT_EQ(d->Load(3), "");
            // The other entrance's flag never opens this one.
            Mecanics::Wheel1 = Mecanics::Buried = false;
            *c.flag = held;
            std::string prompt = std::string("HUD/") + c.door + "Prompt";
            ASSERT_EQ(Approach(*d, c.x, c.door, prompt), "");
            size_t before = d->audio().plays().size();
            // Checks are counted rather than shows, because a closed entrance must not even ask
            // whether an advert is ready.
            int checks = d->ads().readyChecks();
            ASSERT_EQ(d->Press(prompt), "");
            d->Frame();
            if (!held) {
                // A refusal does one thing only: it fires the "Text" trigger on the hints
                // animator.
                EXPECT_EQ(Get<hh::Animator>(*d, "Hints")->triggerCount("Text"), 1);
                EXPECT_EQ(d->audio().plays().size(), before) << "no sound";
                EXPECT_EQ(Get<hh::Animation>(*d, c.door)->playCount(), 0) << "no clip";
                EXPECT_EQ(d->ads().readyChecks(), checks) << "no advert";
                d->Frames(10);
                EXPECT_EQ(d->runtime().activeSceneIndex(), 3);
                EXPECT_TRUE(Active(*d, prompt)) << "the prompt stays";
            } else {
                EXPECT_EQ(d->runtime().activeSceneIndex(), 4);
                EXPECT_EQ(PlaysOf(*d, "sounds/door.wav", before), 1);
                EXPECT_EQ(d->ads().shows(), 1);
            }
        }
    }
}

// The key decides whether the door opens at all, and Teleport whether opening also leads on.
// Without the key both doors behave alike, so the first two rows match.
TEST(game_ads_StrangeDoor, TheKeyAndTeleportDecideBetweenLockedOpenAndPassing) {
    struct Case {
        const char* door;
        float x;
        bool key;
        int hints, shuts, doorSounds, clips, shows;  // after two presses (one when it passes)
        int sceneAfter;
    };
    // A plain door with the key plays its sound and clip on each of two presses, giving 2 and 2,
    // and shows no advert. The one with Teleport is pressed once, giving 1, 1 and one advert, and
    // moves from scene 4 to 5.
    const Case cases[] = {
        {"Strange", 0, false, 2, 2, 0, 0, 0, 4},
        {"StrangeExit", 10, false, 2, 2, 0, 0, 0, 4},
        {"Strange", 0, true, 0, 0, 2, 2, 0, 4},
        {"StrangeExit", 10, true, 0, 0, 1, 1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.door) + (c.key ? " with the key" : " without the key"));
        auto d = MenusDriver();
        ASSERT_EQ(d->Load(4), "");
        // Set in every case, false included, because the static flag would otherwise carry over
        // from the case before. It comes after Load since a scene start can reset the flags.
        Mecanics::StrangeKey = c.key;
        std::string prompt = std::string("HUD/") + c.door + "Prompt";
        ASSERT_EQ(Approach(*d, c.x, c.door, prompt), "");
        hh::Animation* usa = Get<hh::Animation>(*d, c.door);
        hh::Animator* hints = Get<hh::Animator>(*d, "Hints");
        size_t before = d->audio().plays().size();
        ASSERT_EQ(d->Press(prompt), "");
        // A door that passes already has a load pending after the first press, so only the doors
        // that stay are pressed again.
        if (c.sceneAfter == 4) {
            ASSERT_EQ(d->Press(prompt), "") << "nothing is remembered between presses";
        }
        EXPECT_EQ(hints->triggerCount("Text"), c.hints);
        EXPECT_EQ(PlaysOf(*d, "sounds/shut.wav", before), c.shuts);
        EXPECT_EQ(PlaysOf(*d, "sounds/door.wav", before), c.doorSounds);
        EXPECT_EQ(usa->playCount(), c.clips);
        EXPECT_EQ(d->ads().shows(), c.shows);
        // Starts at the mark, so that only sounds caused by the presses are examined.
        for (size_t i = before; i < d->audio().plays().size(); ++i) {
            const hh::PlayRecord& p = d->audio().plays()[i];
            if (p.clip == "sounds/shut.wav") {
                EXPECT_TRUE(p.oneShot);
                EXPECT_FLOAT_EQ(p.volume, 1);
            }
        }
        EXPECT_EQ(Mecanics::StrangeKey, c.key) << "the door only reads the key";
        d->Frames(5);
        EXPECT_EQ(d->runtime().activeSceneIndex(), c.sceneAfter);
    }
}

}  // namespace
}  // namespace house
