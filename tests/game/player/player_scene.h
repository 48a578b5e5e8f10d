// The fixture the player-control tests share: the driver on the threats/controls test scenes.
#pragma once

#include "tests/game/game_fixture.h"

namespace house::testing {

class PlayerScene : public SceneFixture {
protected:
    static constexpr int kControls = 3;
    static constexpr int kControlsNext = 4;
    static constexpr int kInspect = 5;

    PlayerScene() : SceneFixture("tests/scenes/threats") {}
};

}  // namespace house::testing
