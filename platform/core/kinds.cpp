#include "platform/core/kinds.h"

#include "platform/core/animation.h"
#include "platform/core/camera.h"

namespace hh {

void RegisterCoreKinds(Registry& r) {
    r.Add<Camera>("platform/core");
    r.Add<Animation>("platform/core");
}

}  // namespace hh
