#include "app/game_kinds.h"
#include "game/puzzles/drawers.h"
#include "game/puzzles/levers.h"
#include "platform/core/registry.h"

namespace house {

void RegisterFurnitureKinds(hh::Registry& r) {
    r.Add<DrawerAnim2>("game/puzzles");
    r.Add<DrawerAnim4>("game/puzzles");
    r.Add<DrawerAnim5>("game/puzzles");
    r.Add<DrawerAnim8>("game/puzzles");
    r.Add<DrawerAnim10>("game/puzzles");
    r.Add<Levers>("game/puzzles");
    r.Add<Levers9>("game/puzzles");
}

}  // namespace house
