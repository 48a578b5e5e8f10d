/*
 * Turns two per-frame polls into feedback: ground covered by the object becomes footstep
 * one-shots, and new entries in the audio device's play list become caption text. Each component
 * keeps a cursor from its last frame (last_, seen_), which Start sets so that earlier movement or
 * sounds do not count as new. Show keeps the captions flag, the button label and the visible text
 * in step, while only a button press writes the choice to the prefs.
 */
#include "game/player/sound.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/io/prefs.h"

namespace house {

namespace {
hh::AudioDevice* Device() {
    hh::Runtime* rt = hh::Runtime::current();
    return rt ? rt->system<hh::AudioDevice>() : nullptr;
}
}  // namespace

void Footsteps::Start() { last_ = gameObject()->position(); }

void Footsteps::Update() {
    const hh::Vec3 at = gameObject()->position();
    // Up and down (stairs, a crouch) are not steps of their own: only the ground covered counts.
    const float moved = std::hypot(at.x - last_.x, at.z - last_.z);
    last_ = at;
    // NaN > kTeleport is false, so non-finite distances need their own test; once added, a NaN
    // would stay in walked_.
    if (!std::isfinite(moved) || moved > kTeleport) {
        walked_ = 0;
        return;
    }
    walked_ += moved;
    // A stride of 0.05 or less mutes the steps and also keeps a zero divisor out of fmod.
    if (stride <= 0.05f || walked_ < stride) return;
    // With stride 0.75, 0.7 carried plus 1.4 gives 2.1: one sound, and 0.6 is kept towards the
    // next.
    walked_ = std::fmod(walked_, stride);  // one step a frame, however far it went
    if (Audio) Audio->PlayOneShot(Audio->clip, 1);
}

void Footsteps::Describe(hh::KindBuilder<Footsteps>& k) {
    k.field("Audio", &Footsteps::Audio).optional().field("stride", &Footsteps::stride).state("walked", &Footsteps::walked_);
}

void Captions::Start() {
    if (auto* d = Device()) seen_ = d->plays().size();
    on_ = hh::PrefsStore().GetInt("Captions", 0) == 1;
    Show(on_);
}

void Captions::Show(bool on) {
    on_ = on;
    if (Toggle) Toggle->label = on ? "Captions: on" : "Captions: off";
    if (!on) {
        until_ = -1;
        if (Text) Text->gameObject()->SetActive(false);
    }
}

void Captions::OnButtonPress() {
    Show(!on_);
    hh::PrefsStore().SetInt("Captions", on_ ? 1 : 0);
}

void Captions::Update() {
    const double now = hh::Time::time();
    if (auto* d = Device()) {
        const auto& plays = d->plays();
        if (plays.size() < seen_) seen_ = 0;  // someone cleared the list
        const std::string* newest = nullptr;
        // Starts at whichever is later, the cursor or the first index the list still offers. Later
        // matches overwrite earlier ones, and unknown clips leave the match alone.
        for (size_t i = std::max(seen_, plays.first()); i < plays.size(); ++i)
            if (auto it = captions.find(plays[i].clip); it != captions.end()) newest = &it->second;
        // Moves on even while captions are off, so switching them on does not caption old sounds.
        seen_ = plays.size();
        if (newest && on_ && Text) {
            Text->SetText(*newest);
            Text->gameObject()->SetActive(true);
            until_ = now + seconds;
        }
    }
    if (until_ >= 0 && now >= until_) {
        until_ = -1;
        if (Text) Text->gameObject()->SetActive(false);
    }
    // The line sits where the desktop options panel has its Back button: while time stands
    // still (every panel pauses) it steps aside, and it comes back for the time it had left.
    if (until_ >= 0 && Text) {
        const bool paused = hh::Time::timeScale() <= 0;
        if (Text->gameObject()->activeSelf() == paused) Text->gameObject()->SetActive(!paused);
    }
}

void Captions::Describe(hh::KindBuilder<Captions>& k) {
    k.field("Text", &Captions::Text).optional()
        .field("Toggle", &Captions::Toggle).optional()
        .field("seconds", &Captions::seconds)
        .state("on", &Captions::on_)
        .handler("OnButtonPress", &Captions::OnButtonPress)
        .custom("captions", "{ \"sounds/clip.wav\": \"what it says\", ... }",
                [](Captions& c, const nlohmann::json& v, hh::SceneResolver&) -> std::string {
                    if (!v.is_object()) return "expected { \"sounds/door.wav\": \"a door creaks\", ... }";
                    // Entries stored before a bad one stay in the map when the error is returned.
                    for (auto& [clip, text] : v.items()) {
                        if (!text.is_string()) return clip + ": expected a text";
                        c.captions[clip] = text.get<std::string>();
                    }
                    return "";
                },
                [](const Captions& c) {
                    std::string s;
                    for (auto& [clip, text] : c.captions) s += (s.empty() ? "" : "; ") + clip + "=" + text;
                    return s;
                });
}

}  // namespace house
