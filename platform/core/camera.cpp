#include "platform/core/camera.h"

#include "platform/core/runtime.h"

namespace hh {

Camera* Camera::main() {
    Runtime* rt = Runtime::current();
    if (!rt || !rt->scene()) return nullptr;
    // Every look-at ray asks for the main camera; look it up again only when the scene's
    // objects changed (activation, destruction), or when the cached one stopped qualifying.
    struct Cache {
        std::uint64_t scene = 0;
        unsigned version = 0;
        Camera* camera = nullptr;
    };
    static thread_local Cache cache;
    const Scene* scene = rt->scene();
    if (cache.scene == scene->serial() && cache.version == scene->structureVersion() &&
        (!cache.camera || (cache.camera->isMain && cache.camera->enabled)))
        return cache.camera;
    cache = {scene->serial(), scene->structureVersion(), nullptr};
    for (Camera* c : rt->scene()->FindAll<Camera>())
        if (c->isMain && c->enabled) {
            cache.camera = c;
            break;
        }
    return cache.camera;
}

void Camera::Describe(KindBuilder<Camera>& k) {
    k.field("isMain", &Camera::isMain)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
}

}  // namespace hh
