/*
 * Keeps a scene's objects in creation order, with a serial and version that tell the runtime's
 * cached lists when to rebuild.
 */
#include "platform/core/scene.h"

#include <atomic>

namespace hh {

Scene::Scene(std::string name, std::string file, int index)
    : name_(std::move(name)), file_(std::move(file)), index_(index) {
    // Counts from 1, so no scene matches the 0 the runtime's caches start with.
    static std::atomic<std::uint64_t> next{1};
    serial_ = next++;
}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name, parent));
    Touch();
    return objects_.back().get();
}

GameObject* Scene::Find(std::string_view path) const {
    // Among live objects sharing a path, the earliest created wins.
    for (auto& o : objects_)
        if (o->isAlive() && o->HasPath(path)) return o.get();
    return nullptr;
}

}  // namespace hh
