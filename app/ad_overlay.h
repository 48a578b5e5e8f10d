// The simulated advert as the player sees it in the window: a few seconds over the game with a
// skip button. Skipping ends it as skipped; waiting it out ends it as finished. The simulated
// ad service hands it every advert it shows (SimulatedAdService::SetPresenter).
//
//   hh::AdOverlay overlay;
//   ads.SetPresenter(&overlay);
//   ...each frame: overlay.Advance(realSeconds); overlay.AppendTo(&hudList);
//   ...a press while overlay.active(): overlay.PointerDown(canvasPosition) and nothing else.
//
// The game runs on beneath it (a passage never waits for its advert); only presses are held
// back. A second advert asked for while one shows waits its turn.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/ads/ads.h"
#include "platform/ui/hud_draw.h"

namespace hh {

class AdOverlay : public AdPresenter {
public:
    // `seconds`: how long an advert plays when nobody skips it (real time, at least 0.5 s).
    explicit AdOverlay(float seconds = 5);
    ~AdOverlay() override;

    void Present(const std::string& placementId, std::function<void(AdResult)> end) override;

    bool active() const { return !queue_.empty(); }
    // Real seconds left of the advert showing now (0 when none).
    float remaining() const { return active() ? seconds_ - elapsed_ : 0; }
    // Lets real time pass; an advert that has played its length ends as finished.
    void Advance(float seconds);
    // A press at `canvas` pixels of a `reference`-sized canvas. While an advert shows the overlay
    // takes every press (true); one on the skip button ends it as skipped.
    bool PointerDown(Vec2 canvas, Vec2 reference);
    // Where the skip button sits on a canvas of `reference` pixels (centre and size).
    static void SkipButton(Vec2 reference, Vec2* centre, Vec2* size);
    // Draws the advert showing now on top of `list` (nothing when none).
    void AppendTo(HudList* list) const;
    // Drops every advert without telling anyone (the service is going away).
    void Abandon() { queue_.clear(); }

private:
    struct Shown {
        std::string placement;
        std::function<void(AdResult)> end;
    };
    void End(AdResult result);

    float seconds_;
    float elapsed_ = 0;
    std::deque<Shown> queue_;
};

}  // namespace hh
