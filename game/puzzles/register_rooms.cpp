/*
 * Adds the room puzzles to the registry it is given, one call per component type, each with the
 * group "game/puzzles" and a description. The entries are separate components, yet some depend on
 * each other through flags in Mecanics, so a scene may need several of them for one puzzle to
 * work.
 */
#include "app/game_kinds.h"
#include "game/puzzles/bath.h"
#include "game/puzzles/crates.h"
#include "game/puzzles/fuses.h"
#include "game/puzzles/stairs.h"
#include "platform/core/registry.h"

namespace house {

void RegisterRoomPuzzleKinds(hh::Registry& r) {
    r.Add<Crates>("game/puzzles",
                  "The crate pile in front of the vent: each press moves the next crate, and the fifth makes the vent "
                  "workable.");
    r.Add<Vent>("game/puzzles",
                "The vent cover: with the screwdriver, each press takes out one of its four screws in a second; the "
                "last removes the cover.");
    r.Add<Fuses>("game/puzzles",
                 "The fuse pickup (OnButtonPressUp) and the fuse box (OnButtonPressDown), which with the fuse rolls up "
                 "the shutter and readies the door.");
    r.Add<FuseAlert>("game/puzzles",
                     "A zone that any collider sets off once: it shows its message and, on the first floor, readies the "
                     "attic pole.");
    r.Add<Lamps>("game/puzzles",
                 "A lamp pickup: up to five are counted on the label, the first shows the lamps' icon.");
    r.Add<PutLamp>("game/puzzles",
                   "The spot where five lamps are placed: with all five it lights them and opens the door; with fewer "
                   "it only hints.");
    r.Add<Bath>("game/puzzles", "The bath: the pump drains it and frees the basement key lying in it.");
    r.Add<Bury>("game/puzzles",
                "The grave: with the shovel, the first press digs and the second fills it, raising Buried; its prompt "
                "shows at any distance.");
    r.Add<Cracked>("game/puzzles", "The cracked wall: the hammer breaks it.");
    r.Add<Chain>("game/puzzles",
                 "The chained door and the painting it holds: the bolt cutter cuts the chain; the painting is taken "
                 "from it.");
    // The press that hooks the pole in does not move the stairs; lowering and raising alternate
    // only from the press after it.
    r.Add<Stairs>("game/puzzles",
                  "The attic hatch: with the pole, the first press hooks it in, the next lowers the stairs, the one "
                  "after raises them.");
    // This zone only sets Mecanics::Stairs. StairRetract, a separate component, reads that flag
    // and clears it, so the stairs are pulled up only where both zones are in use.
    r.Add<StairsSet>("game/puzzles", "The top of the attic stairs: the player reaching it raises Stairs.");
    r.Add<StairRetract>("game/puzzles",
                        "The zone around the hatch: leaving it after reaching the top pulls the stairs up behind the "
                        "player.");
    // Mounting and taking the key are two handlers with two prompts. The key handler sets
    // Mecanics::StrangeKey, the same flag that OpenBook sets.
    r.Add<WheelInteract>("game/puzzles",
                         "The wheel mechanism: mounts both wheels (using them up) and gives up the strange key.");
    r.Add<OpenBook>("game/puzzles", "The diary: a press opens it, and the key inside gives StrangeKey.");
    // The steam stops when the object bound to particle is destroyed. The delayed sound comes from
    // a coroutine, so the press itself does not wait for it.
    r.Add<DuctTapeApply>("game/puzzles",
                         "The burst pipe: with the duct tape, a press seals it, stops the steam and plays the door's "
                         "sound a second later.");
}

}  // namespace house
