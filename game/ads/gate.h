// The rewarded-ad gate: the advert protocol every gate kind shares (the three doors and the
// painting).
//
// A gate kind declares the three gate settings as private fields, holds one RewardedAdGate, and
// wires it to its lifecycle:
//
//   void TeleportDoor::Start() { gate.SetUp(gameId, testMode); }
//   void TeleportDoor::ShowRewardedVideo() { gate.ShowRewardedVideo(mySurfacingId); }
//   void TeleportDoor::OnDestroy() { gate.TearDown(); }
//
// The gate object is the listener the advertising service calls back. It keeps no state about
// adverts: the passage never waits for one, and only a failed advert is worth a (warning) line.
#pragma once

#include <string>

#include "platform/ads/ads.h"

namespace house {

class RewardedAdGate final : public hh::AdListener {
public:
    // The game identifier every gate initialises the service with (a project setting).
    static std::string GameId() { return hh::Ads::Account().gameId; }
    // The placement every gate asks for. Fixed in the game: which advert stands behind "video" is
    // the account's business, so a settings file must not move the gates to another placement.
    static std::string Placement() { return "video"; }
    // The gates always initialise the service for test adverts, whatever the settings say.
    static bool TestMode() { return true; }

    // Scene start: listen to the service, then initialise it.
    void SetUp(const std::string& gameId, bool testMode);
    // Shows the placement when an advert is ready; otherwise writes the not-ready line. Never
    // retries and never waits.
    void ShowRewardedVideo(const std::string& placementId);
    // Destroyed, or the scene unloads: stop listening.
    void TearDown();

    void OnAdReady(const std::string& placementId) override;
    void OnAdError(const std::string& message) override;
    void OnAdStarted(const std::string& placementId) override;
    void OnAdFinished(const std::string& placementId, hh::AdResult result) override;
};

}  // namespace house
