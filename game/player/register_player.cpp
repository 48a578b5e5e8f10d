#include "app/game_kinds.h"
#include "game/player/layout.h"
#include "game/player/look_camera.h"
#include "game/player/movement.h"
#include "platform/core/registry.h"

namespace house {

void RegisterPlayerKinds(hh::Registry& r) {
    r.Add<Run>("game/player");
    r.Add<Crouch>("game/player");
    r.Add<TouchScript>("game/player");
    r.Add<ButtonMove>("game/player");
    r.Add<ButtonBlocker>("game/player");
    r.Add<LookCamera>("game/player");
}

}  // namespace house
