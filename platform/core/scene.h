// A scene: the objects of one scene file, in file order, and their components.
//
// Objects and components live until the scene is unloaded; Find() looks objects up by path
// ("HUD/DoorPrompt") and never returns a dead object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace hh {

class Runtime;

class Scene {
public:
    Scene(std::string name, std::string file, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    // Position in the scene list; -1 for a scene built in code.
    int index() const { return index_; }

    // Adds an object under `parent` (nullptr: a root object).
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // The live object with this path, or nullptr.
    GameObject* Find(std::string_view path) const;
    // Every object ever created in this scene, dead ones included, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Every live component of kind T whose object is active, in scene order.
    template <class T>
    std::vector<T*> FindAll() const {
        // Whether a component is a T depends on its type alone: cast once per type, not once
        // per component (a search walks every component of the scene).
        static thread_local std::unordered_map<const std::type_info*, bool> isT;
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                for (auto& c : o->components()) {
                    if (!c->isAliveComponent()) continue;
                    const Component& component = *c;  // no call inside typeid: it evaluates its operand
                    auto [it, fresh] = isT.try_emplace(&typeid(component), false);
                    if (fresh) it->second = dynamic_cast<T*>(c.get()) != nullptr;
                    if (it->second) out.push_back(static_cast<T*>(c.get()));
                }
        return out;
    }
    // Unique over the life of the program, so caches can tell scenes apart.
    std::uint64_t serial() const { return serial_; }
    // Bumped by every transform write of any object of the scene: nothing moved while it stays.
    std::uint64_t transformEpoch() const { return transformEpoch_; }
    void BumpTransforms() { ++transformEpoch_; }
    // Bumped whenever an object or component is added, destroyed or (de)activated.
    unsigned structureVersion() const { return structureVersion_; }
    void Touch() { ++structureVersion_; }

private:
    friend class GameObject;  // keeps the address of structureVersion_ for its activity cache
    std::string name_, file_;
    int index_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    unsigned structureVersion_ = 0;
    std::uint64_t serial_;
    std::uint64_t transformEpoch_ = 0;
};

}  // namespace hh
