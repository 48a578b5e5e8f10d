/*
 * Plays keyframed clips by writing position, rotation and scale to the component's object. Play
 * selects a clip, applies its first pose at once and enlists the component with AnimationSystem,
 * whose LatePhase then advances it each frame while its object is active. Advance clears playing_
 * at the end of the clip, and the next LatePhase drops the component from the list. ParseClips
 * fills the clips map from scene JSON and guarantees the key order that Sample relies on.
 */
#include "platform/core/animation.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/io/log.h"

namespace hh {

void Animation::Play(const std::string& clip) {
    if (!isAliveComponent()) return;
    auto it = clips.find(clip);
    if (it == clips.end()) {
        // Names already reported are remembered per component, so a call repeated every frame logs
        // once.
        if (std::find(warned_.begin(), warned_.end(), clip) == warned_.end()) {
            warned_.push_back(clip);
            Log::Warning(gameObject()->path() + ": Animation has no clip \"" + clip + "\"; nothing plays");
        }
        return;
    }
    // Points into the clips map. Adding other clips keeps it valid, but erasing this entry while
    // it plays would leave it dangling.
    playing_ = &it->second;
    t_ = 0;
    startTime_ = Time::time();
    if (Runtime* rt = Runtime::current())
        if (auto* sys = rt->system<AnimationSystem>()) sys->Playing(this);
    lastPlayed_ = clip;
    ++playCount_;
    Sample();
}

void Animation::Advance(float dt) {
    if (!playing_) return;
    t_ += dt;
    // Sampled before playing_ is cleared, both because Sample reads it and so that the final pose
    // is applied. With length 1.0, t_ 0.9 and dt 0.2, t_ becomes 1.1, the pose is taken at 1.0 and
    // the clip ends.
    Sample();
    if (t_ >= playing_->length) playing_ = nullptr;
}

void Animation::Sample() {
    const auto& keys = playing_->keys;
    if (keys.empty()) return;
    float t = std::min(t_, playing_->length);
    // Each channel interpolates between the keys that carry it.
    auto channel = [&](bool AnimationKey::*has, Vec3 AnimationKey::*value, auto apply) {
        // a becomes the last key at or before t, b the first one after it; this needs keys sorted
        // by time. For yaw 0 at time 0 and 90 at time 1, t = 0.25 gives u = 0.25 and yaw 22.5. Of
        // two keys at the same time the later wins once t reaches them, which makes an instant
        // jump.
        const AnimationKey* a = nullptr;
        const AnimationKey* b = nullptr;
        for (auto& k : keys) {
            if (!(k.*has)) continue;
            if (k.time <= t) a = &k;
            else if (!b) b = &k;
        }
        if (!a && !b) return;
        // Outside the channel's keys the nearest one is held: both pointers then name the same
        // key, the span is 0 and u is 1.
        if (!a) a = b;
        if (!b) b = a;
        float span = b->time - a->time;
        float u = span > 0 ? (t - a->time) / span : 1;
        Vec3 v = a->*value + (b->*value - a->*value) * std::clamp(u, 0.0f, 1.0f);
        apply(v);
    };
    GameObject* o = gameObject();
    channel(&AnimationKey::hasPosition, &AnimationKey::position, [o](Vec3 v) { o->SetLocalPosition(v); });
    // Angles are blended as plain numbers, not by the shortest turn: 350 to 10 runs backwards
    // through 180.
    channel(&AnimationKey::hasRotation, &AnimationKey::rotation, [o](Vec3 v) { o->SetLocalEulerAngles(v); });
    channel(&AnimationKey::hasScale, &AnimationKey::scale, [o](Vec3 v) { o->SetLocalScale(v); });
}

namespace {
std::string ParseClips(Animation& a, const nlohmann::json& v, SceneResolver&) {
    if (!v.is_object()) return "expected { \"ClipName\": { \"length\": s, \"keys\": [...] }, ... }";
    for (auto& [name, c] : v.items()) {
        if (!c.is_object()) return "clip \"" + name + "\": expected an object with \"keys\"";
        AnimationClip clip;
        for (auto& [key, _] : c.items())
            if (key != "length" && key != "keys") return "clip \"" + name + "\": unknown key \"" + key + "\"";
        // contains() has to come first: operator[] on a const JSON object requires the key to
        // exist.
        if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
            return "clip \"" + name + "\": expected a non-empty \"keys\" array";
        // Starting from 0 also refuses a negative first time. A key without "time" counts as 0, so
        // it passes only while the keys before it are at 0 too.
        float last = 0;
        for (auto& k : c["keys"]) {
            if (!k.is_object()) return "clip \"" + name + "\": each key must be an object";
            AnimationKey key;
            for (auto& [field, value] : k.items()) {
                std::string err;
                if (field == "time") err = detail::SetFloat(key.time, value);
                else if (field == "position") err = detail::SetVec3(key.position, value), key.hasPosition = true;
                else if (field == "rotation") err = detail::SetVec3(key.rotation, value), key.hasRotation = true;
                else if (field == "scale") err = detail::SetVec3(key.scale, value), key.hasScale = true;
                else err = "unknown key field \"" + field + "\" (time, position, rotation, scale)";
                if (!err.empty()) return "clip \"" + name + "\": " + err;
            }
            if (key.time < last) return "clip \"" + name + "\": key times must not decrease";
            last = key.time;
            clip.keys.push_back(key);
        }
        // A given length may differ from the last key's time: a longer one holds the last pose, a
        // shorter one stops playback before the later keys are reached.
        clip.length = last;
        if (c.contains("length")) {
            if (auto err = detail::SetFloat(clip.length, c["length"]); !err.empty()) return "clip \"" + name + "\": " + err;
            if (clip.length < 0) return "clip \"" + name + "\": length must not be negative";
        }
        // Stored only once complete. If a later clip fails to parse, the ones already stored stay
        // in the map.
        a.clips[name] = std::move(clip);
    }
    return "";
}
}  // namespace

void Animation::Describe(KindBuilder<Animation>& k) {
    k.custom("clips", "clips", ParseClips, [](const Animation& a) {
        std::string s;
        for (auto& [n, _] : a.clips) s += (s.empty() ? "" : ",") + n;
        return s;
    });
    k.state("lastPlayed", &Animation::lastPlayed_);
}

void AnimationSystem::LatePhase() {
    Runtime* rt = Runtime::current();
    if (!rt || !rt->scene()) return;
    float dt = rt->deltaTime();
    double now = rt->time();
    // A clip started during this frame has had no game time yet: game time already counts the
    // whole frame before any callback runs, so it starts advancing from the next frame.
    // Only clips that play are visited: a house has hundreds of still doors and drawers.
    std::erase_if(playing_, [](Animation* a) { return !a->isAliveComponent() || !a->isPlaying(); });
    auto playing = playing_;  // Advance never starts clips, but keep the walk independent of it
    // A component on an inactive object is skipped but stays listed, so its clip resumes where it
    // stopped.
    for (Animation* a : playing)
        if (a->gameObject()->activeInHierarchy())
            a->Advance(std::min(dt, static_cast<float>(std::max(0.0, now - a->startTime_))));
}

void AnimationSystem::Playing(Animation* a) {
    // Restarting a clip that still plays must not list the component twice, or it would advance
    // twice per frame.
    if (std::find(playing_.begin(), playing_.end(), a) == playing_.end()) playing_.push_back(a);
}

}  // namespace hh
