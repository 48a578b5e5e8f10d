// PcOptions: the options a desktop player looks for, on a panel of their own beside the music,
// render distance and quality options — mouse sensitivity, invert Y, field of view, brightness,
// the effects and master volumes, render scale, full screen, whether the mouse is captured for
// looking, and every key. It also holds the main menu's Quit.
//
// Every setting lives in the prefs under a key of its own (below) and is applied again whenever
// a scene with this component starts. A key button waits for the next key pressed and gives its
// action that key (Esc keeps the old one); an action that had the key takes the old one instead.
//
// While the panel is open it is the only thing shown on its canvas: whatever else was up there
// (the controls of play, a prompt, the menu it came from) is hidden, so it neither shows through
// the backdrop nor takes a press meant for the panel, and Back shows exactly that again.
//
//   prefs: "MouseSensitivity" float 1, "InvertY" int 0, "FieldOfView" float (the scene's camera
//   until chosen), "Brightness" float 1, "EffectsVolume" float 1, "MasterVolume" float 1,
//   "RenderScale" float 1, "Fullscreen" int 0 (the window applies it), "MouseCapture" int 1,
//   "KeyForward", "KeyBack", "KeyLeft", "KeyRight", "KeyRun", "KeyCrouch", "KeyUse" int (scancodes)
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/registry.h"
#include "platform/input/bindings.h"
#include "platform/ui/ui.h"

namespace house {

class PcOptions : public hh::Component {
public:
    HH_KIND(PcOptions)

    hh::AudioMixer* mixer = nullptr;        // takes "VolumeMaster" and "VolumeEffects"
    hh::Slider* Sensitivity = nullptr;      // mouse (and right stick) sensitivity
    hh::Slider* FieldOfView = nullptr;      // the main camera's vertical field of view, degrees
    hh::Slider* Brightness = nullptr;       // gain on the picture
    hh::Slider* Effects = nullptr;          // every sound but music
    hh::Slider* Master = nullptr;           // every sound
    hh::Slider* RenderScale = nullptr;      // share of the window's pixels drawn
    hh::Button* InvertY = nullptr;          // toggles invert Y; its label says which
    hh::Button* Fullscreen = nullptr;       // toggles full screen
    hh::Button* MouseCapture = nullptr;     // toggles captured-mouse look
    hh::Button* KeyForward = nullptr;       // one button per action: "Forward: W"
    hh::Button* KeyBack = nullptr;
    hh::Button* KeyLeft = nullptr;
    hh::Button* KeyRight = nullptr;
    hh::Button* KeyRun = nullptr;
    hh::Button* KeyCrouch = nullptr;
    hh::Button* KeyUse = nullptr;
    hh::GameObject* Panel = nullptr;        // this panel
    hh::GameObject* BackPanel = nullptr;    // where Back returns (the options panel that opened this one)
    hh::GameObject* Quit = nullptr;         // the main menu's Quit button; hidden where the game cannot quit

    void Start() override;
    void Update() override;

    void SetSensitivity(float value);
    void SetFieldOfView(float value);
    void SetBrightness(float value);
    void SetEffectsVolume(float value);
    void SetMasterVolume(float value);
    void SetRenderScale(float value);
    void InvertButton();
    void FullscreenButton();
    void CaptureButton();
    void BindForward();
    void BindBack();
    void BindLeft();
    void BindRight();
    void BindRun();
    void BindCrouch();
    void BindUse();
    void ResetKeysButton();
    void OpenButton();
    void BackButton();
    void QuitButton();

    static void Describe(hh::KindBuilder<PcOptions>& k);

private:
    void Listen(hh::Action a);
    void ShowLabels();
    hh::Button* KeyButton(hh::Action a) const;

    int listening = -1;  // the action waiting for its key, -1 when none
    int shownFullscreen = -1;  // the stored "Fullscreen" its label shows
    std::vector<hh::GameObject*> covered;  // what opening the panel hid, shown again by Back
};

}  // namespace house
