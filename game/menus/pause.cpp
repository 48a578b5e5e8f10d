#include "game/menus/pause.h"
#include "game/core/scene_indices.h"

#include "platform/core/runtime.h"
#include "platform/io/prefs.h"

namespace house {

void Pause::Describe(hh::KindBuilder<Pause>& k) {
    k.field("Canvas", &Pause::Canvas)
        .field("OptionButton", &Pause::OptionButton)
        .state("isPaused", &Pause::isPaused)
        .field("MoveButtons", &Pause::MoveButtons)
        .field("UI", &Pause::UI)
        .field("Prompts", &Pause::Prompts)
        .optional()
        .field("Confirm", &Pause::Confirm)
        .optional()
        .handler("OnButtonPress", &Pause::OnButtonPress)
        .handler("OnButtonPressOptions", &Pause::OnButtonPressOptions)
        .handler("OnButtonPressMove", &Pause::OnButtonPressMove)
        .handler("OnButtonPressMoveBack", &Pause::OnButtonPressMoveBack)
        .handler("OnButtonPressTry", &Pause::OnButtonPressTry)
        .handler("OnButtonPressMainMenu", &Pause::OnButtonPressMainMenu)
        .handler("OnButtonPressFinish", &Pause::OnButtonPressFinish)
        .handler("OnButtonPressFinishAsk", &Pause::OnButtonPressFinishAsk)
        .handler("OnButtonPressFinishBack", &Pause::OnButtonPressFinishBack);
}

void Pause::Start() {
    isPaused = false;
    hh::Time::SetTimeScale(1);
}

void Pause::OnButtonPress() {
    // Time that stands still without a pause is the caught screen's: its own buttons lead on, and
    // a pause and resume from the button still under it would run the game beneath it.
    if (!isPaused && hh::Time::timeScale() <= 0) return;
    // The pause button stays in sight beside the options panel and the give-up question. Resuming
    // from there would leave that panel up over a running game (and its Back would bring the pause
    // panel to a game that is not paused), so it steps back to the pause panel, as Esc does.
    if (isPaused && !Canvas->activeSelf()) {
        if (OptionButton && OptionButton->activeSelf()) {
            OptionButton->SetActive(false);
            Canvas->SetActive(true);
        } else if (Confirm && Confirm->activeSelf()) {
            OnButtonPressFinishBack();
        }
        return;
    }
    if (!isPaused) {
        hh::Time::SetTimeScale(0);
        Canvas->SetActive(true);
        if (Prompts) Prompts->SetActive(false);
        isPaused = true;
    } else {
        hh::Time::SetTimeScale(1);
        Canvas->SetActive(false);
        if (Prompts) Prompts->SetActive(true);
        isPaused = false;
    }
}

void Pause::OnButtonPressOptions() {
    Canvas->SetActive(false);
    OptionButton->SetActive(true);
}

void Pause::OnButtonPressMove() {
    OptionButton->SetActive(false);
    MoveButtons->SetActive(true);
    UI->SetActive(false);
}

void Pause::OnButtonPressMoveBack() {
    MoveButtons->SetActive(false);
    OptionButton->SetActive(true);
    UI->SetActive(true);
}

void Pause::OnButtonPressTry() {
    hh::Time::SetTimeScale(1);
    hh::Scenes::LoadScene(hh::Scenes::ActiveIndex());
}

void Pause::OnButtonPressMainMenu() {
    hh::Time::SetTimeScale(1);
    hh::Scenes::LoadScene(kScenes.mainMenu);
}

void Pause::OnButtonPressFinish() {
    hh::PrefsStore().SetInt("Level", 0);
    // Finish can be pressed while paused; the main menu's routines count game time, so a menu
    // that opened at time scale 0 would never start play.
    hh::Time::SetTimeScale(1);
    hh::Scenes::LoadScene(kScenes.mainMenu);
}

// Forgetting the progress cannot be undone, so the pause panel's button asks first; the question's
// own button is the one bound to OnButtonPressFinish.
void Pause::OnButtonPressFinishAsk() {
    if (!Confirm) return OnButtonPressFinish();
    Canvas->SetActive(false);
    Confirm->SetActive(true);
}

void Pause::OnButtonPressFinishBack() {
    if (Confirm) Confirm->SetActive(false);
    Canvas->SetActive(true);
}

}  // namespace house
