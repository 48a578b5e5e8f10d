/*
 * Adds the drawer cabinets and the lever banks to the registry it is given, each under the group
 * "game/puzzles" with a text saying what the component does.
 */
#include "app/game_kinds.h"
#include "game/puzzles/drawers.h"
#include "game/puzzles/levers.h"
#include "platform/core/registry.h"

namespace house {

void RegisterFurnitureKinds(hh::Registry& r) {
    r.Add<DrawerAnim2>("game/puzzles",
                       "A two-drawer cabinet: each drawer's prompt shows while the player looks at it, and a press "
                       "opens or closes that drawer.");
    r.Add<DrawerAnim4>("game/puzzles",
                       "A four-drawer cabinet holding the basement key or the strange key, as the scene binds the key's "
                       "prompt.");
    r.Add<DrawerAnim5>("game/puzzles",
                       "A five-drawer cabinet holding a key: the bedroom key on the first floor, the basement key in "
                       "the cellar, no flag elsewhere.");
    r.Add<DrawerAnim8>("game/puzzles", "An eight-drawer cabinet holding the office key.");
    r.Add<DrawerAnim10>("game/puzzles", "A ten-drawer cabinet; its drawers open and close one press at a time.");
    // The text names only the wardrobe, but solving this bank also switches its Door object off,
    // and until then the bank keeps that object on while the player is inside.
    r.Add<Levers>("game/puzzles",
                  "A bank of five levers: when they stand in its pattern with the player inside, the wardrobe opens.");
    // Here the door is an animation that plays once on solving, and the teleport object is the one
    // bound to ControllerTeleport.
    r.Add<Levers9>("game/puzzles",
                   "A bank of nine levers: when they stand in its pattern with the player inside, the door closes and "
                   "the teleport object appears.");
}

}  // namespace house
