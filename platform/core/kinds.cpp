/*
 * Adds the camera and the clip player to the registry it is given, each with its group path and a
 * description text, and keeps no state itself.
 */
#include "platform/core/kinds.h"

#include "platform/core/animation.h"
#include "platform/core/camera.h"

namespace hh {

void RegisterCoreKinds(Registry& r) {
    r.Add<Camera>("platform/core",
                  "A camera; the main one is where the look-at rays start and what the screen and the screenshots show, "
                  "up to its far clip distance.");
    r.Add<Animation>("platform/core",
                     "Plays named clips (\"Scene\", \"Scene-Close\", \"Cube.001|Open\") that move and turn its object "
                     "over time.");
}

}  // namespace hh
