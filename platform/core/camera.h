// Cameras: position and forward axis from the object's world transform, far clip, field of view.
//
// The main camera (isMain) is the one look-at rays start from and the window shows.
#pragma once

#include "platform/core/registry.h"

namespace hh {

class Camera : public Component {
public:
    HH_KIND(Camera)
    bool isMain = false;   // the main camera of the scene
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;  // world units
    float farClip = 25;      // world units; the render distance
    Vec3 background{0.02f, 0.02f, 0.03f};  // clear and fog colour, 0..1

    Vec3 position() const { return gameObject()->position(); }
    Vec3 forward() const { return gameObject()->forward(); }

    // The first live, active main camera of the running scene; nullptr when there is none.
    static Camera* main();

    static void Describe(KindBuilder<Camera>& k);
};

}  // namespace hh
