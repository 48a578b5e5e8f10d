/*
 * Enters the six encounter components into the registry it is given, each under the same group
 * string and with a sentence on what its zone does.
 */
#include "app/game_kinds.h"
#include "game/threats/ghost.h"
#include "game/threats/monsters.h"
#include "platform/core/registry.h"

namespace house {

void RegisterThreatKinds(hh::Registry& r) {
    // The 3 seconds in the MonsterFollow and MonsterRun texts repeat kWarningSeconds and
    // kCatchSeconds from monsters.cpp as plain words, so changing either constant means editing
    // the text here as well.
    r.Add<Ghost>("game/threats",
                 "The ghost's zone: the player entering it sends the ghost gliding to its target, where it vanishes; "
                 "its trigger object goes 3 seconds later.");
    r.Add<MonsterFollow>("game/threats",
                         "A zone that, when entered, shows a warning and 3 seconds later shows the monster and a screen "
                         "object.");
    r.Add<MonsterRun>("game/threats",
                      "The chase: the monster walks at the player's target; a player who stays in the zone for 3 "
                      "seconds in a row is caught and the game freezes.");
    r.Add<MonsterDestroy>("game/threats", "A zone that, when entered, removes the monster and hides a screen object.");
    r.Add<StartAnim>("game/threats",
                     "A zone that holds the player: while anything is inside, control is off and the player is pulled "
                     "to a point; leaving plays the closing clip.");
    r.Add<Final>("game/threats", "The last zone: the player entering it shows the Skip screen.");
}

}  // namespace house
