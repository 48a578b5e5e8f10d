// The advert doors and the painting live in the menus test scenes: scene 2 holds a TeleportDoor
// ("Door") and a Painting that takes the painting ("PaintSpot"), scene 3 the two entrances of a
// TeleportDoorSunflower ("Sunflower", "Desert"), scene 4 a StrangeDoor without and one with
// Teleport ("Strange", "StrangeExit"), scene 6 a Painting that refuses it ("WrongWall").
// Each stands 1.5 units ahead of a player placed at (x, 1, 0): x 0 for the first, 10 for the second.
#pragma once

#include <string>

#include "tests/game/menus/menus_support.h"

namespace house::testing {

inline constexpr const char* kAdFailed = "The ad did not finish due to an error.";
inline constexpr const char* kAdNotReady = "Rewarded video is not ready at the moment! Please try again later!";

inline hh::ProjectSettings AdSettings(bool ready, const char* result, float delay = 0) {
    hh::ProjectSettings s;
    s.adSimulatedReady = ready;
    s.adSimulatedResult = result;
    s.adSimulatedDelay = delay;
    return s;
}

// Stands the player before `target` and looks at it for a few physics steps; "" when `prompt`
// then shows.
inline std::string Approach(hh::Driver& d, float x, const std::string& target, const std::string& prompt) {
    if (auto e = d.Teleport({x, 1, 0}); !e.empty()) return e;
    if (auto e = d.LookAt(target); !e.empty()) return e;
    d.Frames(4);
    return Active(d, prompt) ? "" : prompt + " did not show";
}

}  // namespace house::testing
