#include "game/ads/gate.h"

#include "platform/io/log.h"

namespace house {

void RewardedAdGate::SetUp(const std::string& gameId, bool testMode) {
    hh::AdService& ads = hh::Ads::Service();
    ads.AddListener(this);
    ads.Initialize(gameId, testMode);
}

void RewardedAdGate::ShowRewardedVideo(const std::string& placementId) {
    hh::AdService& ads = hh::Ads::Service();
    if (ads.IsReady(placementId)) {
        ads.Show(placementId);
        return;
    }
    hh::Log::Info("Rewarded video is not ready at the moment! Please try again later!");
}

void RewardedAdGate::TearDown() { hh::Ads::Service().RemoveListener(this); }

// Readiness, service errors and the start of an advert change nothing for the player.
void RewardedAdGate::OnAdReady(const std::string&) {}
void RewardedAdGate::OnAdError(const std::string&) {}
void RewardedAdGate::OnAdStarted(const std::string&) {}

void RewardedAdGate::OnAdFinished(const std::string&, hh::AdResult result) {
    // A skipped or watched advert changes nothing either: the passage never depended on it.
    if (result == hh::AdResult::Failed) hh::Log::Warning("The ad did not finish due to an error.");
}

}  // namespace house
