// The driver: one runtime with every headless service attached, and the actions a player takes.
//
// The scripted runner (`house run --headless --script F`) and the GoogleTest fixtures share it:
//
//   hh::Driver d({.scenesFolder = "tests/scenes"});
//   d.Load(1);
//   d.LookAt("Bedroom/Cabinet/Drawer3");
//   d.Frames(3);
//   ASSERT_EQ(d.Press("HUD/Canvas3"), "");
//
// Actions return "" on success or a message saying what was wrong. Frames advance at 1/fps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/runtime.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"

namespace hh {

struct DriverOptions {
    std::string scenesFolder = "scenes";  // holds scenes.json
    std::string dataDir;                  // prefs live here; empty: prefs in memory only
    bool prefsReadOnly = false;           // tools: start from the prefs stored in dataDir, as play
                                          // would, but keep every change in memory (never written)
    float fps = 60;
    bool verbose = false;
    bool quiet = true;                    // keep log lines off stderr (they are still captured)
    ProjectSettings settings;             // also configures the simulated ad service (adSimulated...)
    bool render = false;                  // attach a RenderSystem on the headless GL context (pictures,
                                          // screenshots); off, logic runs need no GL at all
    // Makes the sound device (the window's plays for real); empty: a silent one. Either records
    // every play.
    std::function<std::unique_ptr<AudioDevice>()> audioDevice;
};

class Driver {
public:
    explicit Driver(DriverOptions options = {});
    ~Driver();

    Runtime& runtime() { return *runtime_; }
    Prefs& prefs() { return *prefs_; }
    AudioDevice& audio() { return *audio_; }
    SimulatedAdService& ads() { return *ads_; }
    ScopedLogCapture& log() { return *log_; }
    const DriverOptions& options() const { return options_; }
    // Errors from reading the scene list (empty when it was fine).
    const std::vector<std::string>& sceneListErrors() const { return listErrors_; }

    // --- Time ---
    void Frame();
    void Frames(int n);
    void Wait(float seconds);

    // --- Actions ---
    std::string Load(int index);  // requests the load and steps one frame so it takes effect
    // `step` false: the action waits for the next frame instead of stepping one itself (two
    // presses then land in the same frame, and so within one physics step).
    std::string Teleport(Vec3 p, bool step = true);
    // Puts any object at world position `p` (a body through a trigger volume, say): at once, or
    // along a straight line over `seconds` of frames.
    std::string Move(const std::string& path, Vec3 p, float seconds = 0, bool step = true);
    std::string Walk(float dx, float dz, float seconds);
    std::string LookAt(const std::string& path);
    std::string Look(float yaw, float pitch);
    std::string Press(const std::string& path, bool step = true);
    std::string Slide(const std::string& path, float value, bool step = true);
    void Key(const std::string& name, bool down);
    void KeyTap(const std::string& name);
    void Mouse(int button, bool down);
    void MouseMove(float dx, float dy);
    std::string Drag(const std::string& path, float dx, float dy);

    // --- Reading state ---
    GameObject* Find(const std::string& path) const;
    GameObject* player() const;
    // A component's field or private state as text, from "Path#Kind.name".
    std::string Field(const std::string& ref, std::string* error) const;

    // How `expect flag NAME` reads the game's progress flags; set by whoever knows the game.
    std::function<bool(const std::string& name, bool* value)> flagReader;
    // How `set flag NAME VALUE` writes one; false when there is no such flag.
    std::function<bool(const std::string& name, bool value)> flagWriter;

private:
    DriverOptions options_;
    std::unique_ptr<ScopedLogCapture> log_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Runtime> runtime_;
    AudioDevice* audio_ = nullptr;
    SimulatedAdService* ads_ = nullptr;
    std::vector<std::string> listErrors_;
    bool stderrWas_ = true;
};

// Adds the platform's systems (physics, HUD, animation, sound) to a runtime: `audio`, or a
// silent device when it is null. The simulated ad service follows the ad settings of `settings`.
void AddHeadlessSystems(Runtime& runtime, const ProjectSettings& settings = {},
                        std::unique_ptr<AudioDevice> audio = nullptr);
// Registers every platform kind (core, physics, controls, UI, audio) with `r`.
void RegisterPlatformKinds(Registry& r);

}  // namespace hh
