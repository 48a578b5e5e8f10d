// The movable control layout: where the control is placed, what a nudge or reset stores, the
// resting position's one-frame delay, the E key, and the button blocker.
#include <optional>
#include <ostream>
#include <string>

#include "game/player/layout.h"
#include "platform/controls/touch.h"
#include "platform/ui/ui.h"
#include "tests/game/player/player_scene.h"

namespace house::testing {
namespace {

// These tests drive the on-screen control through its editor buttons and compare four things: the
// drawn stick, its preview, the joystick's static resting position and the two stored coordinates.
// A layout goes from the stored values, or the default if there are none, to both objects as the
// scene opens, and reaches the resting position one frame later. Nudges and Reset change all of
// them together, while E touches the resting position alone. The last test covers a separate
// matter, a button that objects entering and leaving an area switch off and on.
constexpr hh::Vec3 kDefault{408, 330, 0};

class game_player_Layout : public PlayerScene {
protected:
    // The resting position is static and outlives a scene, so it starts at a place no test
    // expects; a value left by an earlier test cannot pass for a fresh one.
    void SetUp() override { hh::Joystick::restingPosition = {-1, -1, 0}; }
    // A failed ASSERT here ends only this helper, and the calling test runs on.
    void Press(const std::string& arrow) { ASSERT_EQ(d.Press("HUD/Editor/" + arrow), ""); }
    hh::Vec3 Stick() { return Object("HUD/Stick")->position(); }
    hh::Vec3 Preview() { return Object("HUD/Editor/StickPreview")->position(); }
    hh::Vec3 Resting() { return hh::Joystick::restingPosition; }
    // Returns nullopt for a key never written, so EXPECT_FALSE on the result checks absence; even
    // a stored 0 would count as present.
    std::optional<float> Stored(const char* key) {
        if (!d.prefs().HasKey(key)) return std::nullopt;
        return d.prefs().GetFloat(key, -1);
    }
};

TEST_F(game_player_Layout, NothingStoredPlacesTheDefaultAndRestsThereOneFrameLater) {
    Open(kControls);
    EXPECT_EQ(Stick(), kDefault);
    EXPECT_EQ(Preview(), kDefault);
    // On the scene's first frame the joystick has recorded where the scene file put it.
    EXPECT_EQ(Resting(), (hh::Vec3{200, 200, 0}));
    d.Frame();
    EXPECT_EQ(Resting(), kDefault);
    // Falling back to the default must not write it to the preferences.
    EXPECT_FALSE(Stored("Side"));
    EXPECT_FALSE(Stored("UpDown"));
}

// Each place is kDefault with one axis changed by 10, so a new default means new numbers in the
// table below.
struct NudgeCase {
    const char* arrow;
    hh::Vec3 place;
    const char* writtenKey;
    const char* untouchedKey;
    friend void PrintTo(const NudgeCase& c, std::ostream* os) { *os << c.arrow; }
};

class game_player_Nudge : public game_player_Layout, public ::testing::WithParamInterface<NudgeCase> {};

// One nudge moves both objects and the resting position by exactly 10 pixels and writes only the
// coordinate it changed.
TEST_P(game_player_Nudge, MovesTenPixelsAndStoresOnlyTheChangedCoordinate) {
    const NudgeCase& c = GetParam();
    Open(kControls);
    // Gets past the one-frame delay, so the resting position checked below comes from the nudge
    // and not from the first placement.
    d.Frame();
    Press(c.arrow);
    EXPECT_EQ(Stick(), c.place);
    EXPECT_EQ(Preview(), c.place);
    EXPECT_EQ(Resting(), c.place);
    // UpDown holds y and Side holds x: Up must store 340, Left 398.
    const bool vertical = std::string(c.writtenKey) == "UpDown";
    EXPECT_EQ(Stored(c.writtenKey), vertical ? c.place.y : c.place.x);
    EXPECT_FALSE(Stored(c.untouchedKey));
}

INSTANTIATE_TEST_SUITE_P(Arrows, game_player_Nudge,
                         ::testing::Values(NudgeCase{"Up", {408, 340, 0}, "UpDown", "Side"},
                                           NudgeCase{"Down", {408, 320, 0}, "UpDown", "Side"},
                                           NudgeCase{"Left", {398, 330, 0}, "Side", "UpDown"},
                                           NudgeCase{"Right", {418, 330, 0}, "Side", "UpDown"}),
                         [](const auto& info) { return std::string(info.param.arrow); });

TEST_F(game_player_Layout, NudgesPersistIntoTheNextScene) {
    Open(kControls);
    for (const char* arrow : {"Up", "Up", "Up", "Left"}) Press(arrow);
    // Three nudges up add up, 330 + 3 * 10 = 360, and one left gives 408 - 10 = 398.
    EXPECT_EQ(Stored("UpDown"), 360);
    EXPECT_EQ(Stored("Side"), 398);

    ASSERT_EQ(d.Load(kControlsNext), "");
    EXPECT_EQ(Stick(), (hh::Vec3{398, 360, 0}));
    EXPECT_EQ(Preview(), (hh::Vec3{398, 360, 0}));
    d.Frame();
    EXPECT_EQ(Resting(), (hh::Vec3{398, 360, 0}));
}

TEST_F(game_player_Layout, ResetStoresAndAppliesTheDefaultsWhateverWasStored) {
    d.prefs().SetFloat("Side", 1500);
    d.prefs().SetFloat("UpDown", -40);
    Open(kControls);
    // Stored values are applied as they are, even negative ones; nothing clamps them.
    EXPECT_EQ(Stick(), (hh::Vec3{1500, -40, 0}));
    d.Frame();
    EXPECT_EQ(Resting(), (hh::Vec3{1500, -40, 0}));

    Press("Reset");
    // Reset writes the defaults under both keys instead of removing them.
    EXPECT_EQ(Stored("Side"), 408);
    EXPECT_EQ(Stored("UpDown"), 330);
    EXPECT_EQ(Stick(), kDefault);
    EXPECT_EQ(Preview(), kDefault);
    EXPECT_EQ(Resting(), kDefault);
}

// Holding E puts only the resting position back; the stored layout and the drawn control stay.
TEST_F(game_player_Layout, EKeyMovesOnlyTheRestingPosition) {
    Open(kControls);
    Press("Right");
    Press("Down");
    const hh::Vec3 moved{418, 320, 0};
    ASSERT_EQ(Resting(), moved);

    d.Key("e", true);
    d.Frame();
    EXPECT_EQ(Resting(), kDefault);
    EXPECT_EQ(Stick(), moved);
    EXPECT_EQ(Preview(), moved);
    EXPECT_EQ(Stored("Side"), 418);
    EXPECT_EQ(Stored("UpDown"), 320);

    // Held: a nudge is overridden again on the same frame.
    Press("Up");
    EXPECT_EQ(Resting(), kDefault);
    // The nudge itself still works from the moved place, 320 + 10 = 330; only the resting position
    // is held back.
    EXPECT_EQ(Stick(), (hh::Vec3{418, 330, 0}));
    d.Key("e", false);
    d.Frame();
    EXPECT_EQ(Resting(), kDefault) << "releasing E leaves the resting position where it is";
}

// A joystick dragged after a nudge measures from the new resting position.
TEST_F(game_player_Layout, JoystickMeasuresFromTheNudgedPlace) {
    Open(kControls);
    d.Frame();
    Press("Left");
    hh::InputState& in = d.runtime().input();
    hh::Pointer p{-1, {398, 330}};
    in.PushPointerEvent({hh::PointerEventType::Down, p});
    d.Frame();
    p.position = {398 + 50, 330};
    in.PushPointerEvent({hh::PointerEventType::Move, p});
    d.Frame();
    auto* stick = Object("HUD/Stick")->GetComponent<hh::Joystick>();
    // The finger is 50 pixels right of the nudged 398, which reads as 0.5. Measured from the old
    // 408 it would be only 40 pixels away and read 0.4.
    EXPECT_FLOAT_EQ(stick->axes().x, 0.5f);
    EXPECT_FLOAT_EQ(stick->axes().y, 0);
    in.PushPointerEvent({hh::PointerEventType::Up, p});
    d.Frame();
}

// --- ButtonBlocker ------------------------------------------------------------------------------

class game_player_Blocker : public PlayerScene {
protected:
    void SetUp() override { Open(kControls); }
    bool Usable() { return Object("HUD/RunButton")->GetComponent<hh::Button>()->interactable; }
    void Put(const std::string& path, hh::Vec3 p) { Object(path)->SetPosition(p); }
};

TEST_F(game_player_Blocker, PlayerInsideBlocksAndAnyLeaverUnblocks) {
    Put("Crate", {0, 0.5f, 10});
    Step();
    EXPECT_TRUE(Usable()) << "a crate entering blocks nothing";

    Put("Player", {0, 1, 10});
    Step();
    EXPECT_FALSE(Usable());
    // A blocked button also refuses the press, which the driver reports as an error text.
    EXPECT_NE(d.Press("HUD/RunButton"), "");

    Put("Crate", {40, 0.5f, 40});
    Step();
    EXPECT_TRUE(Usable()) << "the crate leaving unblocks with the player still inside";
    EXPECT_EQ(d.Press("HUD/RunButton"), "");

    // The block comes from entering, not from being inside, so the player has to leave and come
    // back before the button is blocked again.
    Put("Player", {0, 1, 0});
    Step();
    Put("Player", {0, 1, 10});
    Step();
    EXPECT_FALSE(Usable());
    Put("Player", {0, 1, 0});
    Step();
    EXPECT_TRUE(Usable());
}

}  // namespace
}  // namespace house::testing
