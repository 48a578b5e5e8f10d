#include "app/window_actions.h"

#include "platform/controls/first_person.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/ui/ui.h"

namespace hh {

namespace {
constexpr const char* kPauseKind = "Pause";
constexpr const char* kPauseHandler = "OnButtonPress";

bool IsPauseHandler(const HandlerBinding& b) {
    return b.target && b.handler && b.target->kind() && b.target->kind()->name == kPauseKind &&
           b.handler->name == kPauseHandler;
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
