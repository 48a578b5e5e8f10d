// Options: music volume, render distance and quality, stored in the prefs and applied again
// whenever a scene with this component starts.
//
// Scene start sets `slider` to "MusicVolume" (its change reaches the mixer through SetLevel),
// sets the main camera's far clip and `slider3` to "RenderDistance" (scene indices 9 and 11 draw
// to a fixed 1000 and 400 instead), and selects the quality stored under "High".
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace house {

class Options : public hh::Component {
public:
    HH_KIND(Options)

    hh::AudioMixer* mixer = nullptr;       // takes the music volume as "VolumeDefault"
    hh::Slider* slider = nullptr;          // music volume
    hh::Slider* slider3 = nullptr;         // render distance
    hh::Button* Low = nullptr;             // selects low quality
    hh::Button* High = nullptr;            // selects high quality
    hh::GameObject* OptionButton = nullptr;  // the options panel
    hh::GameObject* PauseButton = nullptr;   // the pause panel

    void Start() override;

    void SetLevel(float value);
    void SetRender(float value);
    void HighButton();
    void LowButton();
    void BackButton();
    static void Describe(hh::KindBuilder<Options>& k);
};

}  // namespace house
