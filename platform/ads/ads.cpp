#include "platform/ads/ads.h"

#include <algorithm>

#include "platform/io/log.h"

namespace hh {

namespace {

constexpr const char* kResultNames[] = {"failed", "skipped", "finished"};

// Scaled sums of frame times land a hair short of a due time; allow for it.
constexpr double kDueEpsilon = 1e-6;

// Answers a runtime that has no advertising service: nothing is ever ready, nothing is heard.
class NoAdService final : public AdService {
public:
    const AdAccount& account() const override { return account_; }
    void AddListener(AdListener*) override {}
    void RemoveListener(AdListener*) override {}
    void Initialize(const std::string&, bool) override {}
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&) override {}

private:
    AdAccount account_ = AdAccount::FromSettings(ProjectSettings{});
};

}  // namespace

const char* AdResultName(AdResult r) {
    auto i = static_cast<size_t>(r);
    return i < std::size(kResultNames) ? kResultNames[i] : "unknown";
}

bool ParseAdResult(std::string_view name, AdResult* out) {
    for (size_t i = 0; i < std::size(kResultNames); ++i)
        if (name == kResultNames[i]) {
            *out = static_cast<AdResult>(i);
            return true;
        }
    return false;
}

AdAccount AdAccount::FromSettings(const ProjectSettings& s) { return {s.adGameId, s.adTestMode, s.adPlacement}; }

SimulatedAdConfig SimulatedAdConfig::FromSettings(const ProjectSettings& s) {
    SimulatedAdConfig c;
    c.ready = s.adSimulatedReady;
    c.delaySeconds = s.adSimulatedDelay;
    if (!ParseAdResult(s.adSimulatedResult, &c.result)) {
        // The settings loader only lets the three names through; anything else is our own slip.
        Log::Warning("simulated adverts: unknown result \"" + s.adSimulatedResult + "\"; they will end as failed");
        c.result = AdResult::Failed;
    }
    return c;
}

// --- The simulated service ----------------------------------------------------------------------

SimulatedAdService::SimulatedAdService(AdAccount account, SimulatedAdConfig config) : account_(std::move(account)) {
    Configure(config);
}

void SimulatedAdService::Configure(SimulatedAdConfig config) {
    // A delay that is negative or not a number means "at once".
    if (!(config.delaySeconds >= 0)) config.delaySeconds = 0;
    config_ = config;
}

void SimulatedAdService::AddListener(AdListener* listener) {
    if (!listener || HasListener(listener)) return;
    listeners_.push_back(listener);
}

void SimulatedAdService::RemoveListener(AdListener* listener) { std::erase(listeners_, listener); }

bool SimulatedAdService::HasListener(const AdListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void SimulatedAdService::Initialize(const std::string& gameId, bool testMode) {
    ++initializeCount_;
    if (initializeCount_ > 1) {
        // Every gate of every scene initialises; only a change of account is worth a word.
        if (gameId != gameId_ || testMode != testMode_)
            Log::Warning("adverts: initialised again as game \"" + gameId + "\"" + (testMode ? " (test mode)" : "") +
                         "; keeping game \"" + gameId_ + "\"" + (testMode_ ? " (test mode)" : ""));
        return;
    }
    gameId_ = gameId;
    testMode_ = testMode;
    if (config_.ready) Queue(0, Event::Ready, account_.placement);
}

bool SimulatedAdService::HasAdvert(const std::string& placementId) const {
    return initialized() && config_.ready && placementId == account_.placement;
}

bool SimulatedAdService::IsReady(const std::string& placementId) const {
    ++readyChecks_;
    return HasAdvert(placementId);
}

void SimulatedAdService::Show(const std::string& placementId) {
    if (!HasAdvert(placementId)) {
        Queue(0, Event::Error, "no advert is ready for placement \"" + placementId + "\"");
        return;
    }
    ++shows_;
    Queue(0, Event::Started, placementId);
    if (presenter_) {
        // The ending is queued like any other callback, so listeners hear it in a late phase.
        presenter_->Present(placementId, [this, placementId](AdResult r) { Queue(0, Event::Finished, placementId, r); });
        return;
    }
    Queue(config_.delaySeconds, Event::Finished, placementId, config_.result);
}

void SimulatedAdService::Queue(double delay, Event e, std::string text, AdResult result) {
    Callback c{clock_ + delay, e, std::move(text), result};
    // Keep the queue in due order; equal due times keep the order they were asked in.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), c.due,
                               [](double due, const Callback& other) { return due < other.due; });
    pending_.insert(at, std::move(c));
}

void SimulatedAdService::LatePhase() {
    if (Runtime* rt = Runtime::current()) clock_ += rt->unscaledDeltaTime();
    // A callback may make a listener show another advert; that one waits for a later frame.
    size_t dueNow = 0;
    while (dueNow < pending_.size() && pending_[dueNow].due <= clock_ + kDueEpsilon) ++dueNow;
    std::vector<Callback> now(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(dueNow));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(dueNow));
    for (const Callback& c : now) Deliver(c);
}

void SimulatedAdService::Deliver(const Callback& c) {
    // A listener may remove itself or another one while being told.
    std::vector<AdListener*> snapshot = listeners_;
    for (AdListener* l : snapshot) {
        if (!HasListener(l)) continue;
        switch (c.event) {
            case Event::Ready: l->OnAdReady(c.text); break;
            case Event::Error: l->OnAdError(c.text); break;
            case Event::Started: l->OnAdStarted(c.text); break;
            case Event::Finished: l->OnAdFinished(c.text, c.result); break;
        }
    }
}

// --- Facades ------------------------------------------------------------------------------------

namespace Ads {

AdService& Service() {
    static NoAdService none;
    Runtime* rt = Runtime::current();
    AdService* s = rt ? rt->system<AdService>() : nullptr;
    return s ? *s : none;
}

const AdAccount& Account() { return Service().account(); }

}  // namespace Ads

}  // namespace hh
