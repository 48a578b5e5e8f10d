#include "app/game_kinds.h"
#include "game/ads/doors.h"
#include "game/ads/painting.h"
#include "platform/core/registry.h"

namespace house {

void RegisterAdKinds(hh::Registry& r) {
    r.Add<TeleportDoor>("game/ads");
    r.Add<TeleportDoorSunflower>("game/ads");
    r.Add<StrangeDoor>("game/ads");
    r.Add<Painting>("game/ads");
}

}  // namespace house
