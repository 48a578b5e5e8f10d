// What the player hears of themself and reads of what they hear: footsteps while walking, and
// captions for the sounds that matter.
//
//   "Player":  { "type": "Footsteps", "Audio": "Player#AudioSource", "stride": 0.75 }
//   "Game":    { "type": "Captions", "Text": "HUD/Caption#Text", "Toggle": "HUD/.../Captions#Button",
//                "captions": { "sounds/door.wav": "a door creaks" } }
//
// Footsteps count the ground the object covers, not time, so a step falls every `stride` metres
// at any frame rate and speed; a jump of more than kTeleport in one frame (a respawn, a teleport)
// is no walk. Captions reads the plays the sound device records since its last frame and shows
// the caption of the newest clip it knows, for `seconds` of game time, hidden while the game is
// paused; the option is stored in the player's prefs as "Captions" (1 on, 0 off; off until
// chosen) and its button says which.
#pragma once

#include <map>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace house {

class Footsteps : public hh::Component {
public:
    HH_KIND(Footsteps)

    hh::AudioSource* Audio = nullptr;  // plays its clip once a step
    float stride = 0.75f;              // metres between two steps
    static constexpr float kTeleport = 1.5f;

    void Start() override;
    void Update() override;
    static void Describe(hh::KindBuilder<Footsteps>& k);

private:
    hh::Vec3 last_;
    float walked_ = 0;
};

class Captions : public hh::Component {
public:
    HH_KIND(Captions)

    hh::Text* Text = nullptr;       // shows the caption; its object is shown while one is up
    hh::Button* Toggle = nullptr;   // the option: "Captions: on" / "Captions: off"
    std::map<std::string, std::string> captions;  // clip name -> what the caption says
    float seconds = 2.5f;           // how long a caption stays up (game time)

    void Start() override;
    void Update() override;
    // The option's button: turns captions on or off and stores the choice.
    void OnButtonPress();
    bool on() const { return on_; }
    static void Describe(hh::KindBuilder<Captions>& k);

private:
    void Show(bool on);
    bool on_ = false;
    size_t seen_ = 0;       // plays already read from the device
    double until_ = -1;     // when the caption up now goes
};

}  // namespace house
