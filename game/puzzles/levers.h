// Lever banks: panels of levers solved once by a fixed position of their levers.
//
// One component sits on the bank's trigger holder; its levers are scene objects tagged like the
// drawers of a cabinet ("Drawer" for lever 1, "Drawer2" ... "Drawer9"). Prompt k's button calls
// lever k's handler, which throws the lever down or back up. The pattern is a position, not a
// sequence: the order of presses does not matter and wrong positions are never reset. The bank
// notices it in the first physics step the player spends inside while it stands, and from then on
// is solved for good and stops updating its prompts.
//
// Unlike a cabinet, a bank never hides one lever's prompt to show another: looking from lever 1
// to lever 2 leaves both up until the ray meets something else or nothing, or a collider leaves.
//
//   { "type": "Levers", "Canvas": "HUD/Lever1", ..., "Texts": "HUD/Hint#Animator",
//     "Lever": "Bank/L1#Animation", ..., "Door": "Hall/Blocker", "Wardrobe": "Wardrobe#Animation",
//     "AudioWardrobe": "Wardrobe#AudioSource", "Audio": "Bank#AudioSource" }
#pragma once

#include <array>

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

// The five-lever bank: solved with levers 1, 3 and 5 down, it switches `Door` off and opens the
// wardrobe. Until then it switches `Door` on in every physics step the player spends inside.
class Levers : public hh::Component {
public:
    HH_KIND(Levers)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Canvas = nullptr;   // prompt of lever 1
    hh::GameObject* Canvas2 = nullptr;  // prompt of lever 2
    hh::GameObject* Canvas3 = nullptr;  // prompt of lever 3
    hh::GameObject* Canvas4 = nullptr;  // prompt of lever 4
    hh::GameObject* Canvas5 = nullptr;  // prompt of lever 5
    hh::Animator* Texts = nullptr;      // hint text, triggered when the bank is solved

private:
    bool isPressed = false;
    bool isPressed2 = false;
    bool isPressed3 = false;
    bool isPressed4 = false;
    bool isPressed5 = false;

public:
    hh::Animation* Lever = nullptr;            // clips "Up" and "Down" of lever 1
    hh::Animation* Lever2 = nullptr;           // clips "Up" and "Down" of lever 2
    hh::Animation* Lever3 = nullptr;           // clips "Up" and "Down" of lever 3
    hh::Animation* Lever4 = nullptr;           // clips "Up" and "Down" of lever 4
    hh::Animation* Lever5 = nullptr;           // clips "Up" and "Down" of lever 5
    hh::GameObject* Door = nullptr;            // kept on while unsolved, switched off when solved
    hh::Animation* Wardrobe = nullptr;         // the wardrobe that opens ("Icosphere|AClose")
    hh::AudioSource* AudioWardrobe = nullptr;  // the wardrobe's sound
    hh::AudioSource* Audio = nullptr;          // lever sound

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    void OnButtonPress3();
    void OnButtonPress4();
    void OnButtonPress5();
    static void Describe(hh::KindBuilder<Levers>& k);

private:
    bool isActive = false;  // solved, for good

    std::array<hh::GameObject*, 5> Prompts() const { return {Canvas, Canvas2, Canvas3, Canvas4, Canvas5}; }
    std::array<bool, 5> Downs() const { return {isPressed, isPressed2, isPressed3, isPressed4, isPressed5}; }
};

// The nine-lever bank: solved with levers 1, 2, 4, 6 and 9 down, it shuts a door and switches
// `ControllerTeleport` on.
class Levers9 : public hh::Component {
public:
    HH_KIND(Levers9)

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::AudioSource* Audio = nullptr;      // lever sound
    hh::AudioClip* Shut = nullptr;         // played once when the bank is solved
    hh::AudioSource* DoorSound = nullptr;  // plays `Shut`
    hh::GameObject* Canvas = nullptr;      // prompt of lever 1
    hh::GameObject* Canvas2 = nullptr;     // prompt of lever 2
    hh::GameObject* Canvas3 = nullptr;     // prompt of lever 3
    hh::GameObject* Canvas4 = nullptr;     // prompt of lever 4
    hh::GameObject* Canvas5 = nullptr;     // prompt of lever 5
    hh::GameObject* Canvas6 = nullptr;     // prompt of lever 6
    hh::GameObject* Canvas7 = nullptr;     // prompt of lever 7
    hh::GameObject* Canvas8 = nullptr;     // prompt of lever 8
    hh::GameObject* Canvas9 = nullptr;     // prompt of lever 9
    hh::Animator* Texts = nullptr;         // hint text, triggered when the bank is solved

private:
    bool isPressed = false;
    bool isPressed2 = false;
    bool isPressed3 = false;
    bool isPressed4 = false;
    bool isPressed5 = false;
    bool isPressed6 = false;
    bool isPressed7 = false;
    bool isPressed8 = false;
    bool isPressed9 = false;

public:
    hh::Animation* Lever = nullptr;                // clips "Up" and "Down" of lever 1
    hh::Animation* Lever2 = nullptr;               // clips "Up" and "Down" of lever 2
    hh::Animation* Lever3 = nullptr;               // clips "Up" and "Down" of lever 3
    hh::Animation* Lever4 = nullptr;               // clips "Up" and "Down" of lever 4
    hh::Animation* Lever5 = nullptr;               // clips "Up" and "Down" of lever 5
    hh::Animation* Lever6 = nullptr;               // clips "Up" and "Down" of lever 6
    hh::Animation* Lever7 = nullptr;               // clips "Up" and "Down" of lever 7
    hh::Animation* Lever8 = nullptr;               // clips "Up" and "Down" of lever 8
    hh::Animation* Lever9 = nullptr;               // clips "Up" and "Down" of lever 9
    hh::Animation* Door = nullptr;                 // the door that shuts ("Scene-Close")
    hh::GameObject* ControllerTeleport = nullptr;  // switched on when the bank is solved

    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    void OnButtonPress3();
    void OnButtonPress4();
    void OnButtonPress5();
    void OnButtonPress6();
    void OnButtonPress7();
    void OnButtonPress8();
    void OnButtonPress9();
    static void Describe(hh::KindBuilder<Levers9>& k);

private:
    bool isActive = false;  // solved, for good

    std::array<hh::GameObject*, 9> Prompts() const {
        return {Canvas, Canvas2, Canvas3, Canvas4, Canvas5, Canvas6, Canvas7, Canvas8, Canvas9};
    }
    std::array<bool, 9> Downs() const {
        return {isPressed,  isPressed2, isPressed3, isPressed4, isPressed5,
                isPressed6, isPressed7, isPressed8, isPressed9};
    }
};

}  // namespace house
