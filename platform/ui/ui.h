// The HUD: a canvas laid out in pixels of a reference resolution, with buttons, sliders, text
// labels, images, and the animator whose triggers flash messages.
//
// A widget sits at its object's position (x, y in canvas pixels from the bottom left; the widget's
// centre) with a "size" of [w, h]. Scene files bind buttons and sliders to handlers:
//   { "type": "Button", "label": "Open", "size": [160, 60],
//     "onClick": ["DoorTrigger", "LockBedroom", "OnButtonPress"] }
//   { "type": "Slider", "min": 0, "max": 1, "value": 1, "size": [400, 40],
//     "onValueChanged": ["Options", "Options", "SetLevel"] }
// onClick may also be a list of such triples. A button whose object is inactive, or that is not
// interactable, cannot be pressed. Setting a slider's value clamps it and calls onValueChanged
// only when the value changes, whoever sets it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace hh {

// A handler bound in a scene file: the component and which of its handlers to call.
struct HandlerBinding {
    Component* target = nullptr;
    const HandlerInfo* handler = nullptr;
};

// Widgets that take pointer presses implement this (platform code only).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const Pointer& p) = 0;
    virtual void OnPointerUp(const Pointer& p) = 0;
    virtual void OnPointerDrag(const Pointer& p) { (void)p; }
    // The widget's size in canvas pixels; its centre is its object's position.
    virtual Vec2 WidgetSize() const = 0;
};

// Size of a widget in canvas pixels, shared by every widget kind.
struct WidgetRect {
    Vec2 size{100, 40};
};

class Canvas : public Component {
public:
    HH_KIND(Canvas)
    int referenceWidth = 1920;   // pixels
    int referenceHeight = 1080;  // pixels
    static void Describe(KindBuilder<Canvas>& k);
};

class Text : public Component {
public:
    HH_KIND(Text)
    std::string text;
    float fontSize = 32;         // canvas pixels
    Vec3 color{1, 1, 1};
    WidgetRect rect;
    void SetText(const std::string& t) { text = t; }
    static void Describe(KindBuilder<Text>& k);
};

class Image : public Component {
public:
    HH_KIND(Image)
    Vec3 color{1, 1, 1};
    float alpha = 1;
    std::string label;           // a short caption drawn on the picture (inventory icons)
    WidgetRect rect;
    static void Describe(KindBuilder<Image>& k);
};

class Button : public Component, public PointerHandler {
public:
    HH_KIND(Button)
    std::string label;
    bool interactable = true;
    Vec3 color{0.25f, 0.22f, 0.2f};
    WidgetRect rect;
    std::vector<HandlerBinding> onClick;
    // What a key or pad button presses this button for: "use" (a prompt), "run", "crouch"; ""
    // for none. Buttons without one are the menus' and panels', which the pad moves between.
    std::string action;
    bool focused = false;  // the pad's choice among the menu's buttons (drawn lit)
    // The option in force among a row of choices: it cannot be pressed again, yet must read as
    // chosen rather than unavailable, so it is drawn lit instead of greyed.
    bool selected = false;

    // Whether a press would reach the handlers now.
    bool CanPress() const;
    // Calls every bound handler (each one callback); does nothing when it cannot be pressed.
    void Click();
    // True while a pointer holds the button down (drawn pressed).
    bool pressedLook() const { return held_; }

    void OnPointerDown(const Pointer& p) override;
    void OnPointerUp(const Pointer& p) override;
    Vec2 WidgetSize() const override { return rect.size; }
    static void Describe(KindBuilder<Button>& k);

private:
    bool held_ = false;
    int pressedPointer_ = 0;
};

class Slider : public Component, public PointerHandler {
public:
    HH_KIND(Slider)
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    WidgetRect rect;
    HandlerBinding onValueChanged;
    bool focused = false;  // the pad's choice (drawn lit); its left and right move the value

    float value() const { return value_; }
    // Clamps, and calls onValueChanged when the value changes; NaN, or a dead slider, changes nothing.
    void SetValue(float v);
    // Sets the value without calling anyone (scene data's starting value).
    void SetValueWithoutNotify(float v);

    void OnPointerDown(const Pointer& p) override;
    void OnPointerUp(const Pointer& p) override;
    void OnPointerDrag(const Pointer& p) override;
    Vec2 WidgetSize() const override { return rect.size; }
    static void Describe(KindBuilder<Slider>& k);

private:
    float value_ = 0;
    bool dragging_ = false;
    float Clamp(float v) const;
};

struct AnimatorTrigger {
    GameObject* show = nullptr;     // activated for `seconds`, then hidden
    float seconds = 2;
    std::string text;               // set on the Text of `show` (or of its children)
    GameObject* activate = nullptr; // activated and left on
    Component* play = nullptr;      // an Animation whose `clip` plays
    std::string clip = "Scene";
};

class Animator : public Component {
public:
    HH_KIND(Animator)
    std::map<std::string, AnimatorTrigger> triggers;

    // Fires the trigger; a name the scene file does not give is remembered but does nothing.
    void SetTrigger(const std::string& name);
    const std::string& lastTrigger() const { return lastTrigger_; }
    int triggerCount(const std::string& name) const;
    // Whether a trigger's `show` still has time left (it goes when Update sees the time is up).
    bool isShowing(const GameObject* object) const;

    void Update() override;
    static void Describe(KindBuilder<Animator>& k);

private:
    struct Shown {
        GameObject* object;
        double until;
    };
    std::vector<Shown> shown_;
    std::string lastTrigger_;
    std::map<std::string, int> counts_;
};

// Routes pointer events to the widget under the pointer and runs queued clicks (phase 4).
//
// Keys and pad buttons press the buttons of their action: the player's use key (F), the left
// button while the mouse is captured and the pad's A press the first shown "use" button (the
// prompt of what the player looks at); run and crouch keys (Shift; C or Ctrl) and the pad's X and
// B press "run" and "crouch". While buttons without an action are shown (a menu, a panel), the
// pad's d-pad moves a focus between them and A presses the focused one.
class HudSystem : public RuntimeSystem {
public:
    void InputPhase() override;
    void SceneUnloading(Scene&) override {
        captured_.clear();
        queuedClicks_.clear();
        focus_ = nullptr;
    }
    // A click to deliver in the next input phase (scripts and tests press buttons this way).
    void QueueClick(Button* b) { queuedClicks_.push_back(b); }
    // The topmost active widget that takes pointers at `p` (canvas pixels), or nullptr. Buttons
    // and sliders come before other widgets (touch controls) wherever they lie in the scene.
    Component* WidgetAt(Vec2 p) const;
    // The canvas rect of a widget: centre and size.
    static bool RectOf(const Component* c, Vec2* centre, Vec2* size);

    // The first button of `action` a press reaches now, in scene order; nullptr if none.
    Button* ActionButton(const std::string& action) const;
    // The widget the pad has focused, or nullptr.
    Component* focus() const { return focus_; }

private:
    void PressActions(Runtime& rt);
    void MoveFocus(Runtime& rt, Vec2 direction);
    void SetFocus(Component* c);
    bool Focusable(const Component* c) const;

    std::map<int, Component*> captured_;
    std::vector<Button*> queuedClicks_;
    Component* focus_ = nullptr;
};

bool ContainsPoint(const Component* widget, Vec2 p);
void RegisterUiKinds(Registry& r);

}  // namespace hh
