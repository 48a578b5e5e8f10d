#include "app/game_kinds.h"
#include "game/puzzles/bath.h"
#include "game/puzzles/crates.h"
#include "game/puzzles/fuses.h"
#include "game/puzzles/stairs.h"
#include "platform/core/registry.h"

namespace house {

void RegisterRoomPuzzleKinds(hh::Registry& r) {
    r.Add<Crates>("game/puzzles");
    r.Add<Vent>("game/puzzles");
    r.Add<Fuses>("game/puzzles");
    r.Add<FuseAlert>("game/puzzles");
    r.Add<Lamps>("game/puzzles");
    r.Add<PutLamp>("game/puzzles");
    r.Add<Bath>("game/puzzles");
    r.Add<Bury>("game/puzzles");
    r.Add<Cracked>("game/puzzles");
    r.Add<Chain>("game/puzzles");
    r.Add<Stairs>("game/puzzles");
    r.Add<StairsSet>("game/puzzles");
    r.Add<StairRetract>("game/puzzles");
    r.Add<WheelInteract>("game/puzzles");
    r.Add<OpenBook>("game/puzzles");
    r.Add<DuctTapeApply>("game/puzzles");
}

}  // namespace house
