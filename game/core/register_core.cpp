#include "app/game_kinds.h"
#include "game/core/axe.h"
#include "game/core/locks.h"
#include "game/core/mecanics.h"
#include "game/core/pickups.h"

namespace house {

void RegisterGameCoreKinds(hh::Registry& r) {
    r.Add<Mecanics>("game/core");
    // Pickups
    r.Add<AtticStick>("game/core");
    r.Add<BoltCutter>("game/core");
    r.Add<Screwdriver>("game/core");
    r.Add<Ducttape>("game/core");
    r.Add<TakeBody>("game/core");
    r.Add<TakeFetus>("game/core");
    r.Add<TakeKey>("game/core");
    r.Add<TakePaint>("game/core");
    r.Add<TakePump>("game/core");
    r.Add<TakeShovel>("game/core");
    r.Add<WheelPick>("game/core");
    // Doors and locks
    r.Add<Door>("game/core");
    r.Add<Book>("game/core");
    r.Add<Microwave>("game/core");
    r.Add<DoorLock>("game/core");
    r.Add<LockBasement>("game/core");
    r.Add<LockBedroom>("game/core");
    r.Add<StrangeDoorLocked>("game/core");
    r.Add<LockOffice>("game/core");
    // Level exit
    r.Add<TakeAxe>("game/core");
}

}  // namespace house
