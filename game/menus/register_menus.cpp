#include "app/game_kinds.h"
#include "game/menus/menu.h"
#include "game/menus/options.h"
#include "game/menus/pause.h"
#include "game/menus/pc_options.h"
#include "platform/core/registry.h"

namespace house {

void RegisterMenuKinds(hh::Registry& r) {
    r.Add<MENU>("game/menus");
    r.Add<Options>("game/menus");
    r.Add<Pause>("game/menus");
    r.Add<PcOptions>("game/menus");
}

}  // namespace house
