#include "app/game_kinds.h"
#include "platform/core/registry.h"

namespace house {

// The developer tools' kinds.
void RegisterScreenshotKinds(hh::Registry& r) {
    (void)r;
}

}  // namespace house
