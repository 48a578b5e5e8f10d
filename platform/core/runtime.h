// The runtime: the loop that loads scenes and calls components.
//
// Runtime::Step(frameSeconds) runs one frame, in this order:
//   1. a scene load requested earlier takes effect (the old scene ends, the new one is built);
//   2. Start for every component not yet started whose object is active (scene order);
//   3. physics: scaled time accumulates and each whole fixed step runs the systems' physics
//      step (moves, trigger enter/stay/exit); Time::deltaTime() is the fixed step in there;
//      none runs while the time scale is 0; at most maxStepsPerFrame steps per frame;
//   4. input and HUD: pointer and key events reach buttons, sliders and touch controls;
//   5. Update for every enabled, started component whose object is active;
//   6. routines resume whose wait is over;
//   7. late systems (animation sampling), then rendering when a renderer is attached.
// After every single callback, destroys requested inside it take effect.
//
// Systems (physics, HUD, animation, audio, rendering) plug in as RuntimeSystem objects. Game code
// reaches the running runtime through the facades Time::, Scenes::, Input:: and Prefs().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace hh {

class Prefs;
class Registry;

// A service that takes part in the frame.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    virtual void SceneLoaded(Scene& scene) { (void)scene; }
    virtual void SceneUnloading(Scene& scene) { (void)scene; }
    // Phase 3, once per fixed step, `dt` the fixed step.
    virtual void PhysicsStep(float dt) { (void)dt; }
    // Phase 4.
    virtual void InputPhase() {}
    // Phase 7, before rendering: sampling animations and the like.
    virtual void LatePhase() {}
    virtual void RenderPhase() {}
};

struct RuntimeOptions {
    float fixedStep = 0.02f;
    int maxStepsPerFrame = 8;
    std::string scenesFolder = "scenes";
    std::vector<std::string> qualityLevels = {"Low", "High"};
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {}, Registry* registry = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime whose frame is running (the most recently created one outside a frame).
    static Runtime* current();

    // --- Scenes -------------------------------------------------------------------------------
    // Reads the scene list file (scenes.json); false and error lines when it is bad.
    bool LoadSceneList(const std::string& listFile, std::vector<std::string>* errors);
    void SetSceneList(std::vector<std::string> files);
    const std::vector<std::string>& sceneList() const { return sceneList_; }
    // Requests a load that takes effect at the start of the next frame. An index outside the
    // list is refused with an error line and the current scene stays.
    bool LoadScene(int index);
    // Makes a scene built in code the active one at once (tests), with the given index.
    Scene& AdoptScene(std::unique_ptr<Scene> scene);
    // Loads and starts scene `index` now, without stepping a frame; false on a bad scene file.
    bool LoadSceneNow(int index);
    Scene* scene() const { return scene_.get(); }
    int activeSceneIndex() const { return scene_ ? scene_->index() : -1; }
    bool loadPending() const { return pendingLoad_ >= 0; }

    // --- The frame ----------------------------------------------------------------------------
    void Step(float frameSeconds);
    std::uint64_t frameCount() const { return frame_; }

    // --- Time ---------------------------------------------------------------------------------
    float timeScale() const { return timeScale_; }
    // Negative scales count as 0; NaN and infinity are ignored.
    void SetTimeScale(float s) {
        if (s < 0) s = 0;
        if (s == s && s <= 3.0e38f) timeScale_ = s;
    }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return options_.fixedStep; }
    double time() const { return scaledTime_; }
    bool inPhysicsStep() const { return inPhysics_; }

    // --- Developer aids -----------------------------------------------------------------------
    // Aids a developer wants and a player could trip over (the inspection camera's jump to its
    // overview spot). On by default: headless runs are a developer's; the window turns them off
    // for players unless asked.
    bool developerAids() const { return developerAids_; }
    void SetDeveloperAids(bool on) { developerAids_ = on; }

    // --- Services -----------------------------------------------------------------------------
    InputState& input() { return input_; }
    Prefs& prefs();
    void SetPrefs(Prefs* prefs) { prefs_ = prefs; }
    Registry& registry() { return *registry_; }
    ClipCache& clips() { return clips_; }
    const RuntimeOptions& options() const { return options_; }
    int qualityLevel() const { return quality_; }
    void SetQualityLevel(int level);

    // --- Leaving ------------------------------------------------------------------------------
    // Whether the game may end itself: a desktop window says yes; a phone or a browser page
    // (and headless runs) keep the game open, so a Quit button has nothing to do there.
    bool canQuit() const { return canQuit_; }
    void SetCanQuit(bool can) { canQuit_ = can; }
    // Asks whoever runs the frames to close the game after this frame (only when canQuit).
    void RequestQuit() {
        if (canQuit_) quitRequested_ = true;
    }
    bool quitRequested() const { return quitRequested_; }

    template <class T>
    T* AddSystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        systems_.push_back(std::move(s));
        if (scene_) raw->SceneLoaded(*scene_);
        return raw;
    }
    template <class T>
    T* system() const {
        // Components ask on every frame (for the sound device, the physics): each kind's answer
        // is kept until the list of systems changes (they are only ever added, or all go).
        const std::type_index kind(typeid(T));
        if (systemAnswersFor_ != systems_.size()) {
            systemAnswers_.clear();
            systemAnswersFor_ = systems_.size();
        }
        for (const auto& [k, answer] : systemAnswers_)
            if (k == kind) return static_cast<T*>(answer);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemAnswers_.emplace_back(kind, static_cast<void*>(found));
        return found;
    }

    // --- Callbacks ----------------------------------------------------------------------------
    // Runs fn as one callback of `c` when c is alive and its object active; destroys requested
    // inside take effect after it.
    template <class Fn>
    void Invoke(Component* c, Fn&& fn) {
        if (!c || !c->isAliveComponent() || !c->gameObject()->activeInHierarchy()) return;
        InvokeRaw(std::forward<Fn>(fn));
    }
    // Runs fn as one callback with no owner check (button clicks bound to any handler...).
    template <class Fn>
    void InvokeRaw(Fn&& fn) {
        ++callbackDepth_;
        fn();
        --callbackDepth_;
        if (callbackDepth_ == 0 && (!destroyObjects_.empty() || !destroyComponents_.empty())) FlushDestroys();
    }
    void RequestDestroy(GameObject* o);
    void RequestDestroy(Component* c);
    void StartRoutine(Component* owner, Routine r);
    // Ends the routines whose owner is no longer active (called when an object is deactivated).
    void EndRoutinesOfInactiveOwners();
    size_t routineCount() const { return routines_.size(); }

private:
    struct RunningRoutine {
        Component* owner;
        Routine routine;
        bool ended;  // its owner went inactive: never resumed again, freed in the routine phase
    };
    // True when a requested scene was built and adopted.
    bool ApplyPendingLoad();
    void UnloadScene();
    void StartComponents();
    void RunRoutines();
    void FlushDestroys();
    bool RoutineOwnerGone(const Component* owner) const;
    void SetCurrent();

    RuntimeOptions options_;
    Registry* registry_;
    std::vector<std::string> sceneList_;
    std::string sceneListFolder_;
    std::unique_ptr<Scene> scene_;
    int pendingLoad_ = -1;
    std::vector<std::unique_ptr<RuntimeSystem>> systems_;
    mutable std::vector<std::pair<std::type_index, void*>> systemAnswers_;  // see system()
    mutable size_t systemAnswersFor_ = 0;                                   // systems_.size() they hold for
    std::vector<RunningRoutine> routines_;
    std::vector<Component*> updateList_;  // the Update calls, kept while the structure stands
    bool updateListKnown_ = false;
    std::uint64_t updateListScene_ = 0;
    unsigned updateListVersion_ = 0;
    bool startsScanned_ = false;          // StartComponents saw this scene at this version
    std::uint64_t startScanScene_ = 0;
    unsigned startScanVersion_ = 0;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    int callbackDepth_ = 0;
    InputState input_;
    ClipCache clips_;
    Prefs* prefs_ = nullptr;
    std::unique_ptr<Prefs> ownPrefs_;
    float timeScale_ = 1;
    float deltaTime_ = 0, unscaledDelta_ = 0;
    double scaledTime_ = 0;
    double accumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool inPhysics_ = false;
    bool developerAids_ = true;
    int quality_ = 1;
    bool canQuit_ = false;
    bool quitRequested_ = false;
};

// Facades over the running runtime.
namespace Time {
float deltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
double time();
}  // namespace Time

namespace Scenes {
int ActiveIndex();
// Requests the load of scene `index` for the next frame (refused when out of range).
void LoadScene(int index);
int Count();
}  // namespace Scenes

namespace Quality {
int Level();
void SetLevel(int level);
}  // namespace Quality

// The running runtime's prefs store.
Prefs& PrefsStore();

}  // namespace hh
