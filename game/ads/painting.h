// Painting: the place where the player hangs the painting taken earlier (Mecanics::Paint).
//
// Its prompt `Canvas` shows while the player in its volume looks at an object tagged "Paint"
// within 2 units. Hanging it shows `Object`, hides the icon and the prompt, and starts Counter:
// the transition overlay is switched on at once, its "Start" trigger fires 1 second later, and
// 3 seconds after the press the advert is requested and the next scene loads. The painting is a
// rewarded-ad gate like the doors (see gate.h).
#pragma once

#include <string>

#include "game/ads/gate.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

class Painting : public hh::Component {
public:
    HH_KIND(Painting)

    hh::RaycastHit vision;             // last look-at hit
    hh::GameObject* Canvas = nullptr;  // the interaction prompt
    hh::GameObject* Object = nullptr;  // the hung painting, inactive until the press
    hh::GameObject* Image = nullptr;   // the painting's inventory icon
    hh::Animator* Texts = nullptr;     // the hint
    bool isUsingThis = false;          // whether this place takes the painting
    hh::Animator* Transition = nullptr;  // the scene-transition overlay

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnDestroy() override;

    void ShowRewardedVideo();
    void OnButtonPress();
    hh::Routine Counter();
    static void Describe(hh::KindBuilder<Painting>& k);

private:
    std::string gameId = RewardedAdGate::GameId();
    std::string mySurfacingId = RewardedAdGate::Placement();
    bool testMode = RewardedAdGate::TestMode();
    RewardedAdGate gate;
};

}  // namespace house
