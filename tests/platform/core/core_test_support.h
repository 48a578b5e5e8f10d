// Test kinds, a phase recorder and a runtime fixture shared by the core and HUD tests.
//
// Probe records every hook it gets into Events() ("Start:Door", "Update:Door", "OnDestroy:Door")
// and runs whatever a test hangs on it; PhaseRecorder records the runtime's system phases
// ("physics", "input", "late", "render") into the same list, so one list shows the frame order.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/core/animation.h"
#include "platform/core/kinds.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace hh::testing {

// Everything the test kinds and the phase recorder saw, in order.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

inline int CountEvents(const std::string& e) {
    int n = 0;
    for (auto& x : Events()) n += x == e;
    return n;
}

class Probe : public Component {
public:
    HH_KIND(Probe)
    // Instances alive across every scene: a static outlives scene loads.
    static inline int liveCount = 0;
    static inline int startsEver = 0;

    std::function<void(Probe&)> onStart, onUpdate, onDestroy;
    int starts = 0, updates = 0, destroys = 0, pokes = 0;
    std::vector<float> nudges;
    float lastDelta = -1;  // Time::deltaTime() seen by the last Update

    Probe() { ++liveCount; }
    ~Probe() override { --liveCount; }

    std::string Name() const { return gameObject() ? gameObject()->name() : "?"; }
    void Start() override {
        ++starts;
        ++startsEver;
        Events().push_back("Start:" + Name());
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        lastDelta = Time::deltaTime();
        Events().push_back("Update:" + Name());
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        ++destroys;
        Events().push_back("OnDestroy:" + Name());
        if (onDestroy) onDestroy(*this);
    }
    // Handlers a button or slider binds to.
    void Poke() {
        ++pokes;
        Events().push_back("Poke:" + Name());
    }
    void Nudge(float v) { nudges.push_back(v); }

    static void Describe(KindBuilder<Probe>& k) {
        k.state("starts", &Probe::starts)
            .state("pokes", &Probe::pokes)
            .handler("Poke", &Probe::Poke)
            .handler("Nudge", &Probe::Nudge);
    }
};

// Every plain field type, an enum and private state.
class Scalars : public Component {
public:
    HH_KIND(Scalars)
    enum class Mood { Calm, Uneasy, Terrified };
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string message;
    Vec3 offset{};
    Mood mood = Mood::Calm;

    int hitsForTest() const { return hits_; }
    void Hit() { ++hits_; }

    static void Describe(KindBuilder<Scalars>& k) {
        k.field("flag", &Scalars::flag)
            .field("count", &Scalars::count)
            .field("speed", &Scalars::speed)
            .field("message", &Scalars::message)
            .field("offset", &Scalars::offset)
            .enumField("mood", &Scalars::mood, {"Calm", "Uneasy", "Terrified"})
            .state("hits", &Scalars::hits_)
            .handler("Hit", &Scalars::Hit);
    }

private:
    int hits_ = 0;
};

// One required reference each, so a validation case needs no more than the field it breaks.
class ObjectLink : public Component {
public:
    HH_KIND(ObjectLink)
    GameObject* target = nullptr;
    GameObject* spare = nullptr;  // may stay unassigned
    static void Describe(KindBuilder<ObjectLink>& k) {
        k.field("target", &ObjectLink::target).field("spare", &ObjectLink::spare).optional();
    }
};

class ProbeLink : public Component {
public:
    HH_KIND(ProbeLink)
    Probe* probe = nullptr;
    static void Describe(KindBuilder<ProbeLink>& k) { k.field("probe", &ProbeLink::probe); }
};

class ClipLink : public Component {
public:
    HH_KIND(ClipLink)
    AudioClip* sound = nullptr;
    static void Describe(KindBuilder<ClipLink>& k) { k.field("sound", &ClipLink::sound); }
};

inline void RegisterTestKinds() {
    Registry& r = Registry::Global();
    RegisterCoreKinds(r);
    RegisterUiKinds(r);
    RegisterAudioKinds(r);
    r.Add<Probe>("tests");
    r.Add<Scalars>("tests");
    r.Add<ObjectLink>("tests");
    r.Add<ProbeLink>("tests");
    r.Add<ClipLink>("tests");
}

// Records the runtime's system phases, and what time looked like inside a physics step.
class PhaseRecorder : public RuntimeSystem {
public:
    int physicsSteps = 0;
    std::vector<float> stepArgs, stepDeltas;  // the dt argument, and Time::deltaTime() inside
    bool alwaysInPhysics = true;
    std::function<void(int step)> onPhysics;

    void PhysicsStep(float dt) override {
        ++physicsSteps;
        stepArgs.push_back(dt);
        stepDeltas.push_back(Time::deltaTime());
        if (!Runtime::current() || !Runtime::current()->inPhysicsStep()) alwaysInPhysics = false;
        Events().push_back("physics");
        if (onPhysics) onPhysics(physicsSteps);
    }
    void InputPhase() override { Events().push_back("input"); }
    void LatePhase() override { Events().push_back("late"); }
    void RenderPhase() override { Events().push_back("render"); }
};

// A runtime on the silent devices with the HUD and animation systems and a phase recorder.
class RuntimeTest : public ::testing::Test {
public:
    RuntimeTest() {
        RegisterTestKinds();
        Events().clear();
        phases = rt.AddSystem(std::make_unique<PhaseRecorder>());
        hud = rt.AddSystem(std::make_unique<HudSystem>());
        rt.AddSystem(std::make_unique<AnimationSystem>());
        audio = rt.AddSystem(std::make_unique<SilentAudioDevice>());
    }

    // A scene built in code; objects are added with scene().CreateObject after adopting.
    Scene& NewScene(const std::string& name = "t", int index = 1) {
        return rt.AdoptScene(std::make_unique<Scene>(name, "", index));
    }
    Scene& scene() { return *rt.scene(); }
    // A root (or child) object carrying one Probe.
    Probe* AddProbe(const std::string& name, GameObject* parent = nullptr) {
        return scene().CreateObject(name, parent)->AddComponent<Probe>();
    }
    void StepFrames(int n, float seconds) {
        for (int i = 0; i < n; ++i) rt.Step(seconds);
    }

    Runtime rt;
    PhaseRecorder* phases = nullptr;
    HudSystem* hud = nullptr;
    SilentAudioDevice* audio = nullptr;
};

// A fresh folder under /tmp, removed with its contents at scope exit.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/hh-core-test-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes `text` to `relative` (folders made as needed); returns the full path.
    std::string Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // A tiny mono 16-bit WAV with the given samples.
    std::string WriteWav(const std::string& relative, const std::vector<std::int16_t>& samples,
                         int rate = 8000) const {
        std::string b;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [&](std::uint16_t v) {
            b += char(v & 0xFF);
            b += char(v >> 8);
        };
        std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
        b += "RIFF";
        u32(36 + dataBytes);
        b += "WAVEfmt ";
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(std::uint32_t(rate));
        u32(std::uint32_t(rate * 2));
        u16(2);
        u16(16);
        b += "data";
        u32(dataBytes);
        for (std::int16_t s : samples) u16(std::uint16_t(s));
        return Write(relative, b);
    }

private:
    std::string path_;
};

}  // namespace hh::testing
