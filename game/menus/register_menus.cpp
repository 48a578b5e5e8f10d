/*
 * Adds the menu component kinds to the given registry under the group "game/menus", each with a
 * prose summary; field and handler names are not given here, and Pause and PcOptions, for example,
 * have a Describe for them.
 */
#include "app/game_kinds.h"
#include "game/menus/menu.h"
#include "game/menus/options.h"
#include "game/menus/pause.h"
#include "game/menus/pc_options.h"
#include "platform/core/registry.h"

namespace house {

void RegisterMenuKinds(hh::Registry& r) {
    r.Add<MENU>("game/menus",
                "The main menu: new game or continue by the stored \"Level\", options and controls panels, the level "
                "select and restart.");
    r.Add<Options>("game/menus",
                   "Music volume, render distance and quality: applied from the stored settings at every scene start "
                   "and stored when changed.");
    r.Add<Pause>("game/menus",
                 "The pause menu: pauses (time scale 0) and resumes, tries the scene again, goes to the main menu, "
                 "finishes, and opens options and the layout editor.");
    // The prefs keys behind this list are set out in pc_options.h; a setting added there needs a
    // mention here too.
    r.Add<PcOptions>("game/menus",
                     "The desktop options: mouse sensitivity, invert Y, field of view, brightness, effects and master "
                     "volume, render scale, full screen, mouse capture and every key, each stored under a key of its "
                     "own; the main menu's Quit.");
}

}  // namespace house
