// What the house does when its messages say so, and each level's title card.
//
// MessageEvent watches a hint animator: the first time its trigger fires ("The lights die with a
// bang..."), the event happens too: a group of lamps goes dark and a sound plays. The animator and
// whoever fires it stay as they are; the event only listens.
//   { "type": "MessageEvent", "Message": "HUD/Hints/FuseBlown#Animator", "Trigger": "Text",
//     "LightsOut": "House/Mains", "Sound": "Sounds/bang#AudioSource" }
// LevelTitle fires its animator's trigger once when the level starts (the level's name and what
// to look for), and keeps the card out of the way while the game is paused.
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace house {

class MessageEvent : public hh::Component {
public:
    HH_KIND(MessageEvent)

    hh::Animator* Message = nullptr;       // the animator whose trigger announces the event
    std::string Trigger = "Text";          // which of its triggers
    hh::GameObject* LightsOut = nullptr;   // deactivated: every lamp under it goes dark
    hh::AudioSource* Sound = nullptr;      // played when it happens

    void Start() override;
    void Update() override;
    static void Describe(hh::KindBuilder<MessageEvent>& k);

private:
    int seen_ = 0;          // the trigger's count when the scene started
    bool happened_ = false;
};

class LevelTitle : public hh::Component {
public:
    HH_KIND(LevelTitle)

    hh::Animator* Texts = nullptr;  // its trigger shows the title card
    std::string Trigger = "Title";

    void Start() override;
    void Update() override;
    static void Describe(hh::KindBuilder<LevelTitle>& k);
};

}  // namespace house
