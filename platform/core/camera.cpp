#include "platform/core/camera.h"

#include "platform/core/runtime.h"

namespace hh {

Camera* Camera::main() {
    Runtime* rt = Runtime::current();
    if (!rt || !rt->scene()) return nullptr;
    for (Camera* c : rt->scene()->FindAll<Camera>())
        if (c->isMain && c->enabled) return c;
    return nullptr;
}

void Camera::Describe(KindBuilder<Camera>& k) {
    k.field("isMain", &Camera::isMain)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
}

}  // namespace hh
