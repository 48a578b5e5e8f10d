// Animation: a clip player. (The animator with named triggers lives with the HUD, platform/ui.)
//
// Clips are keyframed local transforms written in the scene file:
//   { "type": "Animation",
//     "clips": { "Scene": { "length": 1.0,
//                           "keys": [ { "time": 0, "rotation": [0, 0, 0] },
//                                     { "time": 1, "rotation": [0, 90, 0] } ] } } }
// A key may give "position", "rotation" and/or "scale"; a missing channel is left alone.
// Play("Scene") starts the clip on this object; it is sampled every frame in game time.
//
// It remembers what it last played, for tests and scripts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/runtime.h"

namespace hh {

struct AnimationKey {
    float time = 0;
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec3 position, rotation, scale{1, 1, 1};
};

struct AnimationClip {
    float length = 0;  // seconds; the last key's time when not given
    std::vector<AnimationKey> keys;
};

class Animation : public Component {
public:
    HH_KIND(Animation)
    std::map<std::string, AnimationClip> clips;

    // Starts the named clip from its beginning (game time counts from this call); an unknown
    // name warns once and does nothing.
    void Play(const std::string& clip);
    bool isPlaying() const { return playing_ != nullptr; }
    // The last clip Play() started ("" before any).
    const std::string& lastPlayed() const { return lastPlayed_; }
    // How many times a clip was started, for tests.
    int playCount() const { return playCount_; }

    // Advances the playing clip by dt seconds of game time (called by the animation system).
    void Advance(float dt);
    static void Describe(KindBuilder<Animation>& k);

private:
    friend class AnimationSystem;
    const AnimationClip* playing_ = nullptr;
    float t_ = 0;
    double startTime_ = 0;  // game time of the last Play
    std::string lastPlayed_;
    int playCount_ = 0;
    std::vector<std::string> warned_;
    void Sample();
};

// Samples every playing clip after the frame's routines.
class AnimationSystem : public RuntimeSystem {
public:
    void LatePhase() override;
    void SceneUnloading(Scene&) override { playing_.clear(); }
    // Called by Animation::Play: the clip joins the ones sampled each frame.
    void Playing(Animation* a);

private:
    std::vector<Animation*> playing_;
};

}  // namespace hh
