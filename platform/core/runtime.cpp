#include "platform/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"

namespace hh {

namespace {
Runtime* gCurrent = nullptr;
// Scaled time is summed frame by frame; allow for the rounding of that sum when a wait ends.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

Runtime::Runtime(RuntimeOptions options, Registry* registry)
    : options_(std::move(options)), registry_(registry ? registry : &Registry::Global()) {
    gCurrent = this;
}

Runtime::~Runtime() {
    SetCurrent();
    UnloadScene();
    systems_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Runtime* Runtime::current() { return gCurrent; }
void Runtime::SetCurrent() { gCurrent = this; }

Prefs& Runtime::prefs() {
    if (prefs_) return *prefs_;
    if (!ownPrefs_) ownPrefs_ = std::make_unique<Prefs>();  // in memory only
    return *ownPrefs_;
}

void Runtime::SetQualityLevel(int level) {
    int count = static_cast<int>(options_.qualityLevels.size());
    quality_ = std::clamp(level, 0, std::max(0, count - 1));
}

// --- Scenes -------------------------------------------------------------------------------------

bool Runtime::LoadSceneList(const std::string& listFile, std::vector<std::string>* errors) {
    std::vector<std::string> files;
    if (!ReadSceneList(listFile, &files, errors)) return false;
    auto slash = listFile.find_last_of('/');
    sceneListFolder_ = slash == std::string::npos ? "." : listFile.substr(0, slash);
    options_.scenesFolder = sceneListFolder_;
    sceneList_ = std::move(files);
    return true;
}

void Runtime::SetSceneList(std::vector<std::string> files) { sceneList_ = std::move(files); }

bool Runtime::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(sceneList_.size())) {
        std::string range = sceneList_.empty() ? ""
                                               : " (indices 0 to " + std::to_string(sceneList_.size() - 1) + ")";
        Log::Warning("cannot load scene index " + std::to_string(index) + ": the scene list has " +
                     std::to_string(sceneList_.size()) + " scenes" + range + "; staying in the current scene");
        return false;
    }
    pendingLoad_ = index;
    return true;
}

bool Runtime::LoadSceneNow(int index) {
    SetCurrent();
    if (!LoadScene(index)) return false;
    // Judged by the load itself: a refused reload of the active index must still say false.
    return ApplyPendingLoad();
}

Scene& Runtime::AdoptScene(std::unique_ptr<Scene> scene) {
    SetCurrent();
    UnloadScene();
    scene_ = std::move(scene);
    accumulator_ = 0;
    for (auto& s : systems_) s->SceneLoaded(*scene_);
    return *scene_;
}

bool Runtime::ApplyPendingLoad() {
    if (pendingLoad_ < 0) return false;
    int index = pendingLoad_;
    pendingLoad_ = -1;
    // The list may have been replaced since the request.
    if (index >= static_cast<int>(sceneList_.size())) {
        Log::Warning("cannot load scene index " + std::to_string(index) + ": the scene list now has " +
                     std::to_string(sceneList_.size()) + " scenes; staying in the current scene");
        return false;
    }
    std::vector<std::string> errors;
    std::string path = options_.scenesFolder + "/" + sceneList_[index];
    auto built = LoadSceneFile(path, index, *registry_, options_.scenesFolder, clips_, &errors);
    if (!built) {
        for (auto& e : errors) Log::Warning(e);
        Log::Warning("scene index " + std::to_string(index) + " (" + path +
                     ") was refused; staying in the current scene");
        return false;
    }
    AdoptScene(std::move(built));
    return true;
}

void Runtime::UnloadScene() {
    if (!scene_) return;
    // Routines first: their frames may refer to components.
    routines_.clear();
    // Every component is dead before any OnDestroy runs, as with Destroy(): a hook that starts
    // a routine (on itself or on another component of the ending scene) starts nothing.
    std::vector<Component*> ending;
    for (auto& o : scene_->objects())
        for (auto& c : o->components())
            if (c->alive_) {
                c->alive_ = false;
                ending.push_back(c.get());
            }
    for (Component* c : ending) {
        ++callbackDepth_;
        c->OnDestroy();
        --callbackDepth_;
    }
    routines_.clear();
    for (auto& s : systems_) s->SceneUnloading(*scene_);
    destroyObjects_.clear();
    destroyComponents_.clear();
    scene_.reset();
}

// --- The frame ----------------------------------------------------------------------------------

void Runtime::Step(float frameSeconds) {
    SetCurrent();
    // A clock hiccup (negative, NaN, infinite) counts as no time at all.
    if (!(frameSeconds >= 0) || !std::isfinite(frameSeconds)) frameSeconds = 0;
    ++frame_;
    unscaledDelta_ = frameSeconds;

    ApplyPendingLoad();  // 1
    // The frame's scaled time is fixed here: a time scale set during the frame (a pause in a
    // Start or a physics step) applies from the next frame, so deltaTime always matches time().
    const float frameDelta = frameSeconds * timeScale_;
    deltaTime_ = frameDelta;
    scaledTime_ += frameDelta;

    if (scene_) {
        StartComponents();  // 2

        // 3: physics. Time scale 0 runs no step, including the rest of a frame paused mid-way.
        if (timeScale_ > 0) {
            accumulator_ += frameDelta;
            int steps = 0;
            while (timeScale_ > 0 && accumulator_ + kWaitEpsilon >= options_.fixedStep &&
                   steps < options_.maxStepsPerFrame) {
                accumulator_ -= options_.fixedStep;
                ++steps;
                inPhysics_ = true;
                deltaTime_ = options_.fixedStep;
                for (auto& s : systems_) s->PhysicsStep(options_.fixedStep);
                inPhysics_ = false;
                deltaTime_ = frameDelta;
                if (!scene_) break;
            }
            if (steps == options_.maxStepsPerFrame) accumulator_ = std::min(accumulator_, double(options_.fixedStep));
            if (accumulator_ < 0) accumulator_ = 0;
        }
        deltaTime_ = frameDelta;

        for (auto& s : systems_) s->InputPhase();  // 4

        // 5: Update, over a snapshot so components activated meanwhile wait for their Start.
        // Objects and components join, die or change activity only with a structure bump, so
        // the list stands until then instead of walking every object every frame.
        if (!updateListKnown_ || updateListScene_ != scene_->serial() ||
            updateListVersion_ != scene_->structureVersion()) {
            updateList_.clear();
            for (auto& o : scene_->objects())
                if (o->activeInHierarchy())
                    for (auto& c : o->components())
                        if (!c->updateIsEmpty_) updateList_.push_back(c.get());
            updateListKnown_ = true;
            updateListScene_ = scene_->serial();
            updateListVersion_ = scene_->structureVersion();
        }
        // Most components (colliders, lights, renderers) have no Update; after its first empty
        // call such a component is left out. A destroy requested outside a callback is carried
        // out at once, so the empty calls left out never had one to carry out either.
        for (size_t i = 0; i < updateList_.size(); ++i) {
            Component* c = updateList_[i];
            if (c->started_ && c->enabled && !c->updateIsEmpty_) Invoke(c, [c] { c->Update(); });
        }

        RunRoutines();  // 6
        for (auto& s : systems_) s->LatePhase();  // 7
        for (auto& s : systems_) s->RenderPhase();
    }
    input_.EndFrame();
}

void Runtime::StartComponents() {
    // Nothing can have become startable unless an object was added or (de)activated since the
    // last pass, and every such change bumps the scene's structure version.
    if (startsScanned_ && startScanScene_ == scene_->serial() && startScanVersion_ == scene_->structureVersion())
        return;
    // A Start may activate further objects; they start in this pass too, in scene order.
    for (size_t i = 0; i < scene_->objects().size(); ++i) {
        GameObject* o = scene_->objects()[i].get();
        for (size_t j = 0; j < o->components().size(); ++j) {
            Component* c = o->components()[j].get();
            // Checked per component: an earlier Start may have deactivated this very object, and
            // a component whose Start did not run must not count as started.
            if (c->started_ || !c->alive_ || !o->activeInHierarchy()) continue;
            c->started_ = true;
            Invoke(c, [c] { c->Start(); });
        }
    }
    startsScanned_ = true;
    startScanScene_ = scene_->serial();
    startScanVersion_ = scene_->structureVersion();
}

bool Runtime::RoutineOwnerGone(const Component* owner) const {
    return !owner->isAliveComponent() || !owner->gameObject()->activeInHierarchy();
}

void Runtime::EndRoutinesOfInactiveOwners() {
    // Marked now, freed in the routine phase: the routine calling this may be the one running.
    for (auto& r : routines_)
        if (RoutineOwnerGone(r.owner)) r.ended = true;
}

void Runtime::RunRoutines() {
    // Routines started during this pass have already run their first step; their waits
    // cannot end in this frame, so walking by index over the growing list is safe.
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto& r = routines_[i];
        if (r.ended || r.routine.done() || RoutineOwnerGone(r.owner)) continue;
        auto& p = r.routine.handle().promise();
        if (frame_ < p.resumeFrame || scaledTime_ + kWaitEpsilon < p.resumeTime) continue;
        Routine::Handle h = r.routine.handle();
        Invoke(r.owner, [h]() mutable { h.resume(); });
    }
    std::erase_if(routines_,
                  [this](RunningRoutine& r) { return r.ended || r.routine.done() || RoutineOwnerGone(r.owner); });
}

void Runtime::StartRoutine(Component* owner, Routine r) {
    if (!r.valid() || !owner || RoutineOwnerGone(owner)) return;
    Routine::Handle h = r.handle();
    routines_.push_back({owner, std::move(r), false});
    // The first step runs inside the caller's callback.
    ++callbackDepth_;
    h.resume();
    --callbackDepth_;
    if (callbackDepth_ == 0) FlushDestroys();
}

// --- Callbacks and destruction ------------------------------------------------------------------

void Runtime::RequestDestroy(GameObject* o) {
    if (o && o->isAlive()) destroyObjects_.push_back(o);
    if (callbackDepth_ == 0) FlushDestroys();
}

void Runtime::RequestDestroy(Component* c) {
    if (c && c->isAliveComponent()) destroyComponents_.push_back(c);
    if (callbackDepth_ == 0) FlushDestroys();
}

void Runtime::FlushDestroys() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto objects = std::move(destroyObjects_);
        auto comps = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        // Collect what dies, parents before children, then tell each component once, in that order.
        std::vector<Component*> dying;
        std::set<const Component*> seen;
        auto add = [&](Component* c) {
            if (c->alive_ && seen.insert(c).second) dying.push_back(c);
        };
        std::function<void(GameObject*)> collect = [&](GameObject* o) {
            if (!o->isAlive()) return;
            for (auto& c : o->components()) add(c.get());
            for (GameObject* ch : o->children()) collect(ch);
        };
        for (GameObject* o : objects) collect(o);
        for (Component* c : comps) add(c);
        for (GameObject* o : objects) o->MarkDead();
        for (Component* c : comps) {
            c->alive_ = false;
            if (auto* s = c->gameObject()->scene()) s->Touch();
        }
        for (Component* c : dying) {
            ++callbackDepth_;
            c->OnDestroy();
            --callbackDepth_;
        }
    }
}

// --- Component helpers --------------------------------------------------------------------------

const char* Component::kindName() const { return kind_ ? kind_->name.c_str() : "Component"; }

void Component::StartCoroutine(Routine routine) {
    if (auto* rt = Runtime::current()) rt->StartRoutine(this, std::move(routine));
}

void Component::Destroy(GameObject* object) {
    if (auto* rt = Runtime::current()) rt->RequestDestroy(object);
}

void Component::Destroy(Component* component) {
    if (auto* rt = Runtime::current()) rt->RequestDestroy(component);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Runtime* rt = Runtime::current();
    h.promise().resumeFrame = rt ? rt->frameCount() + 1 : 0;
    h.promise().resumeTime = (rt ? rt->time() : 0) + (seconds > 0 ? seconds : 0);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Runtime* rt = Runtime::current();
    h.promise().resumeFrame = rt ? rt->frameCount() + 1 : 0;
    h.promise().resumeTime = 0;
}

// --- Facades ------------------------------------------------------------------------------------

namespace Time {
float deltaTime() { return gCurrent ? gCurrent->deltaTime() : 0; }
float fixedDeltaTime() { return gCurrent ? gCurrent->fixedDeltaTime() : 0.02f; }
float timeScale() { return gCurrent ? gCurrent->timeScale() : 1; }
void SetTimeScale(float scale) {
    if (gCurrent) gCurrent->SetTimeScale(scale);
}
double time() { return gCurrent ? gCurrent->time() : 0; }
}  // namespace Time

namespace Scenes {
int ActiveIndex() { return gCurrent ? gCurrent->activeSceneIndex() : -1; }
void LoadScene(int index) {
    if (gCurrent) gCurrent->LoadScene(index);
}
int Count() { return gCurrent ? static_cast<int>(gCurrent->sceneList().size()) : 0; }
}  // namespace Scenes

namespace Quality {
int Level() { return gCurrent ? gCurrent->qualityLevel() : 1; }
void SetLevel(int level) {
    if (gCurrent) gCurrent->SetQualityLevel(level);
}
}  // namespace Quality

Prefs& PrefsStore() {
    if (gCurrent) return gCurrent->prefs();
    static Prefs detached;  // in memory: code run without a runtime (tools) must not crash
    return detached;
}

namespace Input {
static InputState gNoInput;
InputState& State() { return gCurrent ? gCurrent->input() : gNoInput; }
bool GetKey(const std::string& name) { return State().GetKey(name); }
bool GetKeyDown(const std::string& name) { return State().GetKeyDown(name); }
bool GetMouseButton(int button) { return State().GetMouseButton(button); }
float GetAxis(const std::string& name) { return State().GetAxis(name); }
Vec2 MousePosition() { return State().mousePosition; }
const std::vector<Pointer>& Touches() { return State().touches; }
}  // namespace Input

}  // namespace hh
