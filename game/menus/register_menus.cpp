#include "app/game_kinds.h"
#include "game/menus/menu.h"
#include "game/menus/options.h"
#include "game/menus/pause.h"
#include "platform/core/registry.h"

namespace house {

void RegisterMenuKinds(hh::Registry& r) {
    r.Add<MENU>("game/menus");
    r.Add<Options>("game/menus");
    r.Add<Pause>("game/menus");
}

}  // namespace house
