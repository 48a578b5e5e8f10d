// The script language's forms against the game's test scenes: each form holds where the game
// does what it says and fails, saying what it got, where the game does something else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/demo.h"
#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/script.h"

namespace {

// Runs short scripts through the real parser, driver and game, and checks both that good
// expectations pass and that wrong ones fail with the right line number and wording. Each table
// row is one script: the parameterized test builds a new Driver for its scenes folder and frame
// rate, attaches the game, parses the text, runs it and compares the result with the row's failure
// text. Two further tests work outside the table, one for a door whose advert is not ready and one
// for lines the parser must refuse. The expected texts are exact, so rewording a message in the
// script runner means changing the rows here too.
struct FormCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique and use only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The number in a script's load line is an index into this folder's own scene list, so "load
    // 1" means one scene under furniture and another under core. Some rows only touch prefs and
    // load no scene at all.
    const char* scenes;
    // Decides how much time one frame adds, which matters to the rows that compare a timer
    // exactly. At 50 a frame is 0.02 s: a plain teleport steps one frame itself, "frames 149"
    // brings that to 150, and 150 additions of 0.02 in float end at 2.99999785, not 3. So the
    // catch at 3 comes one frame later. With "nostep" the teleport adds nothing, and the timer
    // still reads 0.
    float fps;
    const char* text;
    // Since only the start is compared, a row can stop before a part it does not want to fix:
    // WrongRotation ends at "got " and leaves the measured angles open.
    const char* failure;  // "" when the script passes; else the start of "LINE: expected ..."
};

// Adds nothing to GoogleTest's base class but the parameter type; the set-up is in the test body
// because it depends on the row.
class ScriptFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ScriptFormTest, HoldsOrFailsSayingWhat) {
    const FormCase& c = GetParam();
    hh::DriverOptions o;
    o.scenesFolder = c.scenes;
    o.fps = c.fps;
    // The advert is ready but ends in failure with no delay. WarningCount relies on this: it waits
    // only 0.1 s after the press, then expects two warnings about the failed advert and no line
    // saying that the video is not ready. Changing the result here breaks that row.
    o.settings.adSimulatedReady = true;
    o.settings.adSimulatedResult = "failed";
    o.settings.adSimulatedDelay = 0;
    // The rows under scenes/demo need these kinds. The registry is shared by the whole process and
    // this line runs again for every row, so registering the same kinds repeatedly has to work.
    house::RegisterDemoKinds(hh::Registry::Global());
    hh::Driver d(o);
    house::AttachGame(d);
    // Stops here when the folder's scene list could not be read; otherwise the script's load line
    // would fail and hide the real cause.
    ASSERT_TRUE(d.sceneListErrors().empty());
    hh::Script script;
    std::vector<std::string> errors;
    // The message after the assertion is evaluated only when parsing fails, so errors[0] is not
    // touched while the list is empty. The name "t.txt" comes back as the start of a run's failure
    // text.
    ASSERT_TRUE(hh::ParseScript(c.text, "t.txt", &script, &errors)) << errors[0];
    hh::ScriptResult r = hh::RunScript(script, d);
    // Wrapped in a std::string to test the text itself; comparing the two char pointers would only
    // compare addresses.
    if (std::string(c.failure).empty()) {
        EXPECT_TRUE(r.ok) << r.failure;
    } else {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure.rfind(std::string("t.txt:") + c.failure, 0), 0u) << r.failure;
    }
}


// Many rows share one approach: teleport into reach, look at the object, wait 0.05 s (3 frames at
// 60) for its prompt, then press it. On the cabinet the first press plays open.wav as the
// cabinet's own clip and the second plays close.wav as a one-shot, which is what the own, oneshot
// and order rows tell apart. A plain sound check looks back to the previous one, "since step" only
// to the last line that stepped, and "since start" over everything. For numbers, a bare value
// allows a small difference, while == does not: 2.99999785 passes as 3 but fails == 3.
INSTANTIATE_TEST_SUITE_P(
    App, ScriptFormTest,
    ::testing::Values(
        // --- sounds: what played, how, how loud, how often, and over which window
        FormCase{"SoundOwnClip", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\n"
                 "expect sound Cupboard/Cabinet own volume 1 times 1\n",
                 ""},
        FormCase{"SoundOwnIsNotAOneShot", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\n"
                 "expect sound Cupboard/Cabinet oneshot\n",
                 "6: expected sound Cupboard/Cabinet as a one-shot since the previous sound check, got 0 matching "
                 "among: sounds/open.wav from Cupboard/Cabinet (own clip, volume 1)"},
        FormCase{"SoundOneShotCloseFromTheCabinet", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\nwait 0.05\n"
                 "press HUD/Canvas3\nexpect sound sounds/close.wav from Cupboard/Cabinet oneshot volume 1 times 1\n",
                 ""},
        FormCase{"SoundWrongVolume", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\nwait 0.05\n"
                 "press HUD/Canvas3\nexpect sound sounds/close.wav volume 0.5\n",
                 "8: expected sound sounds/close.wav at volume 0.5"},
        FormCase{"SoundWrongCount", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\n"
                 "expect sound Cupboard/Cabinet times 2\n",
                 "6: expected 2 plays of sound Cupboard/Cabinet"},
        // The order of plays: open before close holds, close before open does not.
        FormCase{"SoundsInOrder", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\nwait 0.05\n"
                 "press HUD/Canvas3\nexpect sounds sounds/open.wav sounds/close.wav\n",
                 ""},
        FormCase{"SoundsOutOfOrder", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\nwait 0.05\n"
                 "press HUD/Canvas3\nexpect sounds sounds/close.wav sounds/open.wav\n",
                 "8: expected the sounds sounds/close.wav, then sounds/open.wav in this order since the previous "
                 "sound check, got none of sounds/open.wav after sounds/close.wav among: sounds/open.wav"},
        // An unrelated expect between the press and the sound check changes nothing.
        FormCase{"SoundAfterAnUnrelatedExpect", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\n"
                 "expect clip Cupboard/D3 Cube.001|Open\nexpect sound Cupboard/Cabinet\n"
                 "expect sound sounds/open.wav\n",
                 ""},
        // A sound check ends its window at the next stepping line.
        FormCase{"SoundChecksOnlyOnce", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\n"
                 "expect sound Cupboard/Cabinet\nwait 0.1\nexpect sound Cupboard/Cabinet\n",
                 "8: expected sound Cupboard/Cabinet since the previous sound check, got no sound at all"},
        FormCase{"SoundSinceStepLooksAtTheLastSteppingLineOnly", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\nwait 0.1\n"
                 "expect sound Cupboard/Cabinet since step\n",
                 "7: expected sound Cupboard/Cabinet in the last line that stepped, got no sound at all"},
        FormCase{"SoundSinceStart", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\n"
                 "expect sound Cupboard/Cabinet\nwait 0.1\nexpect sound Cupboard/Cabinet since start times 1\n",
                 ""},
        FormCase{"NoSoundFails", "tests/scenes/furniture", 60,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nwait 0.05\npress HUD/Canvas3\n"
                 "expect nosound sounds/open.wav own\n",
                 "6: expected no sound sounds/open.wav as its own clip"},

        // --- counts of triggers and log lines, absent lines and prefs
        FormCase{"TriggerCount", "tests/scenes/core", 60,
                 "load 1\nteleport 40 1 0\nlook_at Basement/Leaf\nwait 0.05\npress HUD/BasementPrompt\n"
                 "press HUD/BasementPrompt\nexpect trigger HUD/BasementHint Text times 2\n",
                 ""},
        FormCase{"TriggerWrongCount", "tests/scenes/core", 60,
                 "load 1\nteleport 40 1 0\nlook_at Basement/Leaf\nwait 0.05\npress HUD/BasementPrompt\n"
                 "expect trigger HUD/BasementHint Text times 2\n",
                 "6: expected trigger Text on HUD/BasementHint fired 2 time(s) since the scene started, got 1"},
        FormCase{"LogCount", "scenes/demo", 60,
                 "load 0\npress HUD/Bell\npress HUD/Bell\nexpect log \"demo: the button was pressed\" times 2\n"
                 "expect nolog \"the clock struck\"\n",
                 ""},
        FormCase{"LogWrongCount", "scenes/demo", 60,
                 "load 0\npress HUD/Bell\nexpect log \"demo: the button was pressed\" times 2\n",
                 "3: expected the log line \"demo: the button was pressed\" 2 time(s), got 1"},
        FormCase{"NoLogFails", "scenes/demo", 60, "load 0\npress HUD/Bell\nexpect nolog \"was pressed\"\n",
                 "3: expected no log line \"was pressed\", got 1"},
        // Two ad gates in one scene each write the warning of a failed advert.
        FormCase{"WarningCount", "tests/scenes/menus", 60,
                 "load 2\nteleport 0 1 0\nlook_at Door\nwait 0.05\npress HUD/DoorPrompt\nwait 0.1\n"
                 "expect warning \"The ad did not finish due to an error.\" times 2\n"
                 "expect nolog \"Rewarded video is not ready\"\n",
                 ""},
        FormCase{"WarningIsNotAnInfoLine", "scenes/demo", 60,
                 "load 0\npress HUD/Bell\nexpect warning \"was pressed\"\n",
                 "3: expected a warning line \"was pressed\", got none"},
        FormCase{"NoPref", "scenes/demo", 60, "expect nopref Level\nset pref Level int 3\nexpect nopref Level\n",
                 "3: expected no stored pref Level, got 3"},

        // --- comparisons that say whether they are exact
        FormCase{"ExactTimerJustUnderThree", "tests/scenes/threats", 50,
                 "load 2\nteleport 0 1 30\nframes 149\nexpect field ChaseZone#MonsterRun.Timer == 2.9999979\n"
                 "expect field ChaseZone#MonsterRun.Timer < 3\nexpect field ChaseZone#MonsterRun.Timer != 3\n"
                 "expect inactive HUD/Caught\nframes 1\nexpect active HUD/Caught\nexpect timescale 0\n",
                 ""},
        FormCase{"ExactTellsTheTimerFromThree", "tests/scenes/threats", 50,
                 "load 2\nteleport 0 1 30\nframes 149\nexpect field ChaseZone#MonsterRun.Timer == 3\n",
                 "4: expected field ChaseZone#MonsterRun.Timer == 3 exactly, got 2.99999785"},
        FormCase{"ApproximateDoesNot", "tests/scenes/threats", 50,
                 "load 2\nteleport 0 1 30\nframes 149\nexpect field ChaseZone#MonsterRun.Timer 3\n"
                 "expect field ChaseZone#MonsterRun.Timer ~ 3 0.00001\n",
                 ""},
        FormCase{"WithinATolerance", "tests/scenes/threats", 50,
                 "load 2\nteleport 0 1 30\nframes 149\nexpect field ChaseZone#MonsterRun.Timer ~ 2.9 0.05\n",
                 "4: expected field ChaseZone#MonsterRun.Timer within 0.05 of 2.9, got 2.99999785"},
        FormCase{"OrderNeedsNumbers", "tests/scenes/threats", 50,
                 "load 2\nexpect field ChaseZone#MonsterRun.Monster > 1\n",
                 "2: expected field ChaseZone#MonsterRun.Monster > 1, got Monster, not a number"},
        FormCase{"PrefComparisons", "scenes/demo", 60,
                 "set pref MusicVolume float 0.5\nexpect pref MusicVolume == 0.5\nexpect pref MusicVolume < 0.6\n"
                 "expect pref MusicVolume ~ 0.49 0.02\nexpect pref MusicVolume >= 0.6\n",
                 "5: expected pref MusicVolume >= 0.6, got 0.5"},

        // --- setting the stage: prefs, flags, the quality level
        FormCase{"SetFlagOpensTheLock", "tests/scenes/core", 60,
                 "load 1\nset flag KeyBasement true\nteleport 40 1 0\nlook_at Basement/Leaf\nwait 0.05\n"
                 "press HUD/BasementPrompt\nexpect clip Basement/Leaf Scene\nexpect flag KeyBasement false\n",
                 ""},
        FormCase{"SetFlagUnknown", "tests/scenes/core", 60, "load 1\nset flag KeyToTheCity true\n",
                 "2: expected the set line to run, got: no progress flag is called \"KeyToTheCity\""},
        FormCase{"SetQuality", "tests/scenes/menus", 60, "load 0\nexpect quality 1\nset quality 0\nexpect quality 0\n"
                 "set quality 2\n",
                 "5: expected the set line to run, got: quality level 2 is not one of the project's 0 to 1"},
        FormCase{"ClearPref", "tests/scenes/menus", 60,
                 "set pref Level int 4\nclear pref Level\nload 0\nexpect active HUD/Menu/NewGame\nexpect nopref Level\n",
                 ""},

        // --- transforms
        FormCase{"Transforms", "tests/scenes/threats", 60,
                 "load 3\nlook 90 30\nexpect rotation Player 0 90 0\nexpect local_rotation Player/Camera 30 0 0\n"
                 "expect local_position Player/Camera 0 0.6 0\npress HUD/CrouchButton\nexpect scale Player 1 0.5 1\n"
                 // 360 degrees apart is the same rotation
                 "expect rotation Player 0 -270 0\n",
                 ""},
        FormCase{"WrongRotation", "tests/scenes/threats", 60, "load 3\nlook 90 30\nexpect rotation Player 0 80 0 5\n",
                 "3: expected Player rotation 0 80 0 (within 5 degrees), got "},
        FormCase{"WrongScale", "tests/scenes/threats", 60, "load 3\npress HUD/CrouchButton\nexpect scale Player 1 1 1\n",
                 "3: expected Player scale 1 1 1 (within 0.00999999978), got 1 0.5 1"},

        // --- moving any object; input that waits for the next frame
        // Any collider leaving a drawer cabinet's volume hides its prompts, even with the player
        // inside looking at a drawer; the next physics step shows them again.
        FormCase{"BodyLeavingHidesThePrompt", "tests/scenes/furniture", 50,
                 "load 1\nteleport 0 1 0\nlook_at Cupboard/D3\nframes 2\nexpect active HUD/Canvas3\n"
                 "move Cat 0 1 0.8\nexpect active HUD/Canvas3\nmove Cat 0 0.3 -20\nexpect inactive HUD/Canvas3\n"
                 "frames 1\nexpect active HUD/Canvas3\n",
                 ""},
        FormCase{"MoveUnknown", "tests/scenes/furniture", 60, "load 1\nmove Dog 0 0 0\n",
                 "2: expected the move line to run, got: no live object has the path \"Dog\""},
        FormCase{"MoveOverTime", "tests/scenes/furniture", 60,
                 "load 1\nmove Cat 0 0.3 -10 over 0.5\nexpect position Cat 0 0.3 -10\nmove Cat 0 0.3 -15 over 0\n"
                 "expect position Cat 0 0.3 -15\n",
                 ""},
        FormCase{"PressWithoutAStepDeliversNothingYet", "tests/scenes/rooms", 60,
                 "load 2\nteleport 0 1 5\nlook_at Crate5\nwait 0.05\npress HUD/CratePrompt nostep\n"
                 "expect field CratePile#Crates.counter 1\n",
                 "6: expected field CratePile#Crates.counter 1, got 0"},
        FormCase{"TeleportWithoutAStep", "tests/scenes/threats", 50,
                 "load 2\nteleport 0 1 30 nostep\nexpect field ChaseZone#MonsterRun.Timer == 0\nframes 1\n"
                 "expect field ChaseZone#MonsterRun.Timer == 0.02\n",
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With no advert ready, a teleport door still sounds, opens and moves on, and says so in the log
// exactly once (two gates in the scene, one pressed).
TEST(ScriptForms, NoAdvertReadyIsLoggedOnceAndTheDoorStillWorks) {
    hh::DriverOptions o;
    o.scenesFolder = "tests/scenes/menus";
    // Takes the other path from the table's rows: there the advert starts and fails, here there is
    // none to start, so the log must hold the "not ready" line and not the "did not finish" one.
    o.settings.adSimulatedReady = false;
    hh::Driver d(o);
    house::AttachGame(d);
    hh::Script script;
    std::vector<std::string> errors;
    // The order of the checks matters. The sound, the door's clip and the log are read straight
    // after the press, while scene 2 and its Door are still there; only then does the script wait
    // 0.1 s for the move to scene 3. Checking the clip after the wait would look for the door in
    // the wrong scene.
    ASSERT_TRUE(hh::ParseScript("load 2\nteleport 0 1 0\nlook_at Door\nwait 0.05\npress HUD/DoorPrompt\n"
                                "expect sound sounds/door.wav times 1\nexpect clip Door Scene\n"
                                "expect log \"Rewarded video is not ready at the moment! Please try again later!\" times 1\n"
                                "expect nolog \"The ad did not finish\"\nwait 0.1\nexpect scene 3\n",
                                "t.txt", &script, &errors))
        << errors[0];
    hh::ScriptResult r = hh::RunScript(script, d);
    EXPECT_TRUE(r.ok) << r.failure;
}

// Malformed new forms are refused before anything runs, saying what the form is.
TEST(ScriptForms, MalformedQualifiersAreRefused) {
    const char* bad[] = {
        "expect sound door.wav loudly\n",      "expect sound door.wav times\n",
        "expect sound door.wav times -1\n",    "expect nosound door.wav times 0\n",
        "expect sound door.wav since noon\n",  "expect sound door.wav oneshot own\n",
        "expect field A#B.c =~ 3\n",           "expect field A#B.c ~ 3\n",
        "set pref Level double 3\n",           "set pref Level int 3.5\n",
        "set flag KeyBedroom maybe\n",         "move Cat 1 2\n",
        "press HUD/Prompt later\n",            "expect trigger HUD/Hint Text times many\n",
    };
    for (const char* text : bad) {
        hh::Script script;
        std::vector<std::string> errors;
        EXPECT_FALSE(hh::ParseScript(text, "bad.txt", &script, &errors)) << text;
        // Fatal because the next line reads errors[0]. It leaves the whole test, so the remaining
        // texts and the wording check below are then not run.
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_EQ(errors[0].rfind("bad.txt:1: malformed", 0), 0u) << errors[0];
    }
    hh::Script script;
    std::vector<std::string> errors;
    // The result is not checked again: this is the first text of the loop above, and getting here
    // means it produced exactly one error, so errors[0] exists.
    hh::ParseScript("expect sound door.wav loudly\n", "bad.txt", &script, &errors);
    // Searched for anywhere in the message, since the file, the line number and "malformed" come
    // before it.
    EXPECT_NE(errors[0].find("\"loudly\" is not a sound qualifier"), std::string::npos) << errors[0];
}

}  // namespace
