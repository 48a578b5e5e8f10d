// Rewarded video adverts: the service the game asks for adverts, and a simulated one.
//
//   hh::AdService& ads = hh::Ads::Service();
//   ads.AddListener(&gate);                      // several listeners at once are fine
//   ads.Initialize(account.gameId, true);        // every caller may initialise again
//   if (ads.IsReady("video")) ads.Show("video");
//   ...
//   ads.RemoveListener(&gate);                   // before the listener goes away
//
// Callbacks (ready, error, started, finished) reach every listener registered when they are
// delivered, always on the main thread and never inside the call that caused them.
// The game's account settings (game identifier, test mode, placement) come from the project
// settings and are read through Ads::Account(). A runtime without a service answers through a
// stand-in that never has an advert ready.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/io/settings.h"

namespace hh {

// How an advert ended, as the service reports it.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };
// "failed", "skipped", "finished".
const char* AdResultName(AdResult r);
// Reads one of the names above; false (and *out untouched) for anything else.
bool ParseAdResult(std::string_view name, AdResult* out);

// Told of what the service does. Every callback runs on the main thread.
class AdListener {
public:
    // An advert for the placement can be shown now.
    virtual void OnAdReady(const std::string& placementId) = 0;
    // Something went wrong inside the service.
    virtual void OnAdError(const std::string& message) = 0;
    // An advert for the placement began to play.
    virtual void OnAdStarted(const std::string& placementId) = 0;
    // An advert for the placement ended with `result`.
    virtual void OnAdFinished(const std::string& placementId, AdResult result) = 0;

protected:
    ~AdListener() = default;
};

// The game's advertising account, from the project settings.
struct AdAccount {
    std::string gameId;     // seven decimal digits, issued by the advertising service
    bool testMode = true;   // ask for test adverts only
    std::string placement;  // the rewarded video placement

    static AdAccount FromSettings(const ProjectSettings& s);
};

// The operations the game uses.
class AdService {
public:
    virtual ~AdService() = default;
    // The account the service was set up for.
    virtual const AdAccount& account() const = 0;
    // Adds a listener; adding one that is already there changes nothing.
    virtual void AddListener(AdListener* listener) = 0;
    // Removes a listener; it hears nothing more, even of callbacks already on their way.
    virtual void RemoveListener(AdListener* listener) = 0;
    // Starts the service for a game; calling it again with the same values is harmless.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // Whether an advert for the placement can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    // Plays an advert for the placement; the outcome arrives through the callbacks.
    virtual void Show(const std::string& placementId) = 0;
};

// Shows a playing advert to the player (the window's overlay). Headless runs have none, and the
// simulated service then ends every advert as configured.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // An advert for `placementId` starts now; the presenter calls `end` once, on the main thread,
    // with how the player left it (skipped, or watched to the end).
    virtual void Present(const std::string& placementId, std::function<void(AdResult)> end) = 0;
};

// How the simulated service behaves (the project settings hold the defaults).
struct SimulatedAdConfig {
    bool ready = false;                  // whether the placement has an advert once initialised
    AdResult result = AdResult::Failed;  // how every advert ends
    float delaySeconds = 0;              // real seconds from Show to the finished callback

    static SimulatedAdConfig FromSettings(const ProjectSettings& s);
};

// A service that plays no real advert: it answers as configured and delivers each callback in the
// late phase of the frame in which it is due (real time, so a paused game still sees adverts end).
class SimulatedAdService : public RuntimeSystem, public AdService {
public:
    SimulatedAdService(AdAccount account, SimulatedAdConfig config);

    void AddListener(AdListener* listener) override;
    void RemoveListener(AdListener* listener) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    void LatePhase() override;

    const AdAccount& account() const override { return account_; }
    const SimulatedAdConfig& config() const { return config_; }
    // Changes the behaviour from now on; adverts already playing end as they were going to.
    void Configure(SimulatedAdConfig config);
    // With a presenter, a shown advert ends when the presenter says (its result, not the
    // configured one); nullptr goes back to the configured ending. Not owned.
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }

    // --- What happened, for tests and scripts ---
    bool initialized() const { return initializeCount_ > 0; }
    int initializeCount() const { return initializeCount_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    bool HasListener(const AdListener* listener) const;
    // IsReady() calls so far.
    int readyChecks() const { return readyChecks_; }
    int shows() const { return shows_; }
    // Callbacks not delivered yet.
    int pendingCallbacks() const { return static_cast<int>(pending_.size()); }

private:
    enum class Event { Ready, Error, Started, Finished };
    struct Callback {
        double due;  // on the service's clock, seconds
        Event event;
        std::string text;  // placement, or the message of an error
        AdResult result;
    };
    bool HasAdvert(const std::string& placementId) const;
    void Queue(double delay, Event e, std::string text, AdResult result = AdResult::Failed);
    void Deliver(const Callback& c);

    AdAccount account_;
    SimulatedAdConfig config_;
    AdPresenter* presenter_ = nullptr;
    std::vector<AdListener*> listeners_;
    std::deque<Callback> pending_;  // in the order they fall due
    double clock_ = 0;              // real seconds of late phases seen
    int initializeCount_ = 0;
    std::string gameId_;
    bool testMode_ = true;
    mutable int readyChecks_ = 0;  // bookkeeping for tests; the answers never depend on it
    int shows_ = 0;
};

namespace Ads {
// The running runtime's advertising service, or a stand-in that never has an advert ready.
AdService& Service();
// The game's account settings as the running runtime's service was given them (the project
// defaults when there is no service).
const AdAccount& Account();
}  // namespace Ads

}  // namespace hh
