// The fixture the threat tests share: the driver on the threats test scenes, and a few readers.
#pragma once

#include "tests/game/game_fixture.h"

namespace house::testing {

class ThreatScene : public SceneFixture {
protected:
    static constexpr int kGhostHall = 1;
    static constexpr int kMonsterWing = 2;

    ThreatScene() : SceneFixture("tests/scenes/threats") {}
};

}  // namespace house::testing
