/*
 * Enters the core gameplay kinds in the registry it is handed, one Add call per component class,
 * each with the group "game/core" and a text describing it. No gameplay runs here. What links
 * these kinds at play time is the set of progress flags on Mecanics: pickups raise them, and locks
 * or later pickups wait for them. The texts restate behaviour that lives in the classes, so
 * changing a flag, a distance or a delay there means editing the matching text here by hand.
 */
#include "app/game_kinds.h"
#include "game/core/axe.h"
#include "game/core/locks.h"
#include "game/core/mecanics.h"
#include "game/core/pickups.h"

namespace house {

void RegisterGameCoreKinds(hh::Registry& r) {
    r.Add<Mecanics>("game/core",
                    "The flag holder every gameplay scene carries: when the scene starts it raises the stored \"Level\" "
                    "and resets the progress flags.");
    // Pickups
    r.Add<AtticStick>("game/core",
                      "The attic pole pickup: taken only once the pole is ready (AtticStickReady); otherwise the hint "
                      "flashes.");
    r.Add<BoltCutter>("game/core", "The bolt cutter pickup: raises Bolt, which the chain needs.");
    r.Add<Screwdriver>("game/core",
                       "The screwdriver pickup, seen from up to 4 units away: raises Screwdriver, which the vent needs.");
    r.Add<Ducttape>("game/core", "The duct tape pickup: raises Ducttape, which the burst pipe needs.");
    r.Add<TakeBody>("game/core",
                    "The body pickup: raises Body, which the painting waits for; the item and prompt are cleaned up "
                    "when the player leaves.");
    // Because it raises Body as well, this pickup satisfies TakePaint just as TakeBody does.
    r.Add<TakeFetus>("game/core", "The fetus pickup: raises Fetus and Body and opens a door as it is taken.");
    r.Add<TakeKey>("game/core", "The office key pickup (OnButtonPressBedroom): raises KeyOffice.");
    // The exception for the gallery comes from kScenes.bodyHeld, scene index 8, where Body is held
    // without any pickup.
    r.Add<TakePaint>("game/core",
                     "The painting pickup: taken only while Body is held (from the start in the gallery); otherwise the "
                     "hint flashes.");
    // One kind serves two items: the handler the scene binds, OnButtonPress or
    // OnButtonPressHammer, decides which flag goes up.
    r.Add<TakePump>("game/core",
                    "The pump or the hammer pickup, as the scene binds its prompt: raises Pump or Hammer.");
    r.Add<TakeShovel>("game/core", "The shovel pickup: raises Shovel, which the grave needs.");
    // The same arrangement as TakePump, with OnButtonPressRoom for Wheel2. At scene index 5
    // (kScenes.wheelHeld) Wheel1 is held from the start.
    r.Add<WheelPick>("game/core", "Either wheel pickup, as the scene binds its prompt: raises Wheel1 or Wheel2.");
    // Doors and locks
    r.Add<Door>("game/core",
                "A free door: opens at the first press, and keeps its prompt while the player looks into empty space "
                "inside its volume.");
    r.Add<Book>("game/core",
                "A book that opens like a free door, keeping its prompt while the player looks into empty space inside "
                "its volume.");
    r.Add<Microwave>("game/core",
                     "A microwave that opens like a free door, keeping its prompt while the player looks into empty "
                     "space inside its volume.");
    r.Add<DoorLock>("game/core",
                    "A door that never opens: every press rattles it, flashes the hint and plays its source's own clip.");
    // KeyBasement has no pickup kind in this list: it comes from DrawerAnim5, and only at scene
    // index 3 (kScenes.basementKey).
    r.Add<LockBasement>("game/core",
                        "The basement lock: opens with KeyBasement and uses the key up; without it plays "
                        "\"Scene-Locked\", the hint and the locked sound.");
    // KeyBedroom comes from the same DrawerAnim5, at scene index 1 (kScenes.bedroomKey).
    r.Add<LockBedroom>("game/core",
                       "The bedroom lock: opens with KeyBedroom and uses the key up; without it plays \"Scene-Locked\", "
                       "the hint and the locked sound.");
    r.Add<StrangeDoorLocked>("game/core",
                             "The strange door's lock: opens with StrangeKey and uses the key up; without it plays "
                             "\"Scene-Locked\", the hint and the locked sound.");
    // The first floor is kScenes.officeMessage, scene index 1; KeyOffice is raised by TakeKey.
    r.Add<LockOffice>("game/core",
                      "The office lock: opens with KeyOffice and uses the key up; on the first floor its message shows "
                      "a second later.");
    // Level exit
    r.Add<TakeAxe>("game/core",
                   "The axe that ends a level: shows the fade overlay, starts it 2 seconds later and loads the next "
                   "scene 4 seconds after the press.");
}

}  // namespace house
