/*
 * Adds the player's component kinds to the given registry under the group "game/player", each with
 * a prose summary of its behaviour.
 */
#include "app/game_kinds.h"
#include "game/player/layout.h"
#include "game/player/look_camera.h"
#include "game/player/movement.h"
#include "game/player/sound.h"
#include "platform/core/registry.h"

namespace house {

void RegisterPlayerKinds(hh::Registry& r) {
    // The 1, 6 and 3 are plain text repeating kBurstSeconds, kBurstSpeed and kNormalSpeed in
    // movement.cpp, so a change to those constants must be made here by hand.
    r.Add<Run>("game/player", "The Run button: a 1-second burst at run speed 6, then back to 3.");
    r.Add<Crouch>("game/player",
                  "The Crouch button: toggles a low, slow stance (controller height, the body's scale and run speed) "
                  "and back.");
    r.Add<TouchScript>("game/player", "Turns the touch field's drags into the first-person controller's look input.");
    r.Add<ButtonMove>("game/player",
                      "The movable control layout: places the movement pad from the stored \"Side\" and \"UpDown\", and "
                      "nudges, resets and stores it.");
    r.Add<ButtonBlocker>("game/player",
                         "A zone that disables a button while the player is inside it (the crouch button in the vent); "
                         "any collider leaving enables it again.");
    // The pitch limit is 89.5 degrees either way, and LookCamera::Update obeys U only while the
    // runtime's developer aids are on.
    r.Add<LookCamera>("game/player",
                      "Desktop mouse look: with the right button held the mouse turns the camera, pitch clamped; U "
                      "moves it to the overview point.");
    r.Add<Footsteps>("game/player", "Plays the player's footstep once every stride of ground covered.");
    r.Add<Captions>("game/player",
                    "The captions option: shows a short caption for the sounds that matter, stored as \"Captions\".");
}

}  // namespace house
