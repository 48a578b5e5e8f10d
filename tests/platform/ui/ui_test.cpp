// The HUD: slider change semantics, who can press a button and how often, pointer routing, and
// the animator's triggers.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/scene_file.h"
#include "platform/ui/ui.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::Events;
using testing::Probe;
using testing::RuntimeTest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A HUD with two buttons and a slider, all bound to the Probe on "Door".
class HudTest : public RuntimeTest {
public:
    // The door comes first because each binding stores a pointer to it and a handler looked up on
    // its kind. The local hud is the canvas object and hides the hud on which the tests call
    // QueueClick and WidgetAt. In canvas units Open covers x 420 to 580, Close x 820 to 980, both
    // y 270 to 330, and the slider x 760 to 1160, y 180 to 220. The last call sets the start value
    // without recording a nudge.
    HudTest() {
        NewScene();
        door = AddProbe("Door");
        GameObject* hud = scene().CreateObject("HUD");
        hud->AddComponent<Canvas>();
        open = MakeButton("Open", {500, 300, 0});
        close = MakeButton("Close", {900, 300, 0});
        GameObject* vol = scene().CreateObject("Volume", hud);
        vol->SetLocalPosition({960, 200, 0});
        slider = vol->AddComponent<Slider>();
        slider->rect.size = {400, 40};
        slider->onValueChanged = {door, door->kind()->FindHandler("Nudge")};
        slider->SetValueWithoutNotify(0.5f);
    }
    // Finds its parent by name, so the HUD object must exist before the first call. The rect is
    // centred on the position given. Each button starts out bound to the door's Poke, so a test
    // that must tell two buttons apart has to rebind one of them.
    Button* MakeButton(const std::string& name, Vec3 at) {
        GameObject* o = scene().CreateObject(name, scene().Find("HUD"));
        o->SetLocalPosition(at);
        auto* b = o->AddComponent<Button>();
        b->rect.size = {160, 60};
        b->onClick.push_back({door, door->kind()->FindHandler("Poke")});
        return b;
    }
    // Only queues the event; widgets react during the next rt.Step. A test can therefore push a
    // whole gesture and step once, or step in between to look at the state halfway. The id tells
    // pointers apart when several are down.
    void Pointer(PointerEventType type, Vec2 at, int id = -1) { rt.input().PushPointerEvent({type, {id, at}}); }
    void Tap(Vec2 at, int id = -1) {
        Pointer(PointerEventType::Down, at, id);
        Pointer(PointerEventType::Up, at, id);
    }

    Probe* door = nullptr;
    Button* open = nullptr;
    Button* close = nullptr;
    Slider* slider = nullptr;
};

// --- Slider -------------------------------------------------------------------------------------

struct SliderCase {
    // Also used as the test's name suffix, so it must be unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    float start;
    std::vector<float> sets;
    // The values the handler must receive, in order: after clamping and rounding, not as passed
    // in.
    std::vector<float> expectedCalls;
    float expectedValue;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name where it
// would otherwise dump the struct's raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderValueTest : public HudTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValueTest, ClampsAndCallsOnlyOnChange) {
    const SliderCase& c = GetParam();
    // The range goes in before the starting value, so that a start such as 25 is held against 10
    // to 1000 and not against the 0 to 1 the fixture's slider has.
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->wholeNumbers = c.wholeNumbers;
    slider->SetValueWithoutNotify(c.start);
    // Proves the setup was silent, so the nudges compared below can come only from the SetValue
    // calls.
    ASSERT_TRUE(door->nudges.empty());
    for (float v : c.sets) slider->SetValue(v);
    EXPECT_EQ(door->nudges, c.expectedCalls);
    EXPECT_FLOAT_EQ(slider->value(), c.expectedValue);
}

// The comparison is made on the final value, after clamping and rounding. From 1, setting 2 clamps
// back to 1 and calls nobody. With whole numbers, 3.4 becomes 3 and calls, 3.2 becomes 3 again and
// doesn't, 7.6 becomes 8 and calls. NaN needs a rejection of its own: it compares unequal to every
// number, so a plain test for change would let it through. The infinities are ordinary
// out-of-range values and clamp to the ends.
INSTANTIATE_TEST_SUITE_P(
    Ui, SliderValueTest,
    ::testing::Values(SliderCase{"ChangeCallsWithTheNewValue", 0, 1, false, 0.5f, {0.25f}, {0.25f}, 0.25f},
                      SliderCase{"AboveMaxClamps", 0, 1, false, 0.5f, {5}, {1}, 1},
                      SliderCase{"BelowMinClamps", 10, 1000, false, 25, {-3}, {10}, 10},
                      SliderCase{"SameValueCallsNobody", 0, 1, false, 0.5f, {0.5f}, {}, 0.5f},
                      SliderCase{"ClampedOntoTheCurrentValueCallsNobody", 0, 1, false, 1, {2, 1}, {}, 1},
                      SliderCase{"RepeatedValueCallsOnce", 0, 1, false, 0, {0.3f, 0.3f, 0.3f}, {0.3f}, 0.3f},
                      SliderCase{"BackAndForthCallsEachTime", 0, 1, false, 0, {1, 0, 1}, {1, 0, 1}, 1},
                      SliderCase{"NaNIsRejected", 0, 1, false, 0.5f, {kNaN}, {}, 0.5f},
                      SliderCase{"NaNIsRejectedWhenMinDiffers", 0.2f, 1, false, 0.5f, {kNaN}, {}, 0.5f},
                      SliderCase{"InfinityClamps", 0, 1, false, 0.5f, {kInf, -kInf}, {1, 0}, 0},
                      SliderCase{"WholeNumbersRound", 0, 10, true, 0, {3.4f, 3.2f, 7.6f}, {3, 8}, 8},
                      SliderCase{"RenderDistanceFixedValue", 10, 400, false, 25, {1000}, {400}, 400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, SliderStartingValueIgnoresNaN) {
    slider->SetValueWithoutNotify(kNaN);
    // The 0.5 set by the fixture survives.
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(door->nudges.empty());
}

TEST_F(HudTest, SliderSetByAHandlerCallsOnlyWhenTheValueChanges) {
    // Like Options at scene start: the stored value goes in through the slider every frame here.
    Probe* options = AddProbe("Options");
    // The update count is already 1 in the first frame, so frames 1 and 2 set 0.8 and frames 3 to
    // 5 set 0.1. Five SetValue calls must give two nudges.
    options->onUpdate = [this](Probe& self) { slider->SetValue(self.updates < 3 ? 0.8f : 0.1f); };
    StepFrames(5, 0.01f);
    EXPECT_EQ(door->nudges, (std::vector<float>{0.8f, 0.1f}));
}

TEST_F(HudTest, SliderDraggedByThePointerCallsOnlyOnChange) {
    // The track runs from x 760 to 1160.
    Pointer(PointerEventType::Down, {760, 200});
    // The value is the pointer's share of the track: (1060 - 760) / 400 = 0.75. Only x counts, so
    // the change in y on the next move makes no difference.
    Pointer(PointerEventType::Move, {1060, 210});
    Pointer(PointerEventType::Move, {1060, 190});  // same x: same value
    Pointer(PointerEventType::Move, {2000, 200});  // past the end: clamped
    Pointer(PointerEventType::Move, {3000, 200});
    Pointer(PointerEventType::Up, {3000, 200});
    // If the release had not ended the drag, this move would bring the value back to 0 and add a
    // fourth nudge.
    Pointer(PointerEventType::Move, {760, 200});  // released: no longer dragging
    rt.Step(0.01f);
    // All seven events are handled in the single step, one after another, so the values in between
    // still reach the handler. The first entry is the press itself: it jumps the slider from 0.5
    // to 0.
    EXPECT_EQ(door->nudges, (std::vector<float>{0, 0.75f, 1}));
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(HudTest, SliderClosedMidDragMovesNoFurther) {
    Pointer(PointerEventType::Down, {760, 200});
    rt.Step(0.01f);
    slider->gameObject()->SetActive(false);
    Pointer(PointerEventType::Move, {1060, 200});
    // This step runs while the slider is inactive, and that is where the drag has to be dropped.
    rt.Step(0.01f);
    slider->gameObject()->SetActive(true);
    // The pointer never went up, yet making the slider active again must not resume the old drag.
    // Otherwise this move would take the value to 1.
    Pointer(PointerEventType::Move, {1160, 200});
    Pointer(PointerEventType::Up, {1160, 200});
    rt.Step(0.01f);
    EXPECT_EQ(door->nudges, (std::vector<float>{0}));
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

// Loading must apply the same rules as SetValue: 12.6 rounds to 13 and 25 clamps to 20. Both
// sliders sit on one object, so they are told apart by their place in the component list, which
// follows the order in the file.
TEST_F(HudTest, SliderStartingValueFromTheFileHonoursItsRangeAndWholeNumbers) {
    std::vector<std::string> errors;
    auto built = BuildSceneFromText(R"({ "objects": [ { "name": "S", "components": [
        { "type": "Slider", "wholeNumbers": true, "min": 10, "max": 20, "value": 12.6 },
        { "type": "Slider", "min": 10, "max": 20, "value": 25 } ] } ] })",
                                    "sliders.json", 0, Registry::Global(), ".", rt.clips(), &errors);
    ASSERT_NE(built, nullptr) << errors[0];
    auto& comps = built->Find("S")->components();
    EXPECT_FLOAT_EQ(static_cast<Slider*>(comps[0].get())->value(), 13);
    EXPECT_FLOAT_EQ(static_cast<Slider*>(comps[1].get())->value(), 20);
}

// On an interactable slider the same gesture would nudge with 0 and then (1000 - 760) / 400 = 0.6.
TEST_F(HudTest, SliderThatIsNotInteractableIgnoresThePointer) {
    slider->interactable = false;
    Pointer(PointerEventType::Down, {760, 200});
    Pointer(PointerEventType::Move, {1000, 200});
    Pointer(PointerEventType::Up, {1000, 200});
    rt.Step(0.01f);
    EXPECT_TRUE(door->nudges.empty());
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

// --- Button -------------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    // The cases are built before any fixture exists, so the change is a function that gets the
    // running test's fixture and reaches its button, door and scene through it.
    std::function<void(HudTest&)> prepare;
    bool pressable;
};
// Prints the case's name in failure messages, as for SliderCase.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ButtonPressTest : public HudTest, public ::testing::WithParamInterface<PressCase> {};

// Three presses: Click(), a queued click, and a pointer tap through the HUD system.
TEST_P(ButtonPressTest, PressReachesTheHandlerOnlyWhenPressable) {
    const PressCase& c = GetParam();
    // Lets the scene run one frame first, so the case changes a HUD that is already live.
    rt.Step(0.01f);
    c.prepare(*this);
    // Asked right after the change with no frame between, so deactivating or destroying has to
    // take effect at once.
    EXPECT_EQ(open->CanPress(), c.pressable);
    // Click() calls the handler on the spot, while the queued click and the tap wait for the step
    // below. All three routes must agree, hence 3 pokes or none.
    open->Click();
    hud->QueueClick(open);
    Tap({500, 300});
    rt.Step(0.01f);
    EXPECT_EQ(door->pokes, c.pressable ? 3 : 0);
    EXPECT_FALSE(open->pressedLook());
}

// Being pressable depends on the button's own object, the objects above it and its interactable
// flag. The target doesn't count: in the last case the door is inactive and still receives all
// three pokes.
INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonPressTest,
    ::testing::Values(
        PressCase{"ActiveAndInteractable", [](HudTest&) {}, true},
        PressCase{"ObjectInactive", [](HudTest& t) { t.open->gameObject()->SetActive(false); }, false},
        PressCase{"CanvasInactive", [](HudTest& t) { t.scene().Find("HUD")->SetActive(false); }, false},
        PressCase{"NotInteractable", [](HudTest& t) { t.open->interactable = false; }, false},
        PressCase{"ObjectDestroyed", [](HudTest& t) { Component::Destroy(t.open->gameObject()); }, false},
        PressCase{"ButtonComponentDestroyed", [](HudTest& t) { Component::Destroy(t.open); }, false},
        PressCase{"TargetObjectInactive", [](HudTest& t) { t.door->gameObject()->SetActive(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicks are neither merged within a frame nor limited to one for each button: two queued, two
// tapped on Open and one tapped on Close make five.
TEST_F(HudTest, SeveralClicksInOneFrameEachCallTheHandler) {
    hud->QueueClick(open);
    hud->QueueClick(open);
    Tap({500, 300});
    Tap({510, 290});
    Tap({900, 300});  // the other button, bound to the same handler
    rt.Step(0.01f);
    EXPECT_EQ(door->pokes, 5);
    // Clicks are delivered in the input phase, before Update.
    std::vector<std::string> head(Events().begin(), Events().begin() + 7);
    // Seven entries are the door's Start, the input marker and the five pokes. A poke delivered
    // after the input phase would push another event into this stretch and break the match.
    EXPECT_EQ(head, (std::vector<std::string>{"Start:Door", "input", "Poke:Door", "Poke:Door", "Poke:Door",
                                               "Poke:Door", "Poke:Door"}));
}

struct DragCase {
    const char* name;
    Vec2 down, up;
    // Counts pokes on the door, which both buttons call, so a click on either one would show up
    // here.
    int expectedPokes;
};
// Prints the case's name in failure messages, as for SliderCase.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ButtonDragTest : public HudTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ButtonDragTest, ClickNeedsDownAndUpOnTheSameButton) {
    const DragCase& c = GetParam();
    Pointer(PointerEventType::Down, c.down);
    // A move halfway between the two points makes the gesture a drag. From Open to Close it passes
    // (700, 300), which is over neither button.
    Pointer(PointerEventType::Move, {(c.down.x + c.up.x) / 2, (c.down.y + c.up.y) / 2});
    Pointer(PointerEventType::Up, c.up);
    rt.Step(0.01f);
    EXPECT_EQ(door->pokes, c.expectedPokes);
    // However the gesture ends, neither button may be left looking pressed.
    EXPECT_FALSE(open->pressedLook());
    EXPECT_FALSE(close->pressedLook());
}

// Open reaches 80 to each side and 30 up and down from (500, 300). Its corner (580, 330) still
// counts as inside, while x = 581 is out.
INSTANTIATE_TEST_SUITE_P(Ui, ButtonDragTest,
                         ::testing::Values(DragCase{"DownAndUpInside", {500, 300}, {560, 280}, 1},
                                           DragCase{"UpOnTheEdge", {500, 300}, {580, 330}, 1},
                                           DragCase{"UpOutside", {500, 300}, {700, 300}, 0},
                                           DragCase{"UpJustOutside", {500, 300}, {581, 300}, 0},
                                           DragCase{"DownOutsideUpInside", {700, 300}, {500, 300}, 0},
                                           DragCase{"DownOnOneUpOnAnother", {500, 300}, {900, 300}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TwoFingersPressTwoButtonsIndependently) {
    // Drops the fixture's binding to the door, so that each button's click lands on a different
    // probe.
    close->onClick.clear();
    auto* other = AddProbe("Other");
    close->onClick.push_back({other, other->kind()->FindHandler("Poke")});
    Pointer(PointerEventType::Down, {500, 300}, 0);
    Pointer(PointerEventType::Down, {900, 300}, 1);
    rt.Step(0.01f);
    EXPECT_TRUE(open->pressedLook());
    EXPECT_TRUE(close->pressedLook());
    // The fingers lift in the opposite order to the one they went down in, so presses have to be
    // matched by pointer id and not by order.
    Pointer(PointerEventType::Up, {900, 300}, 1);
    Pointer(PointerEventType::Up, {500, 300}, 0);
    rt.Step(0.01f);
    EXPECT_EQ(door->pokes, 1);
    EXPECT_EQ(other->pokes, 1);
}

TEST_F(HudTest, ButtonThatStopsBeingPressableWhileHeldDoesNotClick) {
    Pointer(PointerEventType::Down, {500, 300});
    rt.Step(0.01f);
    ASSERT_TRUE(open->pressedLook());
    // The button went down while pressable, so the check has to be made again on release.
    open->interactable = false;
    Pointer(PointerEventType::Up, {500, 300});
    rt.Step(0.01f);
    EXPECT_EQ(door->pokes, 0);

    // The same once more, this time with the object deactivated while held. The flag is restored
    // first, or the second press would never start.
    open->interactable = true;
    Pointer(PointerEventType::Down, {500, 300});
    rt.Step(0.01f);
    open->gameObject()->SetActive(false);
    Pointer(PointerEventType::Up, {500, 300});
    rt.Step(0.01f);
    EXPECT_EQ(door->pokes, 0);
}

TEST_F(HudTest, HandlerThatDestroysTheButtonStillRunsEveryBinding) {
    // The prompt pattern: the handler destroys its own prompt; the next binding still runs.
    Probe* key = AddProbe("Key");
    // Goes in at the front, so the key is poked before the door and the door's binding is the one
    // at risk of being lost.
    open->onClick.insert(open->onClick.begin(), {key, key->kind()->FindHandler("Poke")});
    Button* b = open;
    Events().clear();
    // Destroy comes before Click within one call, and both bindings must still run. Once the call
    // has returned, the object is no longer alive and a further Click does nothing.
    rt.InvokeRaw([b] {
        Component::Destroy(b->gameObject());
        b->Click();
    });
    EXPECT_EQ(key->pokes, 1);
    EXPECT_EQ(door->pokes, 1);
    EXPECT_FALSE(open->gameObject()->isAlive());
    open->Click();
    EXPECT_EQ(door->pokes, 1) << "a destroyed prompt is not pressed again";
}

TEST_F(HudTest, ClickWithoutARunningRuntimeStillCallsTheHandler) {
    // A scene built by a tool, never adopted: nothing to crash on.
    std::vector<std::string> errors;
    // A cache of its own, so the scene is built without touching the fixture's runtime.
    ClipCache clips;
    auto built = BuildSceneFromText(R"({ "objects": [
        { "name": "T", "components": [ { "type": "Probe" } ] },
        { "name": "B", "components": [ { "type": "Button", "onClick": ["T", "Probe", "Poke"] } ] } ] })",
                                    "tool.json", 0, Registry::Global(), ".", clips, &errors);
    ASSERT_NE(built, nullptr);
    auto* b = built->Find("B")->GetComponent<Button>();
    {
        Runtime other;  // becomes current, then goes away: no runtime is running now
    }
    // The fixture's rt still exists, but it is not current any more: destroying the other runtime
    // left none. Click() must therefore reach the handler without asking for a current one.
    ASSERT_EQ(Runtime::current(), nullptr);
    b->Click();
    EXPECT_EQ(built->Find("T")->GetComponent<Probe>()->pokes, 1);
}

TEST_F(HudTest, TopmostWidgetTakesThePointer) {
    // A later object draws on top of an earlier one at the same spot.
    Button* cover = MakeButton("Cover", {500, 300, 0});
    auto* other = AddProbe("Other");
    // Replaces the door's binding, so the two poke counts show which of the stacked buttons was
    // hit.
    cover->onClick = {{other, other->kind()->FindHandler("Poke")}};
    EXPECT_EQ(hud->WidgetAt({500, 300}), cover);
    Tap({500, 300});
    rt.Step(0.01f);
    EXPECT_EQ(other->pokes, 1);
    EXPECT_EQ(door->pokes, 0);
    cover->gameObject()->SetActive(false);
    EXPECT_EQ(hud->WidgetAt({500, 300}), open) << "an inactive widget takes no pointer";
    // No widget's rect contains this point.
    EXPECT_EQ(hud->WidgetAt({50, 50}), nullptr);
}

// --- Animator -----------------------------------------------------------------------------------

constexpr const char* kHintScene = R"({ "objects": [
  { "name": "Door", "components": [
      { "type": "Animation", "clips": { "Scene-Locked": { "keys": [ { "time": 0, "rotation": [0, 0, 0] },
                                                                   { "time": 1, "rotation": [0, 5, 0] } ] } } } ] },
  { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Hint", "components": [
          { "type": "Animator", "triggers": {
              "Text": { "show": "HUD/Hint/Message", "seconds": 2, "text": "It's locked." },
              "Found": { "show": "HUD/Hint/Message", "seconds": 2, "text": "You found a key." },
              "Open": { "activate": "HUD/Overlay", "play": "Door#Animation", "clip": "Scene-Locked" } } } ],
        "children": [ { "name": "Message", "active": false, "components": [ { "type": "Text" } ],
                        "children": [ { "name": "Shadow", "components": [ { "type": "Text" } ] } ] } ] },
      { "name": "Overlay", "active": false } ] },
  { "name": "Script", "components": [ { "type": "Probe" } ] } ] })";

class AnimatorTest : public RuntimeTest {
public:
    // Ownership of the built scene moves to the runtime, which leaves built empty, so the lookups
    // afterwards go through scene(). Message is inactive in the file and Find still has to return
    // it, since the tests watch it from its hidden state.
    AnimatorTest() {
        std::vector<std::string> errors;
        auto built = BuildSceneFromText(kHintScene, "hint.json", 1, Registry::Global(), ".", rt.clips(), &errors);
        // The message after << is evaluated only when the check fails, so an empty list is never
        // indexed.
        EXPECT_TRUE(errors.empty()) << errors[0];
        rt.AdoptScene(std::move(built));
        animator = scene().Find("HUD/Hint")->GetComponent<Animator>();
        message = scene().Find("HUD/Hint/Message");
        script = scene().Find("Script")->GetComponent<Probe>();
    }
    // Fires `trigger` from a component's Update in the frame given.
    void FireInFrame(int frame, const std::string& trigger) {
        // Keeps the hook already installed and runs it first, so several calls add up. Without
        // this a second FireInFrame would replace the first.
        auto previous = script->onUpdate;
        // The frame and the trigger name are captured by value because the hook outlives this
        // call. Frames count from 1.
        script->onUpdate = [=, this](Probe& self) {
            if (previous) previous(self);
            if (self.updates == frame) animator->SetTrigger(trigger);
        };
    }

    Animator* animator = nullptr;
    GameObject* message = nullptr;
    Probe* script = nullptr;
};

TEST_F(AnimatorTest, ShowActivatesForItsSecondsOfGameTimeThenHides) {
    FireInFrame(1, "Text");
    // The 0.5 s steps add up exactly in binary floating point, so the test can check the very
    // frame in which the time runs out.
    rt.Step(0.5f);  // fired at 0.5 s: shown until 2.5 s
    EXPECT_TRUE(message->activeSelf());
    EXPECT_EQ(message->GetComponent<Text>()->text, "It's locked.");
    // The shadow has no text in the file, so the trigger must write to the Text components below
    // the shown object as well.
    EXPECT_EQ(scene().Find("HUD/Hint/Message/Shadow")->GetComponent<Text>()->text, "It's locked.");
    StepFrames(3, 0.5f);  // 2.0 s
    EXPECT_TRUE(message->activeSelf());
    // At exactly 0.5 + 2 seconds the message is already hidden: the end time itself is not part of
    // the showing.
    rt.Step(0.5f);  // 2.5 s
    EXPECT_FALSE(message->activeSelf());
    StepFrames(3, 0.5f);
    EXPECT_FALSE(message->activeSelf());
    EXPECT_EQ(animator->lastTrigger(), "Text");
    EXPECT_EQ(animator->triggerCount("Text"), 1);
}

TEST_F(AnimatorTest, ShownMessageWaitsOutAPause) {
    FireInFrame(1, "Text");
    rt.Step(0.5f);
    rt.SetTimeScale(0);
    // Ten frames of 0.5 s are 5 s of real time, well past the message's 2 s, but at time scale 0
    // they add nothing to game time.
    StepFrames(10, 0.5f);
    EXPECT_TRUE(message->activeSelf()) << "game time stands still while paused";
    rt.SetTimeScale(1);
    // The clock goes on from 0.5 s, so these frames reach 2.0 s and the one after them 2.5 s, as
    // if there had been no pause.
    StepFrames(3, 0.5f);
    EXPECT_TRUE(message->activeSelf());
    rt.Step(0.5f);
    EXPECT_FALSE(message->activeSelf());
}

TEST_F(AnimatorTest, FiringAgainRestartsTheTimerAndTheText) {
    FireInFrame(1, "Text");
    // Both triggers show the same Message object, so the second has to replace the first's end
    // time of 2.5 s as well as its text.
    FireInFrame(3, "Found");  // at 1.5 s: shown until 3.5 s with the new text
    StepFrames(3, 0.5f);
    EXPECT_EQ(message->GetComponent<Text>()->text, "You found a key.");
    EXPECT_EQ(animator->lastTrigger(), "Found");
    StepFrames(3, 0.5f);  // 3.0 s: past the first timer, inside the second
    EXPECT_TRUE(message->activeSelf());
    StepFrames(1, 0.5f);  // 3.5 s
    EXPECT_FALSE(message->activeSelf());
}

TEST_F(AnimatorTest, ActivateLeavesTheObjectOnAndPlayStartsTheClip) {
    animator->SetTrigger("Open");
    EXPECT_TRUE(scene().Find("HUD/Overlay")->activeSelf());
    auto* anim = scene().Find("Door")->GetComponent<Animation>();
    EXPECT_EQ(anim->lastPlayed(), "Scene-Locked");
    // Ten seconds, five times as long as the timed messages stay: a trigger that uses "activate"
    // has no end time.
    StepFrames(20, 0.5f);
    EXPECT_TRUE(scene().Find("HUD/Overlay")->activeSelf());
}

TEST_F(AnimatorTest, UnknownTriggerIsRememberedAndDoesNothing) {
    // "Start" is not among the scene's triggers. It is still recorded and counted on each firing,
    // and it shows or activates nothing.
    animator->SetTrigger("Start");
    animator->SetTrigger("Start");
    EXPECT_EQ(animator->lastTrigger(), "Start");
    EXPECT_EQ(animator->triggerCount("Start"), 2);
    EXPECT_EQ(animator->triggerCount("Text"), 0);
    EXPECT_FALSE(message->activeSelf());
    EXPECT_FALSE(scene().Find("HUD/Overlay")->activeSelf());
}

}  // namespace
}  // namespace hh
