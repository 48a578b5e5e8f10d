// Pause: the pause button and the panels behind it (options, layout editor), try again, main
// menu and finish.
//
// Pausing sets the time scale to 0 and shows `Canvas`; every way out of the scene sets it back
// to 1 before loading, so the next scene's timed routines run. The prompts go while paused: the
// use key, or a press between the panel's buttons, would still open a door or take a key behind
// the menu.
#pragma once

#include "platform/core/registry.h"

namespace house {

class Pause : public hh::Component {
public:
    HH_KIND(Pause)

    hh::GameObject* Canvas = nullptr;        // the pause panel
    hh::GameObject* OptionButton = nullptr;  // the options panel

private:
    bool isPaused = false;

public:
    hh::GameObject* MoveButtons = nullptr;  // the layout editor panel
    hh::GameObject* UI = nullptr;           // hidden while the layout editor is open
    hh::GameObject* Prompts = nullptr;      // hidden while paused (optional)
    hh::GameObject* Confirm = nullptr;      // asks before Finish forgets the progress (optional)

    void Start() override;

    void OnButtonPress();
    void OnButtonPressOptions();
    void OnButtonPressMove();
    void OnButtonPressMoveBack();
    void OnButtonPressTry();
    void OnButtonPressMainMenu();
    void OnButtonPressFinish();
    void OnButtonPressFinishAsk();
    void OnButtonPressFinishBack();
    static void Describe(hh::KindBuilder<Pause>& k);
};

}  // namespace house
