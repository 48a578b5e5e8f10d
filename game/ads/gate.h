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
    // The placement every gate asks for ("video").
    static std::string Placement() { return hh::Ads::Account().placement; }
    // Whether the service is initialised for test adverts only (true).
    static bool TestMode() { return hh::Ads::Account().testMode; }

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
