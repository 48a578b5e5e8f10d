// The progress flags and the flag holder.
//
// The flags belong to the whole program: every component reads and writes them directly by name
// (`Mecanics::KeyBedroom = true;`). Each gameplay scene carries one Mecanics component, whose
// scene start raises the stored "Level" and resets the flags for the scene.
#pragma once

#include "platform/core/registry.h"

namespace house {

class Mecanics : public hh::Component {
public:
    HH_KIND(Mecanics)

    static inline bool KeyBedroom = false;
    static inline bool KeyOffice = false;
    static inline bool KeyBasement = false;
    static inline bool AtticStick = false;
    static inline bool AtticStickReady = false;
    static inline bool Fuse = false;
    static inline bool FuseActive = false;
    static inline bool Screwdriver = false;
    static inline bool Wheel1 = false;
    static inline bool Wheel2 = false;
    static inline bool Ducttape = false;
    static inline bool StrangeKey = false;
    static inline bool Stairs = false;
    static inline bool Bolt = false;
    static inline bool Paint = false;
    static inline bool Pump = false;
    static inline bool Shovel = false;
    static inline bool Buried = false;
    static inline bool Hammer = false;
    static inline bool Fetus = false;
    static inline bool Body = false;

    // When true, the attic stick counts as takeable from the start of the scene.
    bool StickReady = false;

    void Start() override;
    static void Describe(hh::KindBuilder<Mecanics>& k);

    // The flag with this name, for scripts and tests; nullptr when there is none.
    static bool* FindFlag(std::string_view name);
};

// Loads the scene whose index is the active scene index plus 1.
void AdvanceToNextScene();

}  // namespace house
