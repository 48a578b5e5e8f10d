#include "app/game_kinds.h"
#include "game/threats/ghost.h"
#include "game/threats/monsters.h"
#include "platform/core/registry.h"

namespace house {

void RegisterThreatKinds(hh::Registry& r) {
    r.Add<Ghost>("game/threats");
    r.Add<MonsterFollow>("game/threats");
    r.Add<MonsterRun>("game/threats");
    r.Add<MonsterDestroy>("game/threats");
    r.Add<StartAnim>("game/threats");
    r.Add<Final>("game/threats");
}

}  // namespace house
