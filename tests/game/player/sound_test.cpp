// The player's footsteps and the captions option.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/sound.h"
#include "platform/core/scene_file.h"
#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

constexpr const char* kCore = HH_SOURCE_DIR "/tests/scenes/core";

constexpr const char* kScene = R"({ "name": "Sound", "objects": [
    { "name": "Walker", "components": [
        { "type": "AudioSource", "clip": "sounds/pick.wav" },
        { "type": "Footsteps", "Audio": "Walker#AudioSource", "stride": 0.75 } ] },
    { "name": "Door", "components": [ { "type": "AudioSource", "clip": "sounds/door.wav" } ] },
    { "name": "Lever", "components": [ { "type": "AudioSource", "clip": "sounds/lever.wav" } ] },
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Caption", "active": false, "components": [ { "type": "Text", "text": "" } ] },
        { "name": "Toggle", "components": [
            { "type": "Button", "label": "", "onClick": ["Game", "Captions", "OnButtonPress"] } ] } ] },
    { "name": "Game", "components": [
        { "type": "Captions", "Text": "HUD/Caption#Text", "Toggle": "HUD/Toggle#Button", "seconds": 1,
          "captions": { "sounds/door.wav": "a door creaks", "sounds/wardrobe.wav": "a wardrobe creaks" } } ] } ] })";

void Start(Play& p) {
    std::vector<std::string> errors;
    auto scene = hh::BuildSceneFromText(kScene, "sound", 1, hh::Registry::Global(), kCore, p.d.runtime().clips(), &errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    p.d.runtime().AdoptScene(std::move(scene));
    p.d.Frame();
}

TEST(game_player_Footsteps, OneStepAStrideOfGroundCoveredAndNoneForAJump) {
    Play p(kCore);
    Start(p);
    hh::GameObject* walker = p.d.Find("Walker");
    struct Move {
        hh::Vec3 by;     // moved in one frame
        int stepsAfter;  // footsteps heard since the start
    } moves[] = {
        {{0.5f, 0, 0}, 0},    {{0, 0, 0.5f}, 1},   // 1 m: one stride and a quarter
        {{0, 3, 0}, 1},                            // straight up: no ground covered
        {{0.6f, 0, 0}, 2},                         // 1.6 m in all
        {{40, 0, 0}, 2},                           // a teleport is no walk
        {{0.6f, 0, 0}, 2},    {{0.2f, 0, 0}, 3},   // counting starts again after it
        {{-0.5f, 0, 0}, 3},   {{0.3f, 0, 0}, 4},   // back the way it came counts too
    };
    int i = 0;
    for (const Move& m : moves) {
        walker->SetPosition(walker->position() + m.by);
        p.d.Frame();
        int steps = 0;
        for (const hh::PlayRecord& r : p.d.audio().plays())
            if (r.source == "Walker" && r.clip == "sounds/pick.wav" && r.oneShot) ++steps;
        EXPECT_EQ(steps, m.stepsAfter) << "after move " << i;
        ++i;
    }
}

TEST(game_player_Captions, TheOptionIsStoredAndShowsOnlyTheSoundsItNames) {
    Play p(kCore);
    Start(p);
    auto* captions = p.d.Find("Game")->GetComponent<Captions>();
    auto* toggle = p.d.Find("HUD/Toggle")->GetComponent<hh::Button>();
    auto* text = p.d.Find("HUD/Caption")->GetComponent<hh::Text>();
    auto play = [&](const char* source) {
        p.d.Find(source)->GetComponent<hh::AudioSource>()->Play();
        p.d.Frame();
    };
    EXPECT_FALSE(captions->on()) << "off until chosen";
    EXPECT_EQ(toggle->label, "Captions: off");
    EXPECT_FALSE(p.d.prefs().HasKey("Captions")) << "showing the option stores nothing";
    play("Door");
    EXPECT_FALSE(p.Shown("HUD/Caption")) << "off: no caption";

    ASSERT_EQ(p.d.Press("HUD/Toggle"), "");
    EXPECT_TRUE(captions->on());
    EXPECT_EQ(toggle->label, "Captions: on");
    EXPECT_EQ(p.d.prefs().GetInt("Captions", -1), 1);
    play("Lever");
    EXPECT_FALSE(p.Shown("HUD/Caption")) << "a sound it does not name shows nothing";
    play("Door");
    EXPECT_TRUE(p.Shown("HUD/Caption"));
    EXPECT_EQ(text->text, "a door creaks");
    for (int f = 0; f < 60; ++f) p.d.Frame();  // 1.2 s at 50 frames a second
    EXPECT_FALSE(p.Shown("HUD/Caption")) << "gone after its second";

    // A new scene reads the stored choice back; turning it off stores that and hides a caption.
    Start(p);
    captions = p.d.Find("Game")->GetComponent<Captions>();
    EXPECT_TRUE(captions->on());
    EXPECT_EQ(p.d.Find("HUD/Toggle")->GetComponent<hh::Button>()->label, "Captions: on");
    p.d.Find("Door")->GetComponent<hh::AudioSource>()->Play();
    p.d.Frame();
    EXPECT_TRUE(p.Shown("HUD/Caption"));
    ASSERT_EQ(p.d.Press("HUD/Toggle"), "");
    EXPECT_FALSE(p.Shown("HUD/Caption"));
    EXPECT_EQ(p.d.prefs().GetInt("Captions", -1), 0);
}

// On the real levels: the toggle sits on the desktop options panel, the caption line on the HUD,
// and a door heard on level 3 is captioned once the option is on.
TEST(game_player_Captions, TheRealPanelTurnsThemOnForEveryLevel) {
    hh::DriverOptions o;
    o.scenesFolder = HH_SOURCE_DIR "/scenes";
    hh::Driver d(o);
    AttachGame(d);
    for (int level = 1; level <= 11; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(d.Load(level), "");
        hh::GameObject* player = d.Find("Player");
        ASSERT_NE(player, nullptr);
        EXPECT_NE(player->GetComponent<Footsteps>(), nullptr);
        hh::GameObject* ambience = d.Find("Ambience");
        ASSERT_NE(ambience, nullptr);
        auto* bed = ambience->GetComponent<hh::AudioSource>();
        EXPECT_TRUE(bed->loop && !bed->spatial);
        EXPECT_NE(d.Find("HUD/PcOptionsPanel/Captions"), nullptr);
    }
    ASSERT_EQ(d.Load(3), "");
    ASSERT_EQ(d.Press("HUD/UI/PauseButton"), "");
    ASSERT_EQ(d.Press("HUD/PausePanel/Options"), "");
    ASSERT_EQ(d.Press("HUD/OptionsPanel/More"), "");
    ASSERT_EQ(d.Press("HUD/PcOptionsPanel/Captions"), "");
    EXPECT_EQ(d.Find("HUD/PcOptionsPanel/Captions")->GetComponent<hh::Button>()->label, "Captions: on");
    EXPECT_EQ(d.prefs().GetInt("Captions", -1), 1);
    // A door heard while the panel is up: the line stays out of the panel's way (it sits where
    // the panel's Back button is) and shows, with its time intact, once the game goes on.
    d.Find("Sounds/door")->GetComponent<hh::AudioSource>()->Play();
    d.Frame();
    hh::GameObject* line = d.Find("HUD/Caption");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<hh::Text>()->text, "a door creaks");
    EXPECT_FALSE(line->activeInHierarchy()) << "over the paused panels";
    d.Wait(5);
    EXPECT_FALSE(line->activeInHierarchy());
    ASSERT_EQ(d.Press("HUD/PcOptionsPanel/Back"), "");
    ASSERT_EQ(d.Press("HUD/OptionsPanel/Back"), "");
    ASSERT_EQ(d.Press("HUD/PausePanel/Resume"), "");
    d.Frame();
    EXPECT_TRUE(line->activeInHierarchy()) << "back once the game goes on";
    d.Wait(2.3f);
    EXPECT_TRUE(line->activeInHierarchy()) << "the paused seconds cost it nothing";
    d.Wait(0.4f);
    EXPECT_FALSE(line->activeInHierarchy()) << "gone when its 2.5 s of play are up";
}

}  // namespace
}  // namespace house
