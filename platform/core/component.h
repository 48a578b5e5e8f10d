// The base of every component kind, platform and game alike.
//
// A kind overrides the hooks it needs and declares nothing virtual of its own. Its fields,
// private state and handlers are made known to scene files, scripts and tools by a static
// Describe() function (see registry.h):
//
//   class LockBedroom : public hh::Component {
//   public:
//       HH_KIND(LockBedroom)
//       hh::Animation* Usa = nullptr;
//       ...
//       void OnTriggerStay(hh::Collider& other) override;
//       void OnButtonPress();
//       static void Describe(hh::KindBuilder<LockBedroom>& k);
//   };
//
// The runtime calls the hooks only while the component is alive, enabled where that matters,
// and its object active in the hierarchy. Destroy() takes effect after the current callback.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace hh {

class Collider;
struct KindInfo;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    const KindInfo* kind() const { return kind_; }
    // The kind's name as scene files write it ("LockBedroom").
    const char* kindName() const;

    // A disabled component gets no Update; what else `enabled` means is up to the kind.
    bool enabled = true;
    bool isAliveComponent() const { return alive_ && gameObject_ && gameObject_->isAlive(); }
    bool started() const { return started_; }

    // Scene start: once, before the first Update, in the first frame its object is active.
    virtual void Start() {}
    // Every frame while enabled and active. (An override does not call this one: reaching it
    // tells the runtime the kind has no Update, and it stops calling it.)
    virtual void Update() { updateIsEmpty_ = true; }
    // Physics-step reactions of a trigger volume on this object.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    // The leave reaction receives no collider...
    virtual void OnTriggerExit() {}
    // ...except where a kind must know who left; called right after OnTriggerExit().
    virtual void OnTriggerExitBy(Collider& other) { (void)other; }
    // When the component or its object is destroyed, or its scene unloads.
    virtual void OnDestroy() {}

    // Runs the routine's first step at once; the runtime resumes it later.
    void StartCoroutine(Routine routine);

    // Deferred to the end of the current callback; a dead target is ignored.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;
    friend class SceneBuilder;
    friend class Registry;
    GameObject* gameObject_ = nullptr;
    const KindInfo* kind_ = nullptr;
    bool alive_ = true;
    bool started_ = false;
    bool updateIsEmpty_ = false;  // its Update is the empty one above
};

}  // namespace hh
