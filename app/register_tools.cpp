#include "app/game_kinds.h"
#include "platform/core/registry.h"
#include "tools/screenshot/screenshot.h"

namespace house {

// The developer tools' kinds.
void RegisterScreenshotKinds(hh::Registry& r) {
    r.Add<hh::shot::ScreenShot>("tools/screenshot");
}

}  // namespace house
