// The touch controls as the game relies on them: the look field's drag delta (with the pointer id
// choosing a touch, else the mouse), the movement joystick (shared resting position, clamped
// whole-pixel knob, axes, release) and the hold button, driven through the HUD's pointer events.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/touch.h"
#include "platform/core/runtime.h"

namespace hh {
namespace {

class TouchTest : public ::testing::Test {
protected:
    TouchTest() {
        runtime.AddSystem(std::make_unique<HudSystem>());
        scene = &runtime.AdoptScene(std::make_unique<Scene>("t", "", 1));
        GameObject* hud = scene->CreateObject("HUD");
        hud->AddComponent<Canvas>();
        GameObject* f = scene->CreateObject("Field", hud);
        f->SetLocalPosition({1400, 540, 0});
        field = f->AddComponent<TouchField>();
        field->rect.size = {1000, 1080};
        GameObject* j = scene->CreateObject("Stick", hud);
        j->SetLocalPosition({400, 300, 0});
        stick = j->AddComponent<Joystick>();
        stick->rect.size = {300, 300};
        stick->movementRange = 100;
        GameObject* h = scene->CreateObject("Hold", hud);
        h->SetLocalPosition({100, 900, 0});
        hold = h->AddComponent<HoldButton>();
        hold->rect.size = {100, 100};
        runtime.Step(0.02f);  // Start: the joystick takes its own place as the resting position
    }
    void Pointer(PointerEventType type, int id, Vec2 at) {
        runtime.input().PushPointerEvent({type, {id, at}});
        if (id < 0) runtime.input().mousePosition = at;
    }
    void Frame() { runtime.Step(0.02f); }

    Runtime runtime;
    Scene* scene = nullptr;
    TouchField* field = nullptr;
    Joystick* stick = nullptr;
    HoldButton* hold = nullptr;
};

TEST_F(TouchTest, FieldDeltaIsTheMovementSinceTheLastFrameAndZeroWhenNotPressed) {
    EXPECT_EQ(field->dragDelta(), (Vec2{0, 0}));
    Pointer(PointerEventType::Down, -1, {1400, 500});
    Frame();
    EXPECT_EQ(field->dragDelta(), (Vec2{0, 0})) << "the press position is the previous position";
    runtime.input().mousePosition = {1410, 497};
    Frame();
    EXPECT_EQ(field->dragDelta(), (Vec2{10, -3}));
    Frame();
    EXPECT_EQ(field->dragDelta(), (Vec2{0, 0})) << "no movement, no delta";
    runtime.input().mousePosition = {1430, 497};
    Pointer(PointerEventType::Up, -1, {1430, 497});
    Frame();
    EXPECT_FALSE(field->pressed());
    EXPECT_EQ(field->dragDelta(), (Vec2{0, 0})) << "the view stops turning when the finger lifts";
}

// The field follows the finger that went down on it, found by id, whatever else is on the screen
// (a thumb on the joystick going down or up before it); the mouse only for the mouse's pointer.
TEST_F(TouchTest, FieldFollowsTheFingerWithTheRecordedIdElseTheMouse) {
    struct Case {
        const char* name;
        int id;                        // the pointer that goes down on the field
        std::vector<int> before;       // the ids of the touches on the screen at that moment
        std::vector<int> after;        // ... a frame later
        Vec2 expect;  // the delta after finger 1 moved by (5, 0) and the mouse by (0, 7)
    };
    const Case cases[] = {
        {"the second finger while the first holds the joystick", 1, {0, 1}, {0, 1}, {5, 0}},
        {"the second finger once the first lifted", 1, {0, 1}, {1}, {5, 0}},
        {"the only finger, id 1 at place 0", 1, {1}, {1}, {5, 0}},
        {"a finger that left the list has not moved", 3, {0, 1}, {0, 1}, {0, 0}},
        {"the mouse", -1, {0, 1}, {0, 1}, {0, 7}},
    };
    for (const Case& c : cases) {
        auto place = [](const std::vector<int>& ids, Vec2 finger1) {
            std::vector<hh::Pointer> touches;
            for (int id : ids) touches.push_back({id, id == 1 ? finger1 : Vec2{1200, 100}});
            return touches;
        };
        runtime.input().touches = place(c.before, {1300, 200});
        runtime.input().mousePosition = {1300, 200};
        Pointer(PointerEventType::Down, c.id, {1300, 200});
        Frame();
        runtime.input().touches = place(c.after, {1305, 200});
        runtime.input().mousePosition = {1300, 207};
        Frame();
        EXPECT_EQ(field->dragDelta(), c.expect) << c.name;
        Pointer(PointerEventType::Up, c.id, {1300, 200});
        Frame();
    }
}

TEST_F(TouchTest, JoystickClampsTheKnobToWholePixelsAndGivesAxes) {
    EXPECT_EQ(Joystick::restingPosition, (Vec3{400, 300, 0}));
    struct Case {
        const char* name;
        Vec2 pointer;
        Vec3 knob;
        Vec2 axes;
    };
    const Case cases[] = {
        {"half right", {450, 300}, {450, 300, 0}, {0.5f, 0}},
        {"far up-left is clamped per axis", {100, 700}, {300, 400, 0}, {-1, 1}},
        {"whole pixels", {420.6f, 289.2f}, {421, 289, 0}, {0.21f, -0.11f}},
    };
    Pointer(PointerEventType::Down, 0, {400, 300});
    Frame();
    for (const Case& c : cases) {
        Pointer(PointerEventType::Move, 0, c.pointer);
        Frame();
        EXPECT_EQ(stick->gameObject()->position(), c.knob) << c.name;
        EXPECT_NEAR(stick->axes().x, c.axes.x, 1e-6f) << c.name;
        EXPECT_NEAR(stick->axes().y, c.axes.y, 1e-6f) << c.name;
        EXPECT_NEAR(runtime.input().GetAxis("Horizontal"), c.axes.x, 1e-6f) << c.name;
        EXPECT_NEAR(runtime.input().GetAxis("Vertical"), c.axes.y, 1e-6f) << c.name;
    }
    Pointer(PointerEventType::Up, 0, {100, 700});
    Frame();
    EXPECT_EQ(stick->gameObject()->position(), (Vec3{400, 300, 0})) << "back to rest";
    EXPECT_EQ(runtime.input().GetAxis("Horizontal"), 0);
    EXPECT_EQ(runtime.input().GetAxis("Vertical"), 0);
}

TEST_F(TouchTest, JoystickMeasuresFromTheSharedRestingPosition) {
    Joystick::restingPosition = {500, 300, 0};  // the control layout moved it
    Pointer(PointerEventType::Down, 0, {400, 300});
    Frame();
    EXPECT_EQ(stick->gameObject()->position(), (Vec3{400, 300, 0}));
    EXPECT_FLOAT_EQ(stick->axes().x, -1);
    Pointer(PointerEventType::Up, 0, {400, 300});
    Frame();
    EXPECT_EQ(stick->gameObject()->position(), (Vec3{500, 300, 0}));
}

TEST_F(TouchTest, HoldButtonIsPressedWhileAPointerIsDownOnIt) {
    EXPECT_FALSE(hold->pressed());
    Pointer(PointerEventType::Down, 2, {100, 900});
    Frame();
    EXPECT_TRUE(hold->pressed());
    Pointer(PointerEventType::Up, 2, {300, 300});
    Frame();
    EXPECT_FALSE(hold->pressed());
}

}  // namespace
}  // namespace hh
