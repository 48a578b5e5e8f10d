// Drawer cabinets: furniture whose drawers open and close one at a time, some holding a key.
//
// One component sits on the cabinet's trigger holder; its drawers are scene objects tagged
// "Drawer", "Drawer2" ... "Drawer10" (drawer 1 has no digit) and its key is tagged "Key". While the
// player stands inside, the look-at ray picks the prompt: a drawer shows its own prompt and hides
// every other (the key's too); the key shows KeyCanvas beside whatever drawer prompt was up.
// Prompt k's button calls drawer k's handler, which toggles the drawer:
//
//   { "type": "DrawerAnim5", "Canvas": "HUD/Drawer1", ..., "Canvas5": "HUD/Drawer5",
//     "Key": "Cabinet/Key", "KeyCanvas": "HUD/KeyPrompt", "Drawer": "Cabinet/D1#Animation", ...,
//     "Controller": "Cabinet#AudioSource", "Close": "sounds/close.wav", "Image": "HUD/KeyIcon",
//     "Pick": "Cabinet/Key#AudioSource" }
//   ... "onClick": ["Cabinet", "DrawerAnim5", "OnButtonPres4s"]   // drawer 4's handler is spelt so
//
// The five kinds share one mechanism (drawers.cpp) and differ in drawer count, clip names, the
// order of the opening sound, which flag their key raises, and whether a hit leaves the look-at
// ray in the debug overlay (five and ten drawers: hh::Debug::SetOverlay shows it).
#pragma once

#include <array>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"

namespace house {

// Drawer k's tag, k from 1 to 10: "Drawer", "Drawer2", ... "Drawer10". The lever banks' levers
// carry the same tags.
std::string_view DrawerTag(int k);

// A two-drawer cabinet (sphere clips), no key.
class DrawerAnim2 : public hh::Component {
public:
    HH_KIND(DrawerAnim2)
    hh::GameObject* Canvas = nullptr;   // prompt of drawer 1
    hh::GameObject* Canvas2 = nullptr;  // prompt of drawer 2

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animation* Drawer = nullptr;        // clips of drawer 1
    hh::Animation* Drawer2 = nullptr;       // clips of drawer 2
    hh::AudioSource* Controller = nullptr;  // opening sound (assigned clip); closing plays on it
    hh::AudioClip* Close = nullptr;         // closing sound

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    static void Describe(hh::KindBuilder<DrawerAnim2>& k);

private:
    bool isOpen = false;
    bool isOpen2 = false;

    std::array<hh::GameObject*, 2> Prompts() const { return {Canvas, Canvas2}; }
};

// A four-drawer key cabinet (cube clips); its key is the basement key (OnButtonPressKey) or the
// strange key (OnButtonPressKeyStrange), whichever the scene binds to KeyCanvas.
class DrawerAnim4 : public hh::Component {
public:
    HH_KIND(DrawerAnim4)
    hh::GameObject* Canvas = nullptr;   // prompt of drawer 1
    hh::GameObject* Canvas2 = nullptr;  // prompt of drawer 2
    hh::GameObject* Canvas3 = nullptr;  // prompt of drawer 3
    hh::GameObject* Canvas4 = nullptr;  // prompt of drawer 4

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Key = nullptr;          // the key in the cabinet; tag "Key"
    hh::GameObject* KeyCanvas = nullptr;    // the key's prompt
    hh::Animation* Drawer = nullptr;        // clips of drawer 1
    hh::Animation* Drawer2 = nullptr;       // clips of drawer 2
    hh::Animation* Drawer3 = nullptr;       // clips of drawer 3
    hh::Animation* Drawer4 = nullptr;       // clips of drawer 4
    hh::AudioSource* Controller = nullptr;  // opening sound (assigned clip); closing plays on it
    hh::AudioClip* Close = nullptr;         // closing sound
    hh::GameObject* Image = nullptr;        // the key's inventory icon
    hh::AudioSource* Pick = nullptr;        // pick-up sound

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    void OnButtonPress3();
    void OnButtonPres4s();
    void OnButtonPressKey();
    void OnButtonPressKeyStrange();
    static void Describe(hh::KindBuilder<DrawerAnim4>& k);

private:
    bool isOpen = false;
    bool isOpen2 = false;
    bool isOpen3 = false;
    bool isOpen4 = false;

    std::array<hh::GameObject*, 4> Prompts() const { return {Canvas, Canvas2, Canvas3, Canvas4}; }
};

// A five-drawer key cabinet (cube clips); its key opens the bedroom in scene index 1 and the
// basement in scene index 3, and counts for nothing elsewhere.
class DrawerAnim5 : public hh::Component {
public:
    HH_KIND(DrawerAnim5)
    hh::GameObject* Canvas = nullptr;   // prompt of drawer 1
    hh::GameObject* Canvas2 = nullptr;  // prompt of drawer 2
    hh::GameObject* Canvas3 = nullptr;  // prompt of drawer 3
    hh::GameObject* Canvas4 = nullptr;  // prompt of drawer 4
    hh::GameObject* Canvas5 = nullptr;  // prompt of drawer 5

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::GameObject* Key = nullptr;          // the key in the cabinet; tag "Key"
    hh::GameObject* KeyCanvas = nullptr;    // the key's prompt
    hh::Animation* Drawer = nullptr;        // clips of drawer 1
    hh::Animation* Drawer2 = nullptr;       // clips of drawer 2
    hh::Animation* Drawer3 = nullptr;       // clips of drawer 3
    hh::Animation* Drawer4 = nullptr;       // clips of drawer 4
    hh::Animation* Drawer5 = nullptr;       // clips of drawer 5
    hh::AudioSource* Controller = nullptr;  // opening sound (assigned clip); closing plays on it
    hh::AudioClip* Close = nullptr;         // closing sound
    hh::GameObject* Image = nullptr;        // the key's inventory icon
    hh::AudioSource* Pick = nullptr;        // pick-up sound

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    void OnButtonPress3();
    void OnButtonPres4s();
    void OnButtonPress5();
    void OnButtonPressKey();
    static void Describe(hh::KindBuilder<DrawerAnim5>& k);

private:
    bool isOpen = false;
    bool isOpen2 = false;
    bool isOpen3 = false;
    bool isOpen4 = false;
    bool isOpen5 = false;

    std::array<hh::GameObject*, 5> Prompts() const { return {Canvas, Canvas2, Canvas3, Canvas4, Canvas5}; }
};

// An eight-drawer key cabinet (sphere clips, the opening sound after the clip); its key is the
// office key.
class DrawerAnim8 : public hh::Component {
public:
    HH_KIND(DrawerAnim8)
    hh::GameObject* Canvas = nullptr;     // prompt of drawer 1
    hh::GameObject* Canvas2 = nullptr;    // prompt of drawer 2
    hh::GameObject* Canvas3 = nullptr;    // prompt of drawer 3
    hh::GameObject* Canvas4 = nullptr;    // prompt of drawer 4
    hh::GameObject* Canvas5 = nullptr;    // prompt of drawer 5
    hh::GameObject* Canvas6 = nullptr;    // prompt of drawer 6
    hh::GameObject* Canvas7 = nullptr;    // prompt of drawer 7
    hh::GameObject* Canvas8 = nullptr;    // prompt of drawer 8
    hh::GameObject* Key = nullptr;        // the key in the cabinet; tag "Key"
    hh::GameObject* KeyCanvas = nullptr;  // the key's prompt

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animation* Drawer = nullptr;        // clips of drawer 1
    hh::Animation* Drawer2 = nullptr;       // clips of drawer 2
    hh::Animation* Drawer3 = nullptr;       // clips of drawer 3
    hh::Animation* Drawer4 = nullptr;       // clips of drawer 4
    hh::Animation* Drawer5 = nullptr;       // clips of drawer 5
    hh::Animation* Drawer6 = nullptr;       // clips of drawer 6
    hh::Animation* Drawer7 = nullptr;       // clips of drawer 7
    hh::Animation* Drawer8 = nullptr;       // clips of drawer 8
    hh::AudioSource* Controller = nullptr;  // opening sound (assigned clip); closing plays on it
    hh::AudioClip* Close = nullptr;         // closing sound
    hh::GameObject* Image = nullptr;        // the key's inventory icon
    hh::AudioSource* Pick = nullptr;        // pick-up sound

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    void OnButtonPress3();
    void OnButtonPres4s();
    void OnButtonPress5();
    void OnButtonPress6();
    void OnButtonPress7();
    void OnButtonPress8();
    void OnButtonPressKey();
    static void Describe(hh::KindBuilder<DrawerAnim8>& k);

private:
    bool isOpen = false;
    bool isOpen2 = false;
    bool isOpen3 = false;
    bool isOpen4 = false;
    bool isOpen5 = false;
    bool isOpen6 = false;
    bool isOpen7 = false;
    bool isOpen8 = false;

    std::array<hh::GameObject*, 8> Prompts() const {
        return {Canvas, Canvas2, Canvas3, Canvas4, Canvas5, Canvas6, Canvas7, Canvas8};
    }
};

// A ten-drawer cabinet (cube clips), no key.
class DrawerAnim10 : public hh::Component {
public:
    HH_KIND(DrawerAnim10)
    hh::GameObject* Canvas = nullptr;    // prompt of drawer 1
    hh::GameObject* Canvas2 = nullptr;   // prompt of drawer 2
    hh::GameObject* Canvas3 = nullptr;   // prompt of drawer 3
    hh::GameObject* Canvas4 = nullptr;   // prompt of drawer 4
    hh::GameObject* Canvas5 = nullptr;   // prompt of drawer 5
    hh::GameObject* Canvas6 = nullptr;   // prompt of drawer 6
    hh::GameObject* Canvas7 = nullptr;   // prompt of drawer 7
    hh::GameObject* Canvas8 = nullptr;   // prompt of drawer 8
    hh::GameObject* Canvas9 = nullptr;   // prompt of drawer 9
    hh::GameObject* Canvas10 = nullptr;  // prompt of drawer 10

private:
    hh::RaycastHit vision;  // last look-at ray

public:
    hh::Animation* Drawer = nullptr;        // clips of drawer 1
    hh::Animation* Drawer2 = nullptr;       // clips of drawer 2
    hh::Animation* Drawer3 = nullptr;       // clips of drawer 3
    hh::Animation* Drawer4 = nullptr;       // clips of drawer 4
    hh::Animation* Drawer5 = nullptr;       // clips of drawer 5
    hh::Animation* Drawer6 = nullptr;       // clips of drawer 6
    hh::Animation* Drawer7 = nullptr;       // clips of drawer 7
    hh::Animation* Drawer8 = nullptr;       // clips of drawer 8
    hh::Animation* Drawer9 = nullptr;       // clips of drawer 9
    hh::Animation* Drawer10 = nullptr;      // clips of drawer 10
    hh::AudioSource* Controller = nullptr;  // opening sound (assigned clip); closing plays on it
    hh::AudioClip* Close = nullptr;         // closing sound

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnButtonPress();
    void OnButtonPress2();
    void OnButtonPress3();
    void OnButtonPres4s();
    void OnButtonPress5();
    void OnButtonPress6();
    void OnButtonPress7();
    void OnButtonPress8();
    void OnButtonPress9();
    void OnButtonPress10();
    static void Describe(hh::KindBuilder<DrawerAnim10>& k);

private:
    bool isOpen = false;
    bool isOpen2 = false;
    bool isOpen3 = false;
    bool isOpen4 = false;
    bool isOpen5 = false;
    bool isOpen6 = false;
    bool isOpen7 = false;
    bool isOpen8 = false;
    bool isOpen9 = false;
    bool isOpen10 = false;

    std::array<hh::GameObject*, 10> Prompts() const {
        return {Canvas, Canvas2, Canvas3, Canvas4, Canvas5, Canvas6, Canvas7, Canvas8, Canvas9, Canvas10};
    }
};

}  // namespace house
