// Every kind of the game, registered by family, and the game's hooks into the driver.
#pragma once

#include <string>

namespace hh {
class Registry;
class Driver;
}  // namespace hh

namespace house {

// One function per family; each lives with its family's sources.
void RegisterGameCoreKinds(hh::Registry& r);    // game/core: flags, pickups, doors, the axe
void RegisterFurnitureKinds(hh::Registry& r);   // game/puzzles: drawer cabinets, lever banks
void RegisterRoomPuzzleKinds(hh::Registry& r);  // game/puzzles: crates, vent, fuses, lamps, bath...
void RegisterThreatKinds(hh::Registry& r);      // game/threats
void RegisterPlayerKinds(hh::Registry& r);      // game/player
void RegisterMenuKinds(hh::Registry& r);        // game/menus
void RegisterAdKinds(hh::Registry& r);          // game/ads
void RegisterScreenshotKinds(hh::Registry& r);  // tools/screenshot
void RegisterEventKinds(hh::Registry& r);       // game/events: what the messages announce, level titles

// Every platform and game kind.
void RegisterAllKinds(hh::Registry& r);
// Lets the driver's `expect flag` read the progress flags, and adds the game's services.
void AttachGame(hh::Driver& d);

}  // namespace house
