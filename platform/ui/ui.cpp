/*
 * Holds the behaviour of the HUD widgets and carries pointer, key and gamepad input to them. Scene
 * data enters through the Describe functions, whose parsers check sizes and handler bindings
 * before storing them. Each input phase, HudSystem finds the widget under a pressed pointer, sends
 * that pointer's later events to the same widget, then turns keys and pad buttons into focus
 * moves, slider steps or queued clicks. Buttons and sliders answer by calling their bound
 * handlers, through the current Runtime when there is one. Widgets can die or be hidden by any
 * handler, so their state is checked again right before use.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/animation.h"
#include "platform/io/log.h"

namespace hh {

namespace {

// Callers take an empty result as success and anything else as the reason for refusal. The size is
// gathered in a local first, so a bad height does not leave a half-changed rectangle.
std::string ParseSize(WidgetRect& r, const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return "expected [width, height] in canvas pixels";
    // Through SetFloat: a huge number would otherwise become an infinite, screen-covering widget.
    Vec2 size;
    if (auto e = detail::SetFloat(size.x, v[0]); !e.empty()) return "width: " + e;
    if (auto e = detail::SetFloat(size.y, v[1]); !e.empty()) return "height: " + e;
    // Written as a negated test so that NaN fails too. Zero is accepted.
    if (!(size.x >= 0 && size.y >= 0)) return "width and height must not be negative";
    r.size = size;
    return "";
}

std::string FormatSize(const WidgetRect& r) { return detail::FormatFloat(r.size.x) + " " + detail::FormatFloat(r.size.y); }

// ["ObjectPath", "Kind", "Handler"]: the handler must exist and take `wantFloat` arguments.
std::string ParseBinding(HandlerBinding& out, const nlohmann::json& v, SceneResolver& r, bool wantFloat) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_string() || !v[1].is_string() || !v[2].is_string())
        return "expected [\"ObjectPath\", \"Kind\", \"Handler\"]";
    std::string path = v[0].get<std::string>(), kind = v[1].get<std::string>(), name = v[2].get<std::string>();
    std::string err;
    // Object and kind are joined into one reference, so "HUD/Panel" and "Door" are looked up as
    // "HUD/Panel#Door".
    Component* c = r.FindComponent(path + "#" + kind, "", &err);
    if (!c) return err;
    const HandlerInfo* h = c->kind()->FindHandler(name);
    if (!h) return kind + " has no handler \"" + name + "\"";
    // Refusing a mismatch here lets Button::Click use `call` and Slider::SetValue use `callFloat`
    // without asking which form the handler takes.
    if (h->takesFloat != wantFloat)
        return kind + "." + name + (wantFloat ? " takes no value; a slider needs a handler taking a float"
                                              : " takes a float; a button needs a handler without arguments");
    // Written only after every check has passed, so a failed parse leaves the previous binding in
    // place.
    out = {c, h};
    return "";
}

std::string FormatBinding(const HandlerBinding& b) {
    if (!b.target) return "none";
    return detail::FormatComponent(b.target) + "." + b.handler->name;
}

}  // namespace

// --- Canvas, Text, Image ------------------------------------------------------------------------

void Canvas::Describe(KindBuilder<Canvas>& k) {
    k.field("referenceWidth", &Canvas::referenceWidth).field("referenceHeight", &Canvas::referenceHeight);
}

void Text::Describe(KindBuilder<Text>& k) {
    k.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
    k.custom("size", "[w, h]", [](Text& t, const nlohmann::json& v, SceneResolver&) { return ParseSize(t.rect, v); },
             [](const Text& t) { return FormatSize(t.rect); });
}

void Image::Describe(KindBuilder<Image>& k) {
    k.field("color", &Image::color).field("alpha", &Image::alpha).field("label", &Image::label);
    k.custom("size", "[w, h]", [](Image& t, const nlohmann::json& v, SceneResolver&) { return ParseSize(t.rect, v); },
             [](const Image& t) { return FormatSize(t.rect); });
}

// --- Button -------------------------------------------------------------------------------------

bool Button::CanPress() const { return isAliveComponent() && gameObject()->activeInHierarchy() && interactable; }

// Runs the bindings in list order. Each target is tested when its turn comes, so if the first
// handler destroys the second one's target, the second is skipped and the rest still run.
void Button::Click() {
    if (!CanPress()) return;
    Runtime* rt = Runtime::current();
    // Copy: a handler may destroy this button, which must not cut the list short.
    auto bindings = onClick;
    for (auto& b : bindings) {
        if (!b.target || !b.handler || !b.handler->call || !b.target->isAliveComponent()) continue;
        Component* target = b.target;
        const HandlerInfo* h = b.handler;
        // Captures plain pointers rather than the loop variable or `this`, and tests the target
        // once more at the moment of the call.
        auto call = [target, h] {
            if (target->isAliveComponent()) h->call(*target);
        };
        if (rt) rt->InvokeRaw(call);
        else call();
    }
}

// Remembers which pointer pressed, so that a second finger lifting elsewhere does not end the
// press.
void Button::OnPointerDown(const Pointer& p) {
    if (!CanPress()) return;
    held_ = true;
    pressedPointer_ = p.id;
}

// The press ends wherever the pointer is released, but it counts as a click only if that point is
// still inside the button. Sliding off before letting go cancels it.
void Button::OnPointerUp(const Pointer& p) {
    if (!held_ || p.id != pressedPointer_) return;
    held_ = false;
    if (ContainsPoint(this, p.position)) Click();
}

void Button::Describe(KindBuilder<Button>& k) {
    k.field("label", &Button::label).field("interactable", &Button::interactable).field("color", &Button::color);
    k.custom("size", "[w, h]", [](Button& b, const nlohmann::json& v, SceneResolver&) { return ParseSize(b.rect, v); },
             [](const Button& b) { return FormatSize(b.rect); });
    k.custom("onClick", "[\"Path\", \"Kind\", \"Handler\"] or a list of them",
             [](Button& b, const nlohmann::json& v, SceneResolver& r) -> std::string {
                 // The old bindings go first, so an error part way through a list leaves just the
                 // entries parsed before it.
                 b.onClick.clear();
                 // One binding is an array of strings, a list is an array of arrays, so the first
                 // element tells them apart. An empty array counts as a single binding and is
                 // refused for not having three elements.
                 bool list = v.is_array() && !v.empty() && v[0].is_array();
                 if (!list) {
                     HandlerBinding hb;
                     if (auto e = ParseBinding(hb, v, r, false); !e.empty()) return e;
                     b.onClick.push_back(hb);
                     return "";
                 }
                 for (auto& one : v) {
                     HandlerBinding hb;
                     if (auto e = ParseBinding(hb, one, r, false); !e.empty()) return e;
                     b.onClick.push_back(hb);
                 }
                 return "";
             },
             [](const Button& b) {
                 std::string s;
                 for (auto& hb : b.onClick) s += (s.empty() ? "" : ", ") + FormatBinding(hb);
                 return s.empty() ? std::string("none") : s;
             });
    k.field("action", &Button::action);
}

// --- Slider -------------------------------------------------------------------------------------

float Slider::Clamp(float v) const {
    if (!(v == v)) v = minValue;  // NaN never reaches a handler
    // std::clamp needs its low bound first, so the limits are sorted. A slider running from 10
    // down to 0 works as well.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Calls the handler only when the stored value really changes. A whole-number slider at 3 dragged
// to 3.4 rounds back to 3 and stays silent.
void Slider::SetValue(float v) {
    if (!isAliveComponent() || !(v == v)) return;  // a dead slider, or NaN: nothing changes
    v = Clamp(v);
    if (v == value_) return;
    // Stored before the handler runs, so a handler that sets the same value again stops at the
    // comparison above instead of looping.
    value_ = v;
    if (onValueChanged.target && onValueChanged.handler && onValueChanged.handler->callFloat &&
        onValueChanged.target->isAliveComponent()) {
        Component* target = onValueChanged.target;
        const HandlerInfo* h = onValueChanged.handler;
        Runtime* rt = Runtime::current();
        auto call = [target, h, v] {
            if (target->isAliveComponent()) h->callFloat(*target, v);
        };
        if (rt) rt->InvokeRaw(call);
        else call();
    }
}

// Scene data sets the value through this, so loading does not fire the handler. NaN is ignored,
// and anything else is clamped to the limits in force at the call.
void Slider::SetValueWithoutNotify(float v) {
    if (v == v) value_ = Clamp(v);
}

void Slider::OnPointerDown(const Pointer& p) {
    if (!interactable) return;
    // Must be set before the drag call, which returns at once otherwise. Handling the press as a
    // drag makes the handle jump to the pointer immediately.
    dragging_ = true;
    OnPointerDrag(p);
}

void Slider::OnPointerUp(const Pointer&) { dragging_ = false; }

void Slider::OnPointerDrag(const Pointer& p) {
    // A zero width would divide by zero below.
    if (!dragging_ || rect.size.x <= 0) return;
    // A drag that outlives the slider's activity (the panel closed under the finger) moves nothing.
    if (!interactable || !isAliveComponent() || !gameObject()->activeInHierarchy()) {
        dragging_ = false;
        return;
    }
    // The object's position is the centre of the track. With centre 500, width 200 and the pointer
    // at 550, left is 400 and u is 0.75, so a range of 0 to 10 gives 7.5. Past either end u stops
    // at 0 or 1.
    float left = gameObject()->position().x - rect.size.x / 2;
    float u = std::clamp((p.position.x - left) / rect.size.x, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * u);
}

void Slider::Describe(KindBuilder<Slider>& k) {
    k.field("min", &Slider::minValue).field("max", &Slider::maxValue).field("wholeNumbers", &Slider::wholeNumbers);
    k.field("interactable", &Slider::interactable);
    k.custom("size", "[w, h]", [](Slider& s, const nlohmann::json& v, SceneResolver&) { return ParseSize(s.rect, v); },
             [](const Slider& s) { return FormatSize(s.rect); });
    k.custom("value", "number",
             [](Slider& s, const nlohmann::json& v, SceneResolver&) -> std::string {
                 float f;
                 if (auto e = detail::SetFloat(f, v); !e.empty()) return e;
                 s.SetValueWithoutNotify(f);
                 return "";
             },
             [](const Slider& s) { return detail::FormatFloat(s.value()); });
    k.custom("onValueChanged", "[\"Path\", \"Kind\", \"Handler\"]",
             [](Slider& s, const nlohmann::json& v, SceneResolver& r) { return ParseBinding(s.onValueChanged, v, r, true); },
             [](const Slider& s) { return FormatBinding(s.onValueChanged); });
}

// --- Animator -----------------------------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
    if (!isAliveComponent()) return;
    lastTrigger_ = name;
    // Counted before the lookup, so names with no configured trigger are recorded too.
    ++counts_[name];
    auto it = triggers.find(name);
    if (it == triggers.end()) return;
    const AnimatorTrigger& t = it->second;
    if (t.show && t.show->isAlive()) {
        t.show->SetActive(true);
        if (!t.text.empty()) {
            // The text goes to the object's own label and to those of its direct children, not
            // deeper.
            if (auto* label = t.show->GetComponent<Text>()) label->SetText(t.text);
            for (GameObject* ch : t.show->children())
                if (auto* label = ch->GetComponent<Text>()) label->SetText(t.text);
        }
        double until = Time::time() + t.seconds;
        // Each object has one entry, so firing again moves its deadline. A 3 second hint fired at
        // 10 and again at 12 hides at 15; a second entry would let the first one hide it at 13.
        auto same = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.object == t.show; });
        if (same != shown_.end()) same->until = until;
        else shown_.push_back({t.show, until});
    }
    if (t.activate) t.activate->SetActive(true);
    if (t.play)
        if (auto* anim = dynamic_cast<Animation*>(t.play)) anim->Play(t.clip);
}

int Animator::triggerCount(const std::string& name) const {
    auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

bool Animator::isShowing(const GameObject* object) const {
    return std::any_of(shown_.begin(), shown_.end(), [object](const Shown& s) { return s.object == object; });
}

// Hides each object whose time is up and forgets it in the same pass, so it is switched off once
// and later code may show it again.
void Animator::Update() {
    double now = Time::time();
    std::erase_if(shown_, [now](const Shown& s) {
        // The small tolerance keeps rounding in the summed time from holding an object for one
        // more update.
        if (now + 1e-6 < s.until) return false;
        s.object->SetActive(false);
        return true;
    });
}

void Animator::Describe(KindBuilder<Animator>& k) {
    k.custom("triggers", "{ \"Name\": { \"show\", \"seconds\", \"text\", \"activate\", \"play\", \"clip\" } }",
             [](Animator& a, const nlohmann::json& v, SceneResolver& r) -> std::string {
                 if (!v.is_object()) return "expected { \"Text\": { \"show\": \"HUD/Hint\", \"text\": \"...\" }, ... }";
                 for (auto& [name, t] : v.items()) {
                     if (!t.is_object()) return "trigger \"" + name + "\": expected an object";
                     // Built apart and stored only when all its keys are valid. Triggers parsed
                     // earlier stay if a later one fails, and names absent from the data are not
                     // removed.
                     AnimatorTrigger trig;
                     for (auto& [key, value] : t.items()) {
                         std::string e;
                         if (key == "show") e = detail::SetObject(trig.show, value, r);
                         else if (key == "seconds") e = detail::SetFloat(trig.seconds, value);
                         else if (key == "text") e = detail::SetString(trig.text, value);
                         else if (key == "activate") e = detail::SetObject(trig.activate, value, r);
                         else if (key == "play") e = detail::SetComponent(trig.play, value, "Animation", r);
                         else if (key == "clip") e = detail::SetString(trig.clip, value);
                         else e = "unknown key \"" + key + "\" (show, seconds, text, activate, play, clip)";
                         if (!e.empty()) return "trigger \"" + name + "\": " + e;
                     }
                     a.triggers[name] = trig;
                 }
                 return "";
             },
             [](const Animator& a) {
                 std::string s;
                 for (auto& [n, _] : a.triggers) s += (s.empty() ? "" : ",") + n;
                 return s;
             });
    k.state("lastTrigger", &Animator::lastTrigger_);
}

// --- Pointer routing ----------------------------------------------------------------------------

bool HudSystem::RectOf(const Component* c, Vec2* centre, Vec2* size) {
    Vec2 s;
    if (auto* p = dynamic_cast<const PointerHandler*>(c)) s = p->WidgetSize();
    else if (auto* t = dynamic_cast<const Text*>(c)) s = t->rect.size;
    else if (auto* i = dynamic_cast<const Image*>(c)) s = i->rect.size;
    else return false;
    Vec3 pos = c->gameObject()->position();
    *centre = {pos.x, pos.y};
    *size = s;
    return true;
}

// Edges count as inside, and the object's rotation is not considered. A 40 x 20 widget centred on
// (100, 50) covers x from 80 to 120 and y from 40 to 60.
bool ContainsPoint(const Component* widget, Vec2 p) {
    Vec2 c, s;
    if (!HudSystem::RectOf(widget, &c, &s)) return false;
    return std::fabs(p.x - c.x) <= s.x / 2 && std::fabs(p.y - c.y) <= s.y / 2;
}

Component* HudSystem::WidgetAt(Vec2 p) const {
    Runtime* rt = Runtime::current();
    if (!rt || !rt->scene()) return nullptr;
    Component* hit = nullptr;
    Component* control = nullptr;
    // Later objects draw on top, so the last match wins; but buttons and sliders win over the
    // touch controls (a look field spans half the screen, and the prompts sit on it).
    for (auto& o : rt->scene()->objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (c->isAliveComponent() && dynamic_cast<PointerHandler*>(c.get()) && ContainsPoint(c.get(), p)) {
                // Whether the widget is interactable is not asked here, so a disabled button still
                // takes the press instead of passing it to what lies beneath; its own
                // OnPointerDown then ignores it.
                hit = c.get();
                if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Slider*>(c.get())) control = c.get();
            }
    }
    return control ? control : hit;
}

// Pointer events come first, then keys and pad, then the queued clicks, so a click queued by
// PressActions runs in the same phase.
void HudSystem::InputPhase() {
    Runtime* rt = Runtime::current();
    if (!rt || !rt->scene()) return;
    for (const PointerEvent& e : rt->input().pointerEvents()) {
        switch (e.type) {
            case PointerEventType::Down:
                if (Component* w = WidgetAt(e.pointer.position)) {
                    // From now until release this pointer belongs to the widget, even when it
                    // leaves the widget's area. That is what lets a slider follow a finger that
                    // strays off its track.
                    captured_[e.pointer.id] = w;
                    rt->InvokeRaw([w, e] { dynamic_cast<PointerHandler*>(w)->OnPointerDown(e.pointer); });
                }
                break;
            case PointerEventType::Move:
                if (auto it = captured_.find(e.pointer.id); it != captured_.end() && it->second->isAliveComponent()) {
                    Component* w = it->second;
                    rt->InvokeRaw([w, e] { dynamic_cast<PointerHandler*>(w)->OnPointerDrag(e.pointer); });
                }
                break;
            case PointerEventType::Up:
                if (auto it = captured_.find(e.pointer.id); it != captured_.end()) {
                    Component* w = it->second;
                    // Released before the handler is called and also when the widget has died, so
                    // no stale entry remains for a reused pointer id.
                    captured_.erase(it);
                    if (w->isAliveComponent())
                        rt->InvokeRaw([w, e] { dynamic_cast<PointerHandler*>(w)->OnPointerUp(e.pointer); });
                }
                break;
        }
    }
    PressActions(*rt);
    // Taken into a local list because a click handler may queue more; those wait for the next
    // phase and do not disturb this loop. The clear puts the moved-from vector into a known state.
    auto clicks = std::move(queuedClicks_);
    queuedClicks_.clear();
    for (Button* b : clicks) b->Click();
}

// Returns the first button with this action that can be pressed now. Several may share an action
// as long as the ones not meant are hidden or disabled.
Button* HudSystem::ActionButton(const std::string& action) const {
    Runtime* rt = Runtime::current();
    if (!rt || !rt->scene()) return nullptr;
    for (Button* b : rt->scene()->FindAll<Button>())
        if (b->action == action && b->CanPress()) return b;
    return nullptr;
}

// Buttons with an action are left out because a key or pad button already presses them; focus is
// for menu buttons and sliders.
bool HudSystem::Focusable(const Component* c) const {
    if (!c || !c->isAliveComponent() || !c->gameObject()->activeInHierarchy()) return false;
    if (auto* b = dynamic_cast<const Button*>(c)) return b->action.empty() && b->CanPress();
    if (auto* s = dynamic_cast<const Slider*>(c)) return s->interactable;
    return false;
}

void HudSystem::SetFocus(Component* c) {
    auto mark = [](Component* w, bool on) {
        if (!w || !w->isAliveComponent()) return;
        if (auto* b = dynamic_cast<Button*>(w)) b->focused = on;
        if (auto* s = dynamic_cast<Slider*>(w)) s->focused = on;
    };
    // Unmark before mark, so focusing the widget that already has focus leaves it marked. Null
    // simply clears the focus.
    mark(focus_, false);
    focus_ = c;
    mark(focus_, true);
}

void HudSystem::MoveFocus(Runtime& rt, Vec2 direction) {
    // Collected afresh on each press, since widgets come and go with their panels.
    std::vector<Component*> all;
    for (auto& o : rt.scene()->objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (Focusable(c.get())) all.push_back(c.get());
    }
    if (all.empty()) return SetFocus(nullptr);
    Vec2 from, size;
    if (!Focusable(focus_) || !RectOf(focus_, &from, &size)) {
        // The first press picks the top button, the one a menu leads with.
        Component* top = all.front();
        Vec2 best, s;
        RectOf(top, &best, &s);
        for (Component* c : all) {
            Vec2 p;
            // Heights within one pixel count as the same row, where the leftmost widget wins.
            if (RectOf(c, &p, &s) && (p.y > best.y + 1 || (std::abs(p.y - best.y) <= 1 && p.x < best.x))) {
                top = c;
                best = p;
            }
        }
        return SetFocus(top);
    }
    // The nearest widget that lies in the pressed direction; sideways distance counts double.
    Component* next = nullptr;
    float bestScore = 0;
    for (Component* c : all) {
        Vec2 p, s;
        if (c == focus_ || !RectOf(c, &p, &s)) continue;
        Vec2 d = p - from;
        // With a unit direction, `along` is the distance in the pressed direction and `across` the
        // distance to the side of it. Pressing right, a widget at offset (100, 40) scores 100 + 2
        // * 40 = 180 and one at (150, 0) scores 150, so the straight one is chosen.
        float along = d.x * direction.x + d.y * direction.y;
        // Drops widgets behind or level with the current one. If nothing is left, the focus stays
        // where it is.
        if (along <= 1) continue;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        float score = along + 2 * across;
        if (!next || score < bestScore) {
            next = c;
            bestScore = score;
        }
    }
    if (next) SetFocus(next);
}

void HudSystem::PressActions(Runtime& rt) {
    const InputState& in = rt.input();
    const ControlSettings& keys = in.settings;
    // A focused widget that was hidden or disabled since the last phase must not receive presses.
    if (focus_ && !Focusable(focus_)) SetFocus(nullptr);

    struct Dir {
        PadButton button;
        Vec2 direction;
    };
    for (const Dir& d : {Dir{PadButton::Up, {0, 1}}, Dir{PadButton::Down, {0, -1}}, Dir{PadButton::Left, {-1, 0}},
                         Dir{PadButton::Right, {1, 0}}}) {
        if (!in.GetPadButtonDown(d.button)) continue;
        // Looked up for each direction, as an earlier one in this loop may have moved the focus.
        // Left and right adjust a focused slider, while up and down still leave it.
        auto* slider = dynamic_cast<Slider*>(focus_);
        if (slider && d.direction.x != 0) {
            // One press moves a twentieth of the range, 0.5 on a slider from 0 to 10. Whole-number
            // sliders step by 1 instead: on 0 to 5 a step of 0.25 from 3 would round back to 3 and
            // never move.
            float step = (slider->maxValue - slider->minValue) / 20 * d.direction.x;
            if (slider->wholeNumbers) step = d.direction.x;
            rt.InvokeRaw([slider, step] { slider->SetValue(slider->value() + step); });
        } else {
            MoveFocus(rt, d.direction);
        }
    }

    // Only queues the button; InputPhase clicks it after this function returns, and Click checks
    // its state again then.
    auto press = [&](const char* action) {
        if (Button* b = ActionButton(action)) queuedClicks_.push_back(b);
    };
    bool padA = in.GetPadButtonDown(PadButton::A);
    if (padA && focus_) {
        if (auto* b = dynamic_cast<Button*>(focus_)) queuedClicks_.push_back(b);
        // Pad A is used up by any focused widget, sliders included, so that confirming in a menu
        // does not also trigger "use" in the game.
        padA = false;
    }
    // The left mouse button means "use" only while the mouse is captured; otherwise it leaves this
    // action alone.
    if (keys.Down(in, Action::Use) || padA || (in.mouseCaptured && in.GetMouseButtonDown(0))) press("use");
    if (keys.Down(in, Action::Run) || in.GetPadButtonDown(PadButton::X) || in.GetPadButtonDown(PadButton::LeftStick))
        press("run");
    if (keys.Down(in, Action::Crouch) || in.GetPadButtonDown(PadButton::B) ||
        in.GetPadButtonDown(PadButton::RightStick))
        press("crouch");
}

// Adds the component kinds described above, with the text shown for each. HudSystem sends input to
// them and is not added as a kind here.
void RegisterUiKinds(Registry& r) {
    r.Add<Canvas>("platform/ui",
                  "The HUD's root: its children are widgets placed in pixels of the reference resolution, from the "
                  "bottom left, scaled to the window.");
    r.Add<Text>("platform/ui", "A text label on the HUD.");
    r.Add<Image>("platform/ui",
                 "A picture or plain coloured rectangle on the HUD, such as an inventory icon or the fade overlay.");
    r.Add<Button>("platform/ui",
                  "A HUD button that calls its bound handler when clicked or tapped while it is shown and interactable.");
    r.Add<Slider>("platform/ui", "A HUD slider whose value changes call its bound handler with the new value.");
    r.Add<Animator>("platform/ui",
                    "Named triggers (such as \"Text\" or \"Start\") that show a message or play an effect for a while; "
                    "the hint texts are animators.");
}

}  // namespace hh
