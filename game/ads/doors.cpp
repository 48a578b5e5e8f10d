/*
 * Runs three kinds of door that share one passage. While a collider stays in the volume, the
 * trigger callback hands the prompt to the look-at test; a button handler then checks any progress
 * flag the door needs, read from Mecanics and not changed here. An allowed press goes to
 * PassThrough, or just plays sound and clip for a door that only opens. Each door owns a gate,
 * registered in Start and removed in OnDestroy, so those two calls must stay paired.
 */
#include "game/ads/doors.h"

#include "game/core/look_at.h"
#include "game/core/mecanics.h"

namespace house {

namespace {

// The passage every door shares: sound and clip, the advert request, and on to the next scene
// in the same step, advert or not.
template <class Door>
void PassThrough(Door& door) {
    door.Audio->Play();
    door.Usa->Play("Scene");
    // The gate returns no result: it asks for the advert or logs that none is ready, and the scene
    // change follows either way. Coming first, the request is made while this door's gate is still
    // registered.
    door.ShowRewardedVideo();
    AdvanceToNextScene();
}

}  // namespace

// --- TeleportDoor -------------------------------------------------------------------------------

void TeleportDoor::Describe(hh::KindBuilder<TeleportDoor>& k) {
    k.state("vision", &TeleportDoor::vision)
        .field("Usa", &TeleportDoor::Usa)
        .field("Audio", &TeleportDoor::Audio)
        .field("Button", &TeleportDoor::Button)
        .state("gameId", &TeleportDoor::gameId)
        .state("mySurfacingId", &TeleportDoor::mySurfacingId)
        .state("testMode", &TeleportDoor::testMode)
        .handler("OnButtonPress", &TeleportDoor::OnButtonPress)
        .handler("ShowRewardedVideo", &TeleportDoor::ShowRewardedVideo);
}

// gameId is copied from the advert account when the door is constructed, so the account must be
// filled in before that.
void TeleportDoor::Start() { gate.SetUp(gameId, testMode); }
// The service holds the address of gate, a member of this door, so it must be removed before the
// door's memory goes.
void TeleportDoor::OnDestroy() { gate.TearDown(); }
void TeleportDoor::ShowRewardedVideo() { gate.ShowRewardedVideo(mySurfacingId); }

void TeleportDoor::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Door", LookAt::kShort); }
// Stay callbacks end once the player has left, so the prompt has to be hidden here.
void TeleportDoor::OnTriggerExit() { LookAt::Hide(Button); }

void TeleportDoor::OnButtonPress() { PassThrough(*this); }

// --- TeleportDoorSunflower ----------------------------------------------------------------------

void TeleportDoorSunflower::Describe(hh::KindBuilder<TeleportDoorSunflower>& k) {
    k.state("vision", &TeleportDoorSunflower::vision)
        .field("Usa", &TeleportDoorSunflower::Usa)
        .field("Audio", &TeleportDoorSunflower::Audio)
        .field("Button", &TeleportDoorSunflower::Button)
        .field("Texts", &TeleportDoorSunflower::Texts)
        .state("gameId", &TeleportDoorSunflower::gameId)
        .state("mySurfacingId", &TeleportDoorSunflower::mySurfacingId)
        .state("testMode", &TeleportDoorSunflower::testMode)
        .handler("OnButtonPress", &TeleportDoorSunflower::OnButtonPress)
        .handler("OnButtonPressDesert", &TeleportDoorSunflower::OnButtonPressDesert)
        .handler("ShowRewardedVideo", &TeleportDoorSunflower::ShowRewardedVideo);
}

void TeleportDoorSunflower::Start() { gate.SetUp(gameId, testMode); }
void TeleportDoorSunflower::OnDestroy() { gate.TearDown(); }
void TeleportDoorSunflower::ShowRewardedVideo() { gate.ShowRewardedVideo(mySurfacingId); }

void TeleportDoorSunflower::OnTriggerStay(hh::Collider& other) {
    LookAt::Standard(other, vision, Button, "Door", LookAt::kShort);
}
void TeleportDoorSunflower::OnTriggerExit() { LookAt::Hide(Button); }

// The flag is read at the moment of the press. With Wheel1 true and Buried false, this entrance
// passes and the desert one only shows the hint.
void TeleportDoorSunflower::OnButtonPress() { PassIf(Mecanics::Wheel1); }
void TeleportDoorSunflower::OnButtonPressDesert() { PassIf(Mecanics::Buried); }

void TeleportDoorSunflower::PassIf(bool flag) {
    if (!flag) {
        Texts->SetTrigger("Text");
        return;
    }
    PassThrough(*this);
}

// --- StrangeDoor --------------------------------------------------------------------------------

void StrangeDoor::Describe(hh::KindBuilder<StrangeDoor>& k) {
    k.state("vision", &StrangeDoor::vision)
        .field("Usa", &StrangeDoor::Usa)
        .field("Audio", &StrangeDoor::Audio)
        .field("Button", &StrangeDoor::Button)
        .field("Texts", &StrangeDoor::Texts)
        .field("Shut", &StrangeDoor::Shut)
        .field("Teleport", &StrangeDoor::Teleport)
        .state("gameId", &StrangeDoor::gameId)
        .state("mySurfacingId", &StrangeDoor::mySurfacingId)
        .state("testMode", &StrangeDoor::testMode)
        .handler("OnButtonPress", &StrangeDoor::OnButtonPress)
        .handler("ShowRewardedVideo", &StrangeDoor::ShowRewardedVideo);
}

void StrangeDoor::Start() { gate.SetUp(gameId, testMode); }
void StrangeDoor::OnDestroy() { gate.TearDown(); }
void StrangeDoor::ShowRewardedVideo() { gate.ShowRewardedVideo(mySurfacingId); }

void StrangeDoor::OnTriggerStay(hh::Collider& other) { LookAt::Standard(other, vision, Button, "Door", LookAt::kShort); }
void StrangeDoor::OnTriggerExit() { LookAt::Hide(Button); }

void StrangeDoor::OnButtonPress() {
    // The key is tested before Teleport, so a locked door gives the hint and the Shut sound even
    // where Teleport is set. The key is not used up by opening.
    if (!Mecanics::StrangeKey) {
        Texts->SetTrigger("Text");
        Audio->PlayOneShot(Shut, 1.0f);
        return;
    }
    if (Teleport) {
        PassThrough(*this);
        return;
    }
    // Without Teleport the door only opens: no advert, no scene change.
    Audio->Play();
    Usa->Play("Scene");
}

}  // namespace house
