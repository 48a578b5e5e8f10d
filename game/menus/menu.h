// MENU: the main menu at scene index 0.
//
// The start entry shows "new game" while no "Level" is stored and "continue" otherwise; both call
// OnButtonPressNew, which stores 1 when nothing is stored and, 2 seconds of game time later,
// loads the scene index stored under "Level". The options entry opens its panel after the same
// wheel-and-sound wait; the level select and restart load at once.
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"

namespace house {

class MENU : public hh::Component {
public:
    HH_KIND(MENU)

    hh::Animation* Wheel = nullptr;     // plays "Scene" when play starts
    hh::Animation* Wheel2 = nullptr;    // plays "Scene" when the options panel opens
    hh::GameObject* Menu = nullptr;     // the main panel
    hh::GameObject* Options = nullptr;  // the options panel
    hh::GameObject* Controls = nullptr; // the controls panel
    hh::GameObject* NewGame = nullptr;  // the new-game entry
    hh::GameObject* Continue = nullptr; // the continue entry
    hh::AudioSource* Audio = nullptr;   // played as either routine begins

    void Start() override;

    void OnButtonPressNew();
    void OnButtonPressOptions();
    void OnButtonPressBack();
    void OnButtonPressControls();
    void OnButtonPressControlsBack();
    void OnButtonPressLoadScene8();
    void OnButtonPressLoadScene9();
    void OnButtonPressLoadScene10();
    void OnButtonPressLoadScene11();
    void OnButtonPressRestart();

    hh::Routine New();
    hh::Routine Option();
    static void Describe(hh::KindBuilder<MENU>& k);
};

}  // namespace house
