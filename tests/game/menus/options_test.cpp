/*
 * Drives the options panel in small test scenes and checks what its sliders and quality buttons do
 * to the camera, the mixer, the quality level and the stored preferences. Each test builds its own
 * driver, so it starts with nothing stored, and must load a scene before it looks anything up.
 * Loading a second scene on the same driver keeps the preferences, which is how a stored choice is
 * seen to come back. Load, Press and Slide answer with an empty string on success and otherwise
 * with the reason.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/runtime.h"
#include "tests/game/menus/menus_support.h"

namespace house {
namespace {

using testing::Active;
using testing::FarClip;
using testing::Get;
using testing::MenusDriver;

constexpr const char* kMusic = "HUD/OptionsPanel/Music";
constexpr const char* kRender = "HUD/OptionsPanel/Render";
constexpr const char* kLow = "HUD/OptionsPanel/Low";
constexpr const char* kHigh = "HUD/OptionsPanel/High";

// Needs a loaded scene with a Mixer object. The -1 start lies outside the volumes tested here,
// 0.35 and 1, so a value that was never written fails the comparison.
float MixerVolume(hh::Driver& d) {
    float v = -1;
    Get<hh::AudioMixer>(d, "Mixer")->GetFloat("VolumeDefault", &v);
    return v;
}

// Opens the options panel the way a player does: pause, then options.
void OpenOptions(hh::Driver& d) {
    // The order matters: the Options button sits on the panel that pausing brings up. A failed
    // ASSERT returns from this helper only, and the calling test carries on.
    ASSERT_EQ(d.Press("HUD/UI/PauseButton"), "");
    ASSERT_EQ(d.Press("HUD/PausePanel/Options"), "");
}

TEST(game_menus_Options, FirstStartWithNothingStored) {
    struct Case {
        int scene;
        float farClip;
        float slider3;  // the fixed distances lie beyond the slider's 300
    };
    for (const Case& c : {Case{1, 25, 25}, Case{10, 25, 25}, Case{9, 1000, 300}, Case{11, 400, 300}}) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        auto d = MenusDriver();
        // Starts at the level that is not expected, so the 1 checked below must come from the
        // scene start and not from a leftover.
        d->runtime().SetQualityLevel(0);
        ASSERT_EQ(d->Load(c.scene), "");
        EXPECT_FLOAT_EQ(Get<hh::Slider>(*d, kMusic)->value(), 1);
        EXPECT_FLOAT_EQ(FarClip(), c.farClip);
        EXPECT_FLOAT_EQ(Get<hh::Slider>(*d, kRender)->value(), c.slider3);
        EXPECT_EQ(d->runtime().qualityLevel(), 1);
        EXPECT_FALSE(Get<hh::Button>(*d, kHigh)->interactable);
        EXPECT_TRUE(Get<hh::Button>(*d, kLow)->interactable);
        EXPECT_EQ(d->prefs().GetInt("High", -1), 1) << "stored again at scene start";
        EXPECT_FALSE(d->prefs().HasKey("RenderDistance")) << "showing a distance stores nothing";
        EXPECT_FALSE(d->prefs().HasKey("MusicVolume"));
    }
}

TEST(game_menus_Options, AStoredHighOtherThanOneSelectsTheLowQuality) {
    struct Case {
        int stored;
        int level;
        int storedAfter;
    };
    // Only exactly 1 means high. A stored 5 gives level 0 and is itself rewritten as 0, so odd
    // values do not outlive one scene start.
    for (const Case& c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{-1, 0, 0}, Case{2, 0, 0}, Case{1, 1, 1}}) {
        SCOPED_TRACE("High " + std::to_string(c.stored));
        auto d = MenusDriver();
        // Begins at the opposite level, 1 for the low cases and 0 for the high one, so that doing
        // nothing at the load fails.
        d->runtime().SetQualityLevel(1 - c.level);
        d->prefs().SetInt("High", c.stored);
        ASSERT_EQ(d->Load(1), "");
        EXPECT_EQ(d->runtime().qualityLevel(), c.level);
        EXPECT_EQ(Get<hh::Button>(*d, kLow)->interactable, c.level == 1);
        EXPECT_EQ(Get<hh::Button>(*d, kHigh)->interactable, c.level == 0);
        // The fallback is -9 because -1 is one of the stored inputs; a failure then tells a
        // missing key from an unchanged one.
        EXPECT_EQ(d->prefs().GetInt("High", -9), c.storedAfter);
    }
}

TEST(game_menus_Options, TheQualityButtonsSwapAndStore) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(1), "");
    OpenOptions(*d);
    // With nothing stored the high quality is in force, so its button refuses the press and the
    // reason comes back as text.
    EXPECT_EQ(d->Press(kHigh), "the button \"HUD/OptionsPanel/High\" is not interactable")
        << "the active quality's button cannot be pressed";
    ASSERT_EQ(d->Press(kLow), "");
    EXPECT_EQ(d->runtime().qualityLevel(), 0);
    EXPECT_FALSE(Get<hh::Button>(*d, kLow)->interactable);
    EXPECT_TRUE(Get<hh::Button>(*d, kHigh)->interactable);
    // The one in force is drawn as chosen, not as unavailable.
    EXPECT_TRUE(Get<hh::Button>(*d, kLow)->selected);
    EXPECT_FALSE(Get<hh::Button>(*d, kHigh)->selected);
    EXPECT_EQ(d->prefs().GetInt("High", -1), 0);
    ASSERT_EQ(d->Press(kHigh), "");
    EXPECT_EQ(d->runtime().qualityLevel(), 1);
    EXPECT_TRUE(Get<hh::Button>(*d, kHigh)->selected);
    EXPECT_FALSE(Get<hh::Button>(*d, kLow)->selected);
    EXPECT_EQ(d->prefs().GetInt("High", -1), 1);
    EXPECT_EQ(d->runtime().options().qualityLevels.at(1), "High") << "names come from the project settings";
}

TEST(game_menus_Options, TheRenderSliderAppliesAndStoresAndOnlyScenesNineAndElevenOverrideIt) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(1), "");
    OpenOptions(*d);
    // 120 differs from this scene's default of 25 and stays under the slider's 300, so neither the
    // default nor clamping can produce it.
    ASSERT_EQ(d->Slide(kRender, 120), "");
    EXPECT_FLOAT_EQ(FarClip(), 120) << "at once";
    EXPECT_FLOAT_EQ(d->prefs().GetFloat("RenderDistance", -1), 120);

    struct Visit {
        int scene;
        float farClip;
        float slider3;
    };
    // The fixed scenes show their distance without passing it through SetRender, so neither
    // the far clip nor the stored choice ends at the slider's clamped 300.
    for (const Visit& v : {Visit{9, 1000, 300}, Visit{10, 120, 120}, Visit{11, 400, 300}, Visit{2, 120, 120}}) {
        // Fixed and free scenes alternate, so the 120 seen in scenes 10 and 2 has survived a visit
        // to a fixed scene just before.
        ASSERT_EQ(d->Load(v.scene), "");
        d->Frame();
        EXPECT_FLOAT_EQ(FarClip(), v.farClip) << "scene " << v.scene;
        EXPECT_FLOAT_EQ(Get<hh::Slider>(*d, kRender)->value(), v.slider3) << "scene " << v.scene;
        EXPECT_FLOAT_EQ(d->prefs().GetFloat("RenderDistance", -1), 120) << "scene " << v.scene;
    }

    // Moving the slider in a fixed scene is still the player's choice.
    ASSERT_EQ(d->Load(9), "");
    OpenOptions(*d);
    ASSERT_EQ(d->Slide(kRender, 60), "");
    EXPECT_FLOAT_EQ(FarClip(), 60);
    EXPECT_FLOAT_EQ(d->prefs().GetFloat("RenderDistance", -1), 60);
    // The store holds 60 at this point, yet scene 9 opens at 1000.
    ASSERT_EQ(d->Load(9), "");
    EXPECT_FLOAT_EQ(FarClip(), 1000) << "the next start of scene 9 uses its fixed value again";
}

TEST(game_menus_Options, TheMusicVolumeIsStoredRawAndReachesTheNextScenesMixerThroughTheSlider) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(1), "");
    ASSERT_FLOAT_EQ(MixerVolume(*d), 1);
    OpenOptions(*d);
    ASSERT_EQ(d->Slide(kMusic, 0.35f), "");
    EXPECT_FLOAT_EQ(MixerVolume(*d), 0.35f);
    EXPECT_FLOAT_EQ(d->prefs().GetFloat("MusicVolume", -1), 0.35f);

    ASSERT_EQ(d->Load(2), "");
    EXPECT_FLOAT_EQ(Get<hh::Slider>(*d, kMusic)->value(), 0.35f);
    EXPECT_FLOAT_EQ(MixerVolume(*d), 0.35f) << "the new scene's mixer starts at 1 and hears the slider";

}

TEST(game_menus_Options, BackReturnsToThePausePanel) {
    auto d = MenusDriver();
    ASSERT_EQ(d->Load(1), "");
    OpenOptions(*d);
    // Checked first, or the panel being hidden after Back would prove nothing.
    ASSERT_TRUE(Active(*d, "HUD/OptionsPanel"));
    ASSERT_EQ(d->Press("HUD/OptionsPanel/Back"), "");
    EXPECT_FALSE(Active(*d, "HUD/OptionsPanel"));
    EXPECT_TRUE(Active(*d, "HUD/PausePanel"));
    EXPECT_EQ(d->runtime().timeScale(), 0) << "still paused";
}

}  // namespace
}  // namespace house
