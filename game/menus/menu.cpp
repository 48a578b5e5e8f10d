/*
 * Runs the main menu: it picks the start entry from the stored "Level", switches between the main,
 * options and controls panels, and loads scenes. Starting play and opening the options go through
 * coroutines that play a sound and turn a wheel before acting; the other buttons act at once. The
 * waits count game time, so the time scale must be above zero here, which is why the pause menu
 * restores it to 1 before loading this scene.
 */
#include "game/menus/menu.h"
#include "game/core/scene_indices.h"

#include "platform/core/runtime.h"
#include "platform/io/prefs.h"

namespace house {

namespace {
// Both routines wait this long, in game time, for the wheel to turn.
constexpr float kWheelSeconds = 2;
}  // namespace

// Scene files bind to these strings, so a renamed method must keep its old string here or the
// bindings break.
void MENU::Describe(hh::KindBuilder<MENU>& k) {
    k.field("Wheel", &MENU::Wheel)
        .field("Wheel2", &MENU::Wheel2)
        .field("Menu", &MENU::Menu)
        .field("Options", &MENU::Options)
        .field("Controls", &MENU::Controls)
        .field("NewGame", &MENU::NewGame)
        .field("Continue", &MENU::Continue)
        .field("Audio", &MENU::Audio)
        .handler("OnButtonPressNew", &MENU::OnButtonPressNew)
        .handler("OnButtonPressOptions", &MENU::OnButtonPressOptions)
        .handler("OnButtonPressBack", &MENU::OnButtonPressBack)
        .handler("OnButtonPressControls", &MENU::OnButtonPressControls)
        .handler("OnButtonPressControlsBack", &MENU::OnButtonPressControlsBack)
        .handler("OnButtonPressLoadScene8", &MENU::OnButtonPressLoadScene8)
        .handler("OnButtonPressLoadScene9", &MENU::OnButtonPressLoadScene9)
        .handler("OnButtonPressLoadScene10", &MENU::OnButtonPressLoadScene10)
        .handler("OnButtonPressLoadScene11", &MENU::OnButtonPressLoadScene11)
        .handler("OnButtonPressRestart", &MENU::OnButtonPressRestart)
        .routine("New")
        .routine("Option");
}

void MENU::Start() {
    // A missing "Level" and a stored 0 count the same, so after Pause::OnButtonPressFinish writes
    // 0 the menu offers a new game again.
    bool progress = hh::PrefsStore().GetInt("Level", 0) != 0;
    NewGame->SetActive(!progress);
    Continue->SetActive(progress);
}

void MENU::OnButtonPressNew() {
    hh::Prefs& prefs = hh::PrefsStore();
    // Must be stored before New() reads it: with "Level" still 0 the routine would load scene 0,
    // this menu, instead of scene 1.
    if (prefs.GetInt("Level", 0) == 0) prefs.SetInt("Level", kScenes.newGame);
    StartCoroutine(New());
}

hh::Routine MENU::New() {
    Audio->Play();
    Wheel->Play("Scene");
    co_await hh::WaitForSeconds(kWheelSeconds);
    // Read again: whatever is stored now is where play resumes (unchecked, like any scene load).
    hh::Scenes::LoadScene(hh::PrefsStore().GetInt("Level", 0));
}

void MENU::OnButtonPressOptions() { StartCoroutine(Option()); }

hh::Routine MENU::Option() {
    Audio->Play();
    Wheel2->Play("Scene");
    co_await hh::WaitForSeconds(kWheelSeconds);
    // The panels swap only after the wait, so the wheel is seen turning while the main panel is
    // still up.
    Menu->SetActive(false);
    Options->SetActive(true);
}

// Closes both side panels, so it returns to the main panel from either one.
void MENU::OnButtonPressBack() {
    Menu->SetActive(true);
    Options->SetActive(false);
    Controls->SetActive(false);
}

void MENU::OnButtonPressControls() {
    Menu->SetActive(false);
    Options->SetActive(false);
    Controls->SetActive(true);
}

// Goes one step back, to the options panel rather than the main one.
void MENU::OnButtonPressControlsBack() {
    Menu->SetActive(false);
    Options->SetActive(true);
    Controls->SetActive(false);
}

// The handlers keep the names the scene files bind; the scenes they load come from the table.
void MENU::OnButtonPressLoadScene8() { hh::Scenes::LoadScene(kScenes.levelSelect[0]); }
// The number in the name is only a label: levelSelect[1] decides the scene, currently 9. "Level"
// is not written here.
void MENU::OnButtonPressLoadScene9() { hh::Scenes::LoadScene(kScenes.levelSelect[1]); }
void MENU::OnButtonPressLoadScene10() { hh::Scenes::LoadScene(kScenes.levelSelect[2]); }
void MENU::OnButtonPressLoadScene11() { hh::Scenes::LoadScene(kScenes.levelSelect[3]); }
void MENU::OnButtonPressRestart() { hh::Scenes::LoadScene(kScenes.mainMenu); }

}  // namespace house
