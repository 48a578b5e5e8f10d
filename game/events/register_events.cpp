#include "app/game_kinds.h"
#include "game/events/events.h"
#include "platform/core/registry.h"

namespace house {

void RegisterEventKinds(hh::Registry& r) {
    r.Add<MessageEvent>("game/events");
    r.Add<LevelTitle>("game/events");
}

}  // namespace house
