/*
 * Keeps a tree of scene objects and answers for their paths, activity, world transforms and life.
 * World transforms are not stored but worked out by recursing through parent_, while the activity
 * answer is cached against the scene's structure version. That is why SetActive(), Attach() and
 * MarkDead() call Touch() on the scene, and why the local setters bump the transform version and
 * notify it. SetPosition() and SetRotation() turn world values into local ones and pass them to
 * those setters.
 */
#include "platform/core/object.h"

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace hh {

bool IsComponentAlive(const Component* c) { return c && c->isAliveComponent(); }

GameObject::GameObject(Scene* scene, std::string name, GameObject* parent)
    : scene_(scene), sceneStructure_(scene ? &scene->structureVersion_ : nullptr), name_(std::move(name)), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool GameObject::HasPath(std::string_view p) const {
    // Match the names from the last one up, each after its '/'.
    for (const GameObject* o = this; o; o = o->parent_) {
        const std::string& n = o->name_;
        if (p.size() < n.size() || p.substr(p.size() - n.size()) != n) return false;
        p.remove_suffix(n.size());
        if (o->parent_) {
            if (p.empty() || p.back() != '/') return false;
            p.remove_suffix(1);
        }
    }
    // Leftover text means a longer path: for Door under House, "BigHouse/Door" is stripped down to
    // "Big" and fails here.
    return p.empty();
}

bool GameObject::FindActiveInHierarchy() const {
    bool active = true;
    for (const GameObject* o = this; o && active; o = o->parent_)
        if (!o->alive_ || !o->activeSelf_) active = false;
    // Without a scene there is no version to compare with, so nothing is cached and the chain is
    // walked again next time.
    if (scene_) {
        activeVersion_ = scene_->structureVersion();
        activeKnown_ = true;
        activeCached_ = active;
    }
    return active;
}

void GameObject::SetActive(bool value) {
    if (!alive_ || activeSelf_ == value) return;
    activeSelf_ = value;
    // Comes before the routines are ended, so that cached activity answers are already stale when
    // owners are checked.
    if (scene_) scene_->Touch();
    // Routines end with their owner's activity and do not come back when it returns.
    if (!value)
        if (Runtime* rt = Runtime::current()) rt->EndRoutinesOfInactiveOwners();
}

void GameObject::SetLocalPosition(Vec3 p) {
    if (!alive_) return;
    localPosition_ = p;
    ++transformVersion_;
    if (scene_) scene_->BumpTransforms();
}
void GameObject::SetLocalEulerAngles(Vec3 e) {
    if (!alive_) return;
    localEuler_ = e;
    localRotation_ = Quat::Euler(e);
    ++transformVersion_;
    if (scene_) scene_->BumpTransforms();
}
void GameObject::SetLocalScale(Vec3 s) {
    if (!alive_) return;
    localScale_ = s;
    ++transformVersion_;
    if (scene_) scene_->BumpTransforms();
}

Mat4 GameObject::localToWorld() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->localToWorld().TransformPoint(localPosition_) : localPosition_;
}

Quat GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void GameObject::SetPosition(Vec3 world) {
    if (!alive_) return;
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    // Undo the parent's translation, rotation and scale (no shear in our hierarchies).
    Vec3 d = parent_->rotation().Conjugate() * (world - parent_->position());
    Vec3 s = parent_->lossyScale();
    // With an unrotated parent at x 10 and scale 2, world x 14 gives d.x 4 and local x 2. An axis
    // with zero scale gets 0 instead of a division by zero.
    SetLocalPosition({s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0});
}

void GameObject::SetRotation(Quat world) {
    if (!alive_) return;
    Quat local = parent_ ? parent_->rotation().Conjugate() * world : world;
    // Going through the Euler setter keeps localEuler_ and localRotation_ in step.
    SetLocalEulerAngles(local.ToEuler());
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    // Registry::Create() has already set the kind. A component from AddComponent() is looked up
    // here by its dynamic type, and its kind stays null if that type is not registered.
    if (!c->kind_) {
        const Component& component = *c;
        c->kind_ = Registry::Global().Find(std::type_index(typeid(component)));
    }
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (scene_) scene_->Touch();
    return raw;
}

void GameObject::MarkDead() {
    if (!alive_) return;
    alive_ = false;
    // Components are flagged but stay in the list, so pointers to them remain valid.
    for (auto& c : components_) c->alive_ = false;
    for (GameObject* child : children_) child->MarkDead();
    if (scene_) scene_->Touch();
}

}  // namespace hh
