// Scene objects: name, tag, activation, parent and children, transform, components.
//
// The scene owns every object and every component; nothing is freed before the scene unloads.
// Destroy() only marks an object dead (after the current callback, see Runtime), so a pointer
// held by a component never dangles: test isAlive() where it matters. Every operation on a dead
// object does nothing.
//
//   GameObject* door = scene.Find("House/BedroomDoor");
//   door->SetActive(false);
//   auto* anim = door->GetComponent<Animation>();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hh {

class Component;
class Scene;

// Whether a component is still alive (not destroyed); defined with Component.
bool IsComponentAlive(const Component* c);

class GameObject {
public:
    GameObject(Scene* scene, std::string name, GameObject* parent);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    // "Parent/Child/Name": how scene files refer to the object.
    std::string path() const;
    // path() == p, without building the string (searches ask it of every object).
    bool HasPath(std::string_view p) const;
    Scene* scene() const { return scene_; }

    // Tag compared exactly (case-sensitive); empty when untagged.
    std::string tag;
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    // True when this object and every ancestor are active and none is dead. Asked for every
    // callback; the answer only changes with the scene's structure (activation and death bump
    // its version), so it is kept until then.
    bool activeInHierarchy() const {
        if (activeKnown_ && sceneStructure_ && activeVersion_ == *sceneStructure_) return activeCached_;
        return FindActiveInHierarchy();
    }
    void SetActive(bool value);
    // False once a destroy has taken effect.
    bool isAlive() const { return alive_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }

    // Transform, local to the parent. Rotation is Euler degrees (see math.h).
    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalEulerAngles(Vec3 e);
    void SetLocalScale(Vec3 s);

    // World-space transform from the parent chain.
    Mat4 localToWorld() const;
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsComponentAlive(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Bumped on every transform write; physics uses it to notice teleports.
    unsigned transformVersion() const { return transformVersion_; }

private:
    friend class Runtime;
    friend class Scene;
    void MarkDead();
    bool FindActiveInHierarchy() const;

    Scene* scene_;
    const unsigned* sceneStructure_;  // the scene's structure version, or nullptr without a scene
    std::string name_;
    GameObject* parent_;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool alive_ = true;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Quat localRotation_ = Quat::Euler({});  // of localEuler_, made when it is set (transforms read it often)
    Vec3 localScale_{1, 1, 1};
    unsigned transformVersion_ = 0;
    mutable unsigned activeVersion_ = 0;
    mutable bool activeKnown_ = false;
    mutable bool activeCached_ = false;
};

}  // namespace hh
