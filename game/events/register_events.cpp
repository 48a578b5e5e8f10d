/*
 * Enters the two event kinds, MessageEvent and LevelTitle, in the registry under "game/events";
 * both work through an animator's triggers, one listening and the other firing.
 */
#include "app/game_kinds.h"
#include "game/events/events.h"
#include "platform/core/registry.h"

namespace house {

void RegisterEventKinds(hh::Registry& r) {
    r.Add<MessageEvent>("game/events",
                        "Listens to a hint animator: the first time its trigger fires, a group of lamps goes dark and "
                        "a sound plays.");
    r.Add<LevelTitle>("game/events", "Fires its animator's trigger once when the level starts, showing the level's title card; the card stays hidden while the game is paused.");
}

}  // namespace house
