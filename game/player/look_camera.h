// The desktop inspection camera: mouse look while the right button is held, and the U key's
// overview point (only while the runtime's developer aids are on). Sits on the camera object it turns.
//
// Yaw is read back from the object every frame, so turns made by anything else carry over; pitch
// comes only from the accumulated `rotY`, which never leaves ±89.5 degrees.
#pragma once

#include "platform/core/registry.h"

namespace house {

class LookCamera : public hh::Component {
public:
    HH_KIND(LookCamera)

    float speedNormal = 10;       // units per second; kept for scene data, nothing reads it
    float speedFast = 50;         // units per second; kept for scene data, nothing reads it
    float mouseSensitivityX = 5;  // degrees of yaw per unit of "Mouse X"
    float mouseSensitivityY = 5;  // degrees of pitch per unit of "Mouse Y"

    void Start() override;
    void Update() override;

    static void Describe(hh::KindBuilder<LookCamera>& k);

private:
    float rotY = 0;  // accumulated pitch, degrees, positive looking up
};

}  // namespace house
