/*
 * Runs the game without a window: a Driver owns the log capture, the prefs and a Runtime with its
 * systems, and offers calls that load scenes, step frames and feed in input. Calls that can fail
 * return an empty string on success and the reason otherwise, except Field, which returns the
 * value and reports through `error`. Input is set on the runtime and met by the frames that
 * follow, so many calls step frames themselves, and a `step` flag lets the caller hold that frame
 * back. A frame may destroy objects or change the scene, so object pointers should not be kept
 * across one.
 */
#include "app/driver.h"

#include <cmath>

#include "platform/controls/first_person.h"
#include "platform/controls/touch.h"
#include "platform/core/animation.h"
#include "platform/core/camera.h"
#include "platform/core/kinds.h"
#include "platform/core/registry.h"
#include "platform/io/files.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"

namespace hh {

void RegisterPlatformKinds(Registry& r) {
    RegisterCoreKinds(r);
    RegisterPhysicsKinds(r);
    RegisterTouchKinds(r);
    RegisterControlKinds(r);
    RegisterUiKinds(r);
    RegisterAudioKinds(r);
    RegisterRenderKinds(r);
}

void AddHeadlessSystems(Runtime& rt, const ProjectSettings& settings, std::unique_ptr<AudioDevice> audio) {
    rt.AddSystem(std::make_unique<PhysicsSystem>());
    rt.AddSystem(std::make_unique<HudSystem>());
    rt.AddSystem(std::make_unique<AnimationSystem>());
    // A null `audio` means no device was supplied; the silent one takes its place, so the Driver
    // constructor finds an AudioDevice either way.
    if (!audio) audio = std::make_unique<SilentAudioDevice>();
    rt.AddSystem(std::move(audio));
    rt.AddSystem(std::make_unique<SimulatedAdService>(AdAccount::FromSettings(settings),
                                                      SimulatedAdConfig::FromSettings(settings)));
}

Driver::Driver(DriverOptions options) : options_(std::move(options)) {
    // Made before the prefs are read, since reading them can already log a warning.
    log_ = std::make_unique<ScopedLogCapture>();
    stderrWas_ = Log::SetStderr(!options_.quiet);
    if (options_.dataDir.empty()) {
        prefs_ = std::make_unique<Prefs>();
    } else if (options_.prefsReadOnly) {
        // Read-only prefs are copied value by value into an object that was given no path, so the
        // stored file is not its backing. A missing file passes silently; one that cannot be read
        // or parsed gives a warning and leaves the prefs empty.
        prefs_ = std::make_unique<Prefs>();
        const std::string path = JoinPath(options_.dataDir, "prefs.txt");
        std::string text, error;
        PrefsMap stored;
        bool missing = false;
        if (ReadFile(path, &text, &error, &missing, std::size_t(1) << 20) && ParsePrefs(text, &stored, &error)) {
            for (const auto& [key, value] : stored) {
                // Whatever is not an int is taken as a float; a third type in the variant would
                // make std::get throw here.
                if (std::holds_alternative<int>(value)) prefs_->SetInt(key, std::get<int>(value));
                else prefs_->SetFloat(key, std::get<float>(value));
            }
        } else if (!missing) {
            Log::Warning("prefs: " + path + " is not used (" + error + "); it is left as it is");
        }
    } else {
        std::string err;
        CreateFolders(options_.dataDir, &err);
        prefs_ = std::make_unique<Prefs>(JoinPath(options_.dataDir, "prefs.txt"));
    }
    RuntimeOptions ro;
    ro.fixedStep = options_.settings.fixedStep;
    ro.maxStepsPerFrame = options_.settings.maxStepsPerFrame;
    ro.qualityLevels = options_.settings.qualityLevels;
    ro.scenesFolder = options_.scenesFolder;
    // Goes to the global registry, which Drivers in the same process share, and comes before any
    // scene can be loaded.
    RegisterPlatformKinds(Registry::Global());
    runtime_ = std::make_unique<Runtime>(ro);
    runtime_->SetPrefs(prefs_.get());
    AddHeadlessSystems(*runtime_, options_.settings, options_.audioDevice ? options_.audioDevice() : nullptr);
    if (options_.render) runtime_->AddSystem(std::make_unique<RenderSystem>(render::HeadlessContext()));
    // Both systems belong to the runtime, so these pointers end with it.
    audio_ = runtime_->system<AudioDevice>();
    ads_ = runtime_->system<SimulatedAdService>();
    // Problems with the list are gathered in listErrors_ and do not stop the construction.
    runtime_->LoadSceneList(options_.scenesFolder + "/scenes.json", &listErrors_);
}

Driver::~Driver() {
    // The runtime goes first, because it holds a plain pointer to prefs_, and because anything it
    // logs while closing should still follow the `quiet` setting.
    runtime_.reset();
    Log::SetStderr(stderrWas_);
}

void Driver::Frame() { runtime_->Step(1.0f / options_.fps); }

void Driver::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Rounded to the nearest whole frame: at 60 fps, 0.5 s is 30 frames and 0.005 s is none.
void Driver::Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds * options_.fps))); }

std::string Driver::Load(int index) {
    if (!runtime_->LoadScene(index)) return "scene index " + std::to_string(index) + " is not in the scene list";
    Frame();
    // The index is compared only after a frame, so a scene that has already moved on to another
    // one by then is reported as not loaded too.
    if (runtime_->activeSceneIndex() != index) return "scene index " + std::to_string(index) + " did not load";
    return "";
}

GameObject* Driver::Find(const std::string& path) const {
    return runtime_->scene() ? runtime_->scene()->Find(path) : nullptr;
}

GameObject* Driver::player() const {
    if (!runtime_->scene()) return nullptr;
    // The list can still hold destroyed objects, hence the isAlive test; the first live match is
    // returned.
    for (auto& o : runtime_->scene()->objects())
        if (o->isAlive() && o->tag == "Player") return o.get();
    return nullptr;
}

std::string Driver::Teleport(Vec3 p, bool step) {
    GameObject* pl = player();
    if (!pl) return "no object tagged \"Player\" in the scene";
    pl->SetPosition(p);
    if (step) Frame();
    return "";
}

std::string Driver::Move(const std::string& path, Vec3 p, float seconds, bool step) {
    GameObject* o = Find(path);
    if (!o) return "no live object has the path \"" + path + "\"";
    int frames = static_cast<int>(std::lround(seconds * options_.fps));
    Vec3 from = o->position();
    for (int i = 1; i <= frames; ++i) {
        // What it walks into may destroy it, or load another scene.
        if (i > 1 && !(o = Find(path))) return "\"" + path + "\" is gone on the way";
        // Worked out from the starting point each time, so a push during a frame does not add up.
        // One second at 60 fps makes 60 positions, the 30th halfway and the last at p.
        o->SetPosition(from + (p - from) * (float(i) / float(frames)));
        Frame();
    }
    // Past this point the time rounded to no frames: the object is put at p in one go, and only
    // here does `step` matter.
    if (frames > 0) return "";
    o->SetPosition(p);
    if (step) Frame();
    return "";
}

std::string Driver::Walk(float dx, float dz, float seconds) {
    if (!player()) return "no object tagged \"Player\" in the scene";
    int frames = static_cast<int>(std::lround(seconds * options_.fps));
    for (int i = 0; i < frames; ++i) {
        // Only the axes are set, so how far the player gets is left to the game. They are set
        // again before each frame, and the frames run on even if the player vanishes on the way.
        runtime_->input().SetAxis("Horizontal", dx);
        runtime_->input().SetAxis("Vertical", dz);
        Frame();
    }
    // Without this, later frames would go on walking.
    runtime_->input().SetAxis("Horizontal", 0);
    runtime_->input().SetAxis("Vertical", 0);
    return "";
}

namespace {
// Turns the player's body to `yaw` and its camera to `pitch` (degrees; positive pitch looks down).
void Aim(GameObject* player, Camera* cam, float yaw, float pitch) {
    GameObject* camObj = cam->gameObject();
    bool childOfPlayer = false;
    for (GameObject* p = camObj->parent(); p; p = p->parent())
        if (p == player) childOfPlayer = true;
    // With no player, or a camera that is not somewhere beneath it, only the camera turns.
    if (player && childOfPlayer) {
        Vec3 e = player->localEulerAngles();
        player->SetLocalEulerAngles({e.x, yaw, e.z});
        // Set after the body: turning the body carries the camera along, and this rotation then
        // fixes its final direction. In the other order the body's turn would be added on top.
        camObj->SetRotation(Quat::Euler({pitch, yaw, 0}));
    } else {
        camObj->SetRotation(Quat::Euler({pitch, yaw, 0}));
    }
}
}  // namespace

std::string Driver::LookAt(const std::string& path) {
    GameObject* target = Find(path);
    if (!target) return "no live object has the path \"" + path + "\"";
    Camera* cam = Camera::main();
    if (!cam) return "the scene has no main camera";
    Vec3 d = target->position() - cam->position();
    // So close to the target there is no direction to normalise.
    if (Length(d) < 1e-6f) return "the camera is at the centre of \"" + path + "\"";
    d = Normalize(d);
    // Yaw 0 faces +z and 90 faces +x. Pitch is negated because positive looks down, so a target
    // straight overhead gives -90; the clamp keeps a rounding error past 1 from turning asin into
    // NaN.
    float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.y))) * kRadToDeg;
    Aim(player(), cam, yaw, pitch);
    return "";
}

std::string Driver::Look(float yaw, float pitch) {
    Camera* cam = Camera::main();
    if (!cam) return "the scene has no main camera";
    Aim(player(), cam, yaw, pitch);
    return "";
}

std::string Driver::Press(const std::string& path, bool step) {
    GameObject* o = Find(path);
    if (!o) return "no live object has the path \"" + path + "\"";
    auto* b = o->GetComponent<Button>();
    if (!b) return "\"" + path + "\" has no Button";
    if (!o->activeInHierarchy()) return "the button \"" + path + "\" is not shown";
    if (!b->interactable) return "the button \"" + path + "\" is not interactable";
    // The click is queued, not carried out here, so with `step` false it waits for a later frame.
    runtime_->system<HudSystem>()->QueueClick(b);
    if (step) Frame();
    return "";
}

std::string Driver::Slide(const std::string& path, float value, bool step) {
    GameObject* o = Find(path);
    if (!o) return "no live object has the path \"" + path + "\"";
    auto* s = o->GetComponent<Slider>();
    if (!s) return "\"" + path + "\" has no Slider";
    if (!o->activeInHierarchy()) return "the slider \"" + path + "\" is not shown";
    if (!s->interactable) return "the slider \"" + path + "\" is not interactable";
    runtime_->InvokeRaw([s, value] { s->SetValue(value); });
    if (step) Frame();
    return "";
}

void Driver::Key(const std::string& name, bool down) { runtime_->input().SetKey(name, down); }

void Driver::KeyTap(const std::string& name) {
    runtime_->input().SetKey(name, true);
    Frame();
    // Let go after the frame, so that frame sees the key down and the next one sees it up.
    runtime_->input().SetKey(name, false);
}

void Driver::Mouse(int button, bool down) { runtime_->input().SetMouseButton(button, down); }

void Driver::MouseMove(float dx, float dy) {
    runtime_->input().SetAxis("Mouse X", dx);
    runtime_->input().SetAxis("Mouse Y", dy);
    Frame();
}

std::string Driver::Drag(const std::string& path, float dx, float dy) {
    GameObject* o = Find(path);
    if (!o) return "no live object has the path \"" + path + "\"";
    if (!o->activeInHierarchy()) return "\"" + path + "\" is not shown";
    // The object's x and y serve as the pointer's starting point, so dx and dy are in the same
    // units as its position.
    Vec3 c = o->position();
    InputState& in = runtime_->input();
    Pointer p{-1, {c.x, c.y}};
    in.mousePosition = p.position;
    in.PushPointerEvent({PointerEventType::Down, p});
    Frame();
    const int steps = 10;
    // Ten equal moves, one a frame: dx = 50 advances the pointer by 5 each time. With the press
    // and the release the drag takes 12 frames, and it goes on even if the object is destroyed
    // meanwhile.
    for (int i = 1; i <= steps; ++i) {
        p.position = {c.x + dx * float(i) / steps, c.y + dy * float(i) / steps};
        in.mousePosition = p.position;
        in.PushPointerEvent({PointerEventType::Move, p});
        Frame();
    }
    in.PushPointerEvent({PointerEventType::Up, p});
    Frame();
    return "";
}

std::string Driver::Field(const std::string& ref, std::string* error) const {
    // Splits at the last '#' and the first '.' after it, so dots in the path do no harm:
    // "Room/Door.2#Lock.open" gives "Room/Door.2", "Lock" and "open".
    auto hash = ref.rfind('#');
    auto dot = ref.find('.', hash == std::string::npos ? 0 : hash);
    if (hash == std::string::npos || dot == std::string::npos) {
        *error = "expected PATH#Kind.name, got \"" + ref + "\"";
        return "";
    }
    std::string path = ref.substr(0, hash), kind = ref.substr(hash + 1, dot - hash - 1), name = ref.substr(dot + 1);
    // The loop does not stop at a match, so when several objects share the path, the last in the
    // list is read.
    GameObject* o = nullptr;
    if (runtime_->scene())
        for (auto& obj : runtime_->scene()->objects())
            if (obj->path() == path) o = obj.get();  // dead objects keep their state readable
    if (!o) {
        *error = "no object has the path \"" + path + "\"";
        return "";
    }
    for (auto& c : o->components()) {
        // The first component of the kind decides; if it lacks the name, the search ends with an
        // error and no later component is tried.
        if (!c->kind() || c->kind()->name != kind) continue;
        const FieldInfo* f = c->kind()->FindField(name);
        if (!f) {
            *error = kind + " has no field or state \"" + name + "\"";
            return "";
        }
        return f->get(*c);
    }
    *error = "\"" + path + "\" has no " + kind + " component";
    return "";
}

}  // namespace hh
