// The doors that ask for a rewarded advert as the player passes: TeleportDoor (always passes),
// TeleportDoorSunflower (two entrances, each needing its flag) and StrangeDoor (needs the
// strange key; moves the player on only when Teleport is set).
//
// Each shows its prompt `Button` while the player in its volume looks at an object tagged
// "Door" within 2 units. Passing through plays `Audio` and the clip "Scene" on `Usa`, requests
// the advert and loads the next scene in the same step, whatever becomes of the advert.
#pragma once

#include <string>

#include "game/ads/gate.h"
#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace house {

class TeleportDoor : public hh::Component {
public:
    HH_KIND(TeleportDoor)

private:
    hh::RaycastHit vision;  // last look-at hit

public:
    hh::Animation* Usa = nullptr;    // plays the door clip "Scene"
    hh::AudioSource* Audio = nullptr;  // the door sound
    hh::GameObject* Button = nullptr;  // the interaction prompt

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnDestroy() override;

    void ShowRewardedVideo();
    void OnButtonPress();
    static void Describe(hh::KindBuilder<TeleportDoor>& k);

private:
    std::string gameId = RewardedAdGate::GameId();
    std::string mySurfacingId = RewardedAdGate::Placement();
    bool testMode = RewardedAdGate::TestMode();
    RewardedAdGate gate;
};

class TeleportDoorSunflower : public hh::Component {
public:
    HH_KIND(TeleportDoorSunflower)

private:
    hh::RaycastHit vision;  // last look-at hit

public:
    hh::Animation* Usa = nullptr;
    hh::AudioSource* Audio = nullptr;
    hh::GameObject* Button = nullptr;
    hh::Animator* Texts = nullptr;  // the hint, when the entrance's flag is missing

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnDestroy() override;

    void ShowRewardedVideo();
    // The wheel entrance: needs Mecanics::Wheel1.
    void OnButtonPress();
    // The desert entrance: needs Mecanics::Buried.
    void OnButtonPressDesert();
    static void Describe(hh::KindBuilder<TeleportDoorSunflower>& k);

private:
    void PassIf(bool flag);

    std::string gameId = RewardedAdGate::GameId();
    std::string mySurfacingId = RewardedAdGate::Placement();
    bool testMode = RewardedAdGate::TestMode();
    RewardedAdGate gate;
};

class StrangeDoor : public hh::Component {
public:
    HH_KIND(StrangeDoor)

private:
    hh::RaycastHit vision;  // last look-at hit

public:
    hh::Animation* Usa = nullptr;
    hh::AudioSource* Audio = nullptr;
    hh::GameObject* Button = nullptr;
    hh::Animator* Texts = nullptr;
    hh::AudioClip* Shut = nullptr;  // the locked sound
    bool Teleport = false;          // passing the opened door loads the next scene

    void Start() override;
    void OnTriggerStay(hh::Collider& other) override;
    void OnTriggerExit() override;
    void OnDestroy() override;

    void ShowRewardedVideo();
    void OnButtonPress();
    static void Describe(hh::KindBuilder<StrangeDoor>& k);

private:
    std::string gameId = RewardedAdGate::GameId();
    std::string mySurfacingId = RewardedAdGate::Placement();
    bool testMode = RewardedAdGate::TestMode();
    RewardedAdGate gate;
};

}  // namespace house
