// Every place where the game treats a scene apart, by its index in the scene list
// (scenes/scenes.json). The game reads these and nothing else: inserting, removing or moving a
// level is one edit here (with the scene list itself). docs/levels.md, "Adding a level", says
// how; tests/game/core/scene_indices_test.cpp checks each entry against the scenes it names.
#pragma once

namespace house {

struct FixedRenderScene {
    int scene;      // index of a scene that draws to a fixed distance, whatever the player chose
    float farClip;  // world units
};

struct SceneIndices {
    int mainMenu = 0;          // the main menu: the start, restart, the pause menu's way out
    int newGame = 1;           // where a new game begins ("Level" becomes 1 when it was 0)
    int bedroomKey = 1;        // DrawerAnim5's key is the bedroom key (KeyBedroom) here ...
    int basementKey = 3;       // ... and the basement key (KeyBasement) here; elsewhere no flag
    int fuseAlert = 1;         // FuseAlert also frees the attic stick (AtticStickReady) here
    int officeMessage = 1;     // LockOffice says its message a second after opening only here
    int wheelHeld = 5;         // Wheel1 is held from the start here
    int bodyHeld = 8;          // Body is held from the start here
    int levelSelect[4] = {8, 9, 10, 11};  // the main menu's level-select buttons, in order
    FixedRenderScene fixedRender[2] = {{9, 1000}, {11, 400}};
};

inline constexpr SceneIndices kScenes{};

}  // namespace house
