/*
 * Registers one kind, the screenshot tool's class, under the key "tools/screenshot" with its help
 * text, in whichever registry the caller passes.
 */
#include "app/game_kinds.h"
#include "platform/core/registry.h"
#include "tools/screenshot/screenshot.h"

namespace house {

// The developer tools' kinds.
void RegisterScreenshotKinds(hh::Registry& r) {
    r.Add<hh::shot::ScreenShot>("tools/screenshot",
                                "The developer screenshot tool: K captures the main camera to a numbered PPM, RAW, PNG "
                                "or JPEG file, V captures every frame while held.");
}

}  // namespace house
