/*
 * Adds the four advert kinds to the registry passed in, all under the group "game/ads", each with
 * a description of what the player meets; a new kind of this group needs its own Add call here.
 */
#include "app/game_kinds.h"
#include "game/ads/doors.h"
#include "game/ads/painting.h"
#include "platform/core/registry.h"

namespace house {

void RegisterAdKinds(hh::Registry& r) {
    r.Add<TeleportDoor>("game/ads",
                        "A door that asks for a rewarded advert as the player passes and moves on to the next scene, "
                        "advert or not.");
    r.Add<TeleportDoorSunflower>("game/ads",
                                 "The sunflower door and the desert entrance: like a teleport door, but only with the "
                                 "first wheel or the burial done.");
    r.Add<StrangeDoor>("game/ads",
                       "The strange door: with the strange key it opens, and where it teleports it asks for an advert "
                       "and moves on to the next scene.");
    // The 3 seconds in this text is the sum of the two waits in Painting::Counter, so change them
    // together.
    r.Add<Painting>("game/ads",
                    "The place the painting hangs: with the painting it hangs it, runs the fade, asks for an advert and "
                    "moves on 3 seconds after the press.");
}

}  // namespace house
