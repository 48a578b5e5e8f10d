// The fixture the room-puzzle tests share: the scenes of tests/scenes/rooms on the headless driver.
//
// Every station stands at x = X around z = 5.5; StandAt(X) puts the player inside its volume with
// the camera about a unit from the targets. Settle() steps long enough for at least two physics steps.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "game/core/mecanics.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace house::testing {

// Scene indices of tests/scenes/rooms.
inline constexpr int kHall = 0;
inline constexpr int kFuseRoom = 1;
inline constexpr int kVentRoom = 2;
inline constexpr int kBathroom = 3;
inline constexpr int kAttic = 4;

class RoomsTest : public ::testing::Test {
protected:
    RoomsTest() : d(Options()) { AttachGame(d); }

    static hh::DriverOptions Options() {
        hh::DriverOptions o;
        o.scenesFolder = "tests/scenes/rooms";
        return o;
    }

    void Load(int index) {
        ASSERT_EQ(d.Load(index), "");
        d.Frame();  // Start has run; the player stands in no volume yet
    }
    void StandAt(float x, float z = 5) { ASSERT_EQ(d.Teleport({x, 1, z}), ""); }
    // Teleports into a station, looks at `target` and lets the look-at test run.
    void Face(float x, const std::string& target, float z = 5) {
        StandAt(x, z);
        ASSERT_EQ(d.LookAt(target), "");
        Settle();
    }
    void LookDown() { ASSERT_EQ(d.Look(0, 89), ""); }  // at the floor, an untagged collider
    void LookUp() { ASSERT_EQ(d.Look(0, -89), ""); }   // at nothing
    void Leave() {  // out of every volume
        StandAt(0, -20);
        Settle();
    }
    void Settle() { d.Frames(3); }

    void Press(const std::string& prompt) { ASSERT_EQ(d.Press(prompt), ""); }
    // Two clicks delivered in one input phase, with no physics step between them.
    void DoubleClick(const std::string& prompt) {
        auto* b = d.Find(prompt)->GetComponent<hh::Button>();
        auto* hud = d.runtime().system<hh::HudSystem>();
        hud->QueueClick(b);
        hud->QueueClick(b);
        d.Frame();
    }
    // Calls a handler the way a bound button would, whether or not the prompt is shown.
    void Call(const std::string& path, const std::string& kind, const std::string& handler) {
        hh::GameObject* o = d.Find(path);
        ASSERT_NE(o, nullptr) << path;
        for (auto& c : o->components())
            if (c->kind() && c->kind()->name == kind && c->isAliveComponent()) {
                const hh::HandlerInfo* h = c->kind()->FindHandler(handler);
                ASSERT_NE(h, nullptr) << kind << "." << handler;
                hh::Component* target = c.get();
                d.runtime().InvokeRaw([h, target] { h->call(*target); });
                return;
            }
        FAIL() << path << " has no live " << kind;
    }

    bool Shown(const std::string& path) const {
        hh::GameObject* o = d.Find(path);
        return o && o->activeInHierarchy();
    }
    bool Alive(const std::string& path) const { return d.Find(path) != nullptr; }
    // A field or private state read by name: "Path#Kind.name".
    std::string Field(const std::string& ref) const {
        std::string err;
        std::string v = d.Field(ref, &err);
        EXPECT_EQ(err, "") << ref;
        return v;
    }
    // Whether the object still carries a live component of that kind.
    bool HasLive(const std::string& path, const std::string& kind) const {
        hh::GameObject* o = d.Find(path);
        if (!o) return false;
        for (auto& c : o->components())
            if (c->kind() && c->kind()->name == kind && c->isAliveComponent()) return true;
        return false;
    }
    int Triggers(const std::string& animatorPath) const {
        return d.Find(animatorPath)->GetComponent<hh::Animator>()->triggerCount("Text");
    }
    std::string LastClip(const std::string& path) const {
        return d.Find(path)->GetComponent<hh::Animation>()->lastPlayed();
    }
    int ClipCount(const std::string& path) const { return d.Find(path)->GetComponent<hh::Animation>()->playCount(); }
    // Plays on the source at `path` of the clip `clip` ("sounds/x.wav"); oneShot -1: either kind.
    int Plays(const std::string& path, const std::string& clip, int oneShot = -1) {
        int n = 0;
        for (auto& p : d.audio().plays())
            if (p.source == path && p.clip == clip && (oneShot < 0 || p.oneShot == (oneShot == 1))) {
                EXPECT_FLOAT_EQ(p.volume, 1.0f) << path << " " << clip;
                ++n;
            }
        return n;
    }
    void SetActive(const std::string& path, bool on) { d.Find(path)->SetActive(on); }
    void MoveCat(hh::Vec3 p) {
        d.Find("Cat")->SetPosition(p);
        Settle();
    }

    hh::Driver d;
};

}  // namespace house::testing
