#include "game/menus/options.h"
#include "game/core/scene_indices.h"

#include "platform/core/camera.h"
#include "platform/core/runtime.h"
#include "platform/io/prefs.h"

namespace house {

namespace {

const FixedRenderScene* FixedRenderOf(int sceneIndex) {
    for (const FixedRenderScene& f : kScenes.fixedRender)
        if (f.scene == sceneIndex) return &f;
    return nullptr;
}

// A scene without a main camera has nothing to draw far or near.
void SetFarClip(float distance) {
    if (hh::Camera* cam = hh::Camera::main()) cam->farClip = distance;
}

}  // namespace

void Options::Describe(hh::KindBuilder<Options>& k) {
    k.field("mixer", &Options::mixer)
        .field("slider", &Options::slider)
        .field("slider3", &Options::slider3)
        .field("Low", &Options::Low)
        .field("High", &Options::High)
        .field("OptionButton", &Options::OptionButton)
        .field("PauseButton", &Options::PauseButton)
        .handler("SetLevel", &Options::SetLevel)
        .handler("SetRender", &Options::SetRender)
        .handler("HighButton", &Options::HighButton)
        .handler("LowButton", &Options::LowButton)
        .handler("BackButton", &Options::BackButton);
}

void Options::Start() {
    hh::Prefs& prefs = hh::PrefsStore();
    // An ordinary value change: SetLevel runs when the stored volume differs from the slider's.
    slider->SetValue(prefs.GetFloat("MusicVolume", 1));

    if (const FixedRenderScene* fixed = FixedRenderOf(hh::Scenes::ActiveIndex())) {
        // Only show the fixed distance: through SetRender the slider's clamped value would
        // replace both the far clip and the player's stored choice for every other scene.
        SetFarClip(fixed->farClip);
        slider3->SetValueWithoutNotify(fixed->farClip);
    } else {
        float distance = prefs.GetFloat("RenderDistance", 25);
        SetFarClip(distance);
        slider3->SetValue(distance);
    }

    if (prefs.GetInt("High", 1) == 1) HighButton();
    else LowButton();
}

void Options::SetLevel(float value) {
    mixer->SetFloat("VolumeDefault", value);
    hh::PrefsStore().SetFloat("MusicVolume", value);
}

void Options::SetRender(float value) {
    SetFarClip(value);
    hh::PrefsStore().SetFloat("RenderDistance", value);
}

void Options::HighButton() {
    High->interactable = false;
    High->selected = true;
    hh::Quality::SetLevel(1);
    Low->interactable = true;
    Low->selected = false;
    hh::PrefsStore().SetInt("High", 1);
}

void Options::LowButton() {
    Low->interactable = false;
    Low->selected = true;
    hh::Quality::SetLevel(0);
    High->interactable = true;
    High->selected = false;
    hh::PrefsStore().SetInt("High", 0);
}

void Options::BackButton() {
    OptionButton->SetActive(false);
    PauseButton->SetActive(true);
}

}  // namespace house
