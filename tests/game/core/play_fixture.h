// A driven game for the interaction tests: one scenes folder, the whole game attached, and the
// few readings the tests make again and again.
//
// Frames run at 50 per second, so every frame holds exactly one physics step: a test can say
// "in the next step" and mean "after the next Frame()".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "game/core/mecanics.h"
#include "platform/core/animation.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace house::testing {

class Play {
public:
    explicit Play(const char* scenesFolder) : d(Options(scenesFolder)) { AttachGame(d); }

    hh::Driver d;

    // Loads scene `index`; fails the test when it cannot.
    void Load(int index) { ASSERT_EQ(d.Load(index), "") << "scene index " << index; }

    // Puts the player on the floor at (x, z) of the scene, facing +Z.
    void StandAt(float x, float z = 0) {
        ASSERT_EQ(d.Teleport({x, 1, z}), "");
        ASSERT_EQ(d.Look(0, 0), "");
        d.Frame();
    }
    // Aims the camera at an object and lets a physics step look.
    void Face(const std::string& path) {
        ASSERT_EQ(d.LookAt(path), "") << path;
        d.Frame();
    }
    // Looks straight up, where nothing is within reach.
    void LookAtSky() {
        ASSERT_EQ(d.Look(0, -85), "");
        d.Frame();
    }

    bool Shown(const std::string& path) const {
        hh::GameObject* o = d.Find(path);
        return o && o->activeInHierarchy();
    }
    // True while something of that path still exists (shown or not).
    bool Alive(const std::string& path) const { return d.Find(path) != nullptr; }

    // A component's field or private state as text.
    std::string Field(const std::string& ref) const {
        std::string err;
        std::string v = d.Field(ref, &err);
        EXPECT_EQ(err, "") << ref;
        return v;
    }

    std::string LastClip(const std::string& path) const {
        hh::GameObject* o = d.Find(path);
        auto* a = o ? o->GetComponent<hh::Animation>() : nullptr;
        return a ? a->lastPlayed() : "(no Animation)";
    }
    int ClipCount(const std::string& path) const {
        hh::GameObject* o = d.Find(path);
        auto* a = o ? o->GetComponent<hh::Animation>() : nullptr;
        return a ? a->playCount() : -1;
    }
    int Triggers(const std::string& path, const std::string& name = "Text") const {
        hh::GameObject* o = d.Find(path);
        auto* a = o ? o->GetComponent<hh::Animator>() : nullptr;
        return a ? a->triggerCount(name) : -1;
    }

    // Plays since the last MarkSounds() whose clip or source is `what`.
    int Sounds(const std::string& what) {
        int n = 0;
        const auto& plays = d.audio().plays();
        for (size_t i = soundMark_; i < plays.size(); ++i)
            if (plays[i].clip == what || plays[i].source == what) ++n;
        return n;
    }
    // The one play of `what` since the mark; fails when there is not exactly one.
    hh::PlayRecord OnlySound(const std::string& what) {
        const auto& plays = d.audio().plays();
        hh::PlayRecord found{};
        int n = 0;
        for (size_t i = soundMark_; i < plays.size(); ++i)
            if (plays[i].clip == what || plays[i].source == what) {
                found = plays[i];
                ++n;
            }
        EXPECT_EQ(n, 1) << "plays of " << what;
        return found;
    }
    void MarkSounds() { soundMark_ = d.audio().plays().size(); }

    // Presses a prompt; fails the test when it is not shown.
    void Press(const std::string& path) { ASSERT_EQ(d.Press(path), "") << path; }
    // Several presses of one prompt in the same frame, as fast taps land.
    void PressTimes(const std::string& path, int times) {
        auto* b = d.Find(path)->GetComponent<hh::Button>();
        for (int i = 0; i < times; ++i) d.runtime().system<hh::HudSystem>()->QueueClick(b);
        d.Frame();
    }
    // Calls a handler of the first component of `kind` on `path` directly, as a button bound to it
    // anywhere would.
    void Call(const std::string& path, const std::string& kind, const std::string& handler) {
        hh::GameObject* o = d.Find(path);
        ASSERT_NE(o, nullptr) << path;
        for (auto& c : o->components())
            if (c->kind() && c->kind()->name == kind) {
                const hh::HandlerInfo* h = c->kind()->FindHandler(handler);
                ASSERT_NE(h, nullptr) << kind << "." << handler;
                hh::Component* comp = c.get();
                d.runtime().InvokeRaw([h, comp] { h->call(*comp); });
                return;
            }
        FAIL() << path << " has no " << kind;
    }

    // Moves the scene's stray body ("Cat") to a world position.
    void MoveCat(hh::Vec3 p) { d.Find("Cat")->SetPosition(p); }

    static void ClearFlags() {
        for (const char* n : kFlagNames) *Mecanics::FindFlag(n) = false;
    }
    static void SetAllFlags() {
        for (const char* n : kFlagNames) *Mecanics::FindFlag(n) = true;
    }
    static constexpr const char* kFlagNames[] = {
        "KeyBedroom", "KeyOffice", "KeyBasement", "AtticStick", "AtticStickReady", "Fuse", "FuseActive",
        "Screwdriver", "Wheel1", "Wheel2", "Ducttape", "StrangeKey", "Stairs", "Bolt", "Paint", "Pump",
        "Shovel", "Buried", "Hammer", "Fetus", "Body"};

private:
    static hh::DriverOptions Options(const char* folder) {
        hh::DriverOptions o;
        o.scenesFolder = folder;
        o.fps = 50;
        return o;
    }
    size_t soundMark_ = 0;
};

}  // namespace house::testing
