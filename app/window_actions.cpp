#include "app/window_actions.h"

#include <string_view>
#include <vector>

#include "platform/controls/first_person.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace hh {

namespace {
constexpr const char* kPauseKind = "Pause";
constexpr const char* kPauseHandler = "OnButtonPress";

bool Binds(const HandlerBinding& b, std::string_view kind, std::string_view handler) {
    return b.target && b.handler && b.target->kind() && b.target->kind()->name == kind && b.handler->name == handler;
}

bool IsPauseHandler(const HandlerBinding& b) { return Binds(b, kPauseKind, kPauseHandler); }

// The ways back from the panels behind the pause panel, the innermost first: the layout editor
// returns to the options panel, the give-up question to the pause panel, the desktop options to
// the options panel, the options panel to the pause panel; and the main menu's, from its controls
// and options panels towards the menu.
struct BackHandler {
    const char* kind;
    const char* handler;
};
constexpr BackHandler kBackHandlers[] = {
    {kPauseKind, "OnButtonPressMoveBack"},
    {kPauseKind, "OnButtonPressFinishBack"},
    {"PcOptions", "BackButton"},
    {"Options", "BackButton"},
    {"MENU", "OnButtonPressControlsBack"},
    {"MENU", "OnButtonPressBack"},
};

// A desktop options panel that waits for the next key takes Esc as "keep the old key".
bool WaitsForKey(Runtime& runtime) {
    for (auto& o : runtime.scene()->objects())
        for (auto& c : o->components()) {
            if (!c->isAliveComponent() || !c->kind() || c->kind()->name != "PcOptions") continue;
            const FieldInfo* f = c->kind()->FindField("listening");
            if (f && f->get && f->get(*c) != "-1") return true;
        }
    return false;
}
}  // namespace

Button* FindPauseButton(Runtime& runtime) {
    if (!runtime.scene()) return nullptr;
    for (Button* b : runtime.scene()->FindAll<Button>())
        if (b->CanPress())
            for (const HandlerBinding& binding : b->onClick)
                if (IsPauseHandler(binding)) return b;
    return nullptr;
}

Component* FindPause(Runtime& runtime) {
    if (!runtime.scene()) return nullptr;
    for (auto& o : runtime.scene()->objects())
        for (auto& c : o->components())
            if (c->isAliveComponent() && c->kind() && c->kind()->name == kPauseKind) return c.get();
    return nullptr;
}

bool IsPaused(Runtime& runtime) {
    Component* pause = FindPause(runtime);
    if (!pause) return false;
    const FieldInfo* f = pause->kind()->FindField("isPaused");
    return f && f->get && f->get(*pause) == "true";
}

bool PressPauseButton(Runtime& runtime) {
    Button* b = FindPauseButton(runtime);
    auto* hud = runtime.system<HudSystem>();
    if (!b || !hud) return false;
    hud->QueueClick(b);
    return true;
}

Button* FindBackButton(Runtime& runtime) {
    if (!runtime.scene()) return nullptr;
    const std::vector<Button*> buttons = runtime.scene()->FindAll<Button>();
    for (const BackHandler& back : kBackHandlers)
        for (Button* b : buttons)
            if (b->CanPress())
                for (const HandlerBinding& binding : b->onClick)
                    if (Binds(binding, back.kind, back.handler)) return b;
    return nullptr;
}

bool PressEscape(Runtime& runtime) {
    auto* hud = runtime.system<HudSystem>();
    if (!hud || !runtime.scene() || WaitsForKey(runtime)) return false;
    if (Button* back = FindBackButton(runtime)) {
        hud->QueueClick(back);
        return true;
    }
    // A scene without a pause (the main menu) has nothing to pause once its panels are closed.
    return FindPause(runtime) && PressPauseButton(runtime);
}

bool WantsCapturedMouse(Runtime& runtime) {
    Scene* scene = runtime.scene();
    if (!scene || runtime.timeScale() <= 0 || IsPaused(runtime)) return false;
    bool player = false;
    for (FirstPersonController* f : scene->FindAll<FirstPersonController>()) player |= f->enabled;
    if (!player) return false;
    for (Button* b : scene->FindAll<Button>())
        if (b->action.empty()) return false;
    return true;
}

bool PauseForFocusLoss(Runtime& runtime) {
    Component* pause = FindPause(runtime);
    if (!pause || !pause->gameObject()->activeInHierarchy() || IsPaused(runtime) || runtime.timeScale() <= 0)
        return false;
    if (PressPauseButton(runtime)) return true;
    // The pause button may be hidden (a panel over it); the handler itself still pauses.
    const HandlerInfo* h = pause->kind()->FindHandler(kPauseHandler);
    if (!h || !h->call) return false;
    runtime.InvokeRaw([pause, h] {
        if (pause->isAliveComponent()) h->call(*pause);
    });
    return true;
}

}  // namespace hh
