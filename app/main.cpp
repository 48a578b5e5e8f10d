// house: the game's executable.
//
//   house play [--windowed|--fullscreen] [--resolution WxH]   the game in a window (the default
//                                                               command where a display exists)
//   house play --check                                          can a window open here? (exit 0/1)
//   house run --headless --script FILE [--verbose] [--fps N]  a walkthrough script
//   house run --headless --scene N --frames F                  load a scene, step it, print the log
//   house run --headless --script FILE --screenshots           ... and a capture after every scene load
//   house run --headless --script FILE --render                ... rendering on, so K/V captures write files
//   house shot --scene N [--format ppm|raw|png|jpg] [--size WxH]   one capture of the main camera;
//                                                               prints the file written
//   house validate [--scenes DIR] [FILES...]                   check scene files
//   house components                                            every kind with its fields and handlers
// Common options: --scenes DIR (default scenes), --data-dir DIR (default the persistent data folder).
// The simulated ad service follows the project settings unless told otherwise:
//   --ads ready|notready   --ad-result failed|skipped|finished   --ad-delay SECONDS (0..60)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/play.h"
#include "app/script.h"
#include "platform/core/camera.h"
#include "platform/ads/ads.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/io/data_folder.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/settings.h"
#include "tools/screenshot/screenshot.h"

namespace {

struct Args {
    std::string command;
    std::string scenes = "scenes";
    std::string dataDir;
    std::string script;
    int scene = -1;
    int frames = 60;
    float fps = 60;
    bool headless = false;
    bool verbose = false;
    bool fresh = false;
    bool screenshots = false;               // run: a capture of the main camera after every scene load
    bool render = false;                    // run: pictures headless, so the scenes' K captures write files
    std::string format;                     // shot: ppm|raw|png|jpg; empty keeps the scene's
    int width = 0, height = 0;              // shot: --size; 0 keeps the scene's
    std::optional<bool> adsReady;           // overrides the settings' adSimulatedReady
    std::optional<std::string> adResult;    // ... adSimulatedResult
    std::optional<float> adDelay;           // ... adSimulatedDelay
    std::vector<std::string> files;
    std::vector<std::string> rest;  // options for other commands (play, shot)
};

int Usage() {
    std::fprintf(stderr,
                 "usage: house play | run --headless (--script FILE | --scene N --frames F) [--screenshots] [--render] |\n"
                 "       shot --scene N [--format ppm|raw|png|jpg] [--size WxH] | validate [FILES] | components\n"
                 "options: --scenes DIR, --data-dir DIR, --fps N, --verbose,\n"
                 "         --ads ready|notready, --ad-result failed|skipped|finished, --ad-delay SECONDS\n");
    return 2;
}

bool ParseArgs(int argc, char** argv, Args* a, std::string* error) {
    int i = 1;
    if (i < argc && argv[i][0] != '-') a->command = argv[i++];
    auto value = [&](const char* name) -> const char* {
        if (i + 1 >= argc) {
            *error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (; i < argc; ++i) {
        std::string s = argv[i];
        const char* v = nullptr;
        if (s == "--scenes") {
            if (!(v = value("--scenes"))) return false;
            a->scenes = v;
        } else if (s == "--data-dir") {
            if (!(v = value("--data-dir"))) return false;
            a->dataDir = v;
        } else if (s == "--script") {
            if (!(v = value("--script"))) return false;
            a->script = v;
        } else if (s == "--scene") {
            if (!(v = value("--scene"))) return false;
            a->scene = std::atoi(v);
        } else if (s == "--frames") {
            if (!(v = value("--frames"))) return false;
            a->frames = std::atoi(v);
        } else if (s == "--fps") {
            if (!(v = value("--fps"))) return false;
            a->fps = float(std::atof(v));
            if (!(a->fps >= 1 && a->fps <= 1000)) {
                *error = "--fps must be between 1 and 1000";
                return false;
            }
        } else if (s == "--ads") {
            if (!(v = value("--ads"))) return false;
            std::string w = v;
            if (w != "ready" && w != "notready") {
                *error = "--ads must be ready or notready, got \"" + w + "\"";
                return false;
            }
            a->adsReady = w == "ready";
        } else if (s == "--ad-result") {
            if (!(v = value("--ad-result"))) return false;
            hh::AdResult r;
            if (!hh::ParseAdResult(v, &r)) {
                *error = std::string("--ad-result must be failed, skipped or finished, got \"") + v + "\"";
                return false;
            }
            a->adResult = v;
        } else if (s == "--ad-delay") {
            if (!(v = value("--ad-delay"))) return false;
            char* end = nullptr;
            double seconds = std::strtod(v, &end);
            if (end == v || *end != '\0' || !(seconds >= 0 && seconds <= 60)) {
                *error = std::string("--ad-delay must be a number of seconds from 0 to 60, got \"") + v + "\"";
                return false;
            }
            a->adDelay = static_cast<float>(seconds);
        } else if (s == "--format") {
            if (!(v = value("--format"))) return false;
            a->format = v;
            if (a->format != "ppm" && a->format != "raw" && a->format != "png" && a->format != "jpg") {
                *error = "--format must be ppm, raw, png or jpg, got \"" + a->format + "\"";
                return false;
            }
        } else if (s == "--size") {
            if (!(v = value("--size"))) return false;
            char* end = nullptr;
            long w = std::strtol(v, &end, 10), h = 0;
            if (end != v && *end == 'x') {
                const char* hs = end + 1;
                h = std::strtol(hs, &end, 10);
                if (end == hs) h = 0;
            }
            if (*end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384) {
                *error = std::string("--size must be WIDTHxHEIGHT, each 1 to 16384 pixels, got \"") + v + "\"";
                return false;
            }
            a->width = int(w);
            a->height = int(h);
        } else if (s == "--screenshots") {
            a->screenshots = true;
        } else if (s == "--render") {
            a->render = true;
        } else if (s == "--headless") {
            a->headless = true;
        } else if (s == "--verbose") {
            a->verbose = true;
        } else if (s == "--fresh") {
            a->fresh = true;  // tests: start from an empty data folder
        } else if (!s.empty() && s[0] != '-') {
            a->files.push_back(s);
        } else {
            a->rest.push_back(s);
            if (i + 1 < argc && argv[i + 1][0] != '-') a->rest.push_back(argv[++i]);
        }
    }
    return true;
}

hh::ProjectSettings LoadSettings(const std::string& scenes) {
    hh::ProjectSettings settings;
    std::vector<std::string> errors;
    std::string path = (std::filesystem::path(scenes) / ".." / "project.json").lexically_normal().string();
    if (!hh::LoadProjectSettings(path, &settings, &errors))
        for (auto& e : errors) std::fprintf(stderr, "warning: %s\n", e.c_str());
    return settings;
}

int Components() {
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    house::RegisterDemoKinds(r);
    for (const hh::KindInfo* k : r.All()) {
        std::printf("%s  (%s)\n", k->name.c_str(), k->family.c_str());
        for (auto& f : k->fields) {
            std::string type = f.type == hh::FieldType::ComponentRef ? f.componentKind
                               : f.type == hh::FieldType::Custom      ? f.customType
                                                                      : hh::FieldTypeName(f.type);
            std::printf("  %-6s %-28s %s\n", f.isState ? "state" : "field", f.name.c_str(), type.c_str());
        }
        for (auto& h : k->handlers) std::printf("  handler %s(%s)\n", h.name.c_str(), h.takesFloat ? "float" : "");
        for (auto& rt : k->routines) std::printf("  routine %s\n", rt.c_str());
    }
    return 0;
}

int Validate(const Args& a) {
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    house::RegisterDemoKinds(r);
    std::vector<std::string> errors;
    if (a.files.empty()) {
        errors = hh::ValidateSceneList(a.scenes + "/scenes.json", r);
    } else {
        hh::ClipCache clips;
        for (auto& f : a.files) {
            auto s = hh::LoadSceneFile(f, 0, r, a.scenes, clips, &errors);
            (void)s;
        }
    }
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu error(s)\n", errors.size());
        return 1;
    }
    std::printf("all scenes are valid\n");
    return 0;
}

int Run(const Args& a) {
    if (!a.headless) {
        std::fprintf(stderr, "house run needs --headless (the window is `house play`)\n");
        return 2;
    }
    hh::Script script;
    if (!a.script.empty()) {
        std::vector<std::string> errors;
        if (!hh::ReadScript(a.script, &script, &errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
    } else if (a.scene < 0) {
        return Usage();
    }
    if (a.fresh) {
        std::string error;
        if (!hh::ClearOwnDataFolder(a.dataDir, &error)) {
            std::fprintf(stderr, "house: %s\n", error.c_str());
            return 2;
        }
    }
    hh::DriverOptions o;
    o.scenesFolder = a.scenes;
    o.dataDir = a.dataDir.empty() ? hh::DataFolder() : a.dataDir;
    o.fps = a.fps;
    o.verbose = a.verbose;
    o.quiet = false;
    o.render = a.screenshots || a.render;
    o.settings = LoadSettings(a.scenes);
    if (a.adsReady) o.settings.adSimulatedReady = *a.adsReady;
    if (a.adResult) o.settings.adSimulatedResult = *a.adResult;
    if (a.adDelay) o.settings.adSimulatedDelay = *a.adDelay;
    house::RegisterDemoKinds(hh::Registry::Global());
    hh::Driver d(o);
    house::AttachGame(d);
    for (auto& e : d.sceneListErrors()) std::fprintf(stderr, "%s\n", e.c_str());
    if (!d.sceneListErrors().empty()) return 1;
    if (a.screenshots) d.runtime().AddSystem(std::make_unique<hh::shot::CaptureOnLoad>());

    if (!a.script.empty()) {
        hh::ScriptResult r = hh::RunScript(script, d, a.verbose);
        if (!r.ok) {
            std::fprintf(stderr, "%s\n", r.failure.c_str());
            return 1;
        }
        std::printf("%s: %d lines passed\n", a.script.c_str(), r.linesRun);
        return 0;
    }
    if (auto err = d.Load(a.scene); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    d.Frames(a.frames - 1);
    return 0;
}

// One capture of scene N's main camera, through its own ScreenShot (or a default one added to it).
int Shot(const Args& a) {
    if (a.scene < 0) {
        std::fprintf(stderr, "house shot needs --scene N\n");
        return 2;
    }
    hh::DriverOptions o;
    o.scenesFolder = a.scenes;
    o.dataDir = a.dataDir.empty() ? hh::DataFolder() : a.dataDir;
    o.quiet = false;
    o.render = true;
    o.settings = LoadSettings(a.scenes);
    house::RegisterDemoKinds(hh::Registry::Global());
    hh::Driver d(o);
    house::AttachGame(d);
    for (auto& e : d.sceneListErrors()) std::fprintf(stderr, "%s\n", e.c_str());
    if (!d.sceneListErrors().empty()) return 1;
    if (auto err = d.Load(a.scene); !err.empty()) {
        std::fprintf(stderr, "house shot: %s\n", err.c_str());
        return 1;
    }
    d.Frames(3);  // scene-start steps settle (a layout, for one, moves a frame later)
    hh::Camera* camera = hh::Camera::main();
    if (!camera) {
        std::fprintf(stderr, "house shot: scene %d has no main camera\n", a.scene);
        return 1;
    }
    using hh::shot::ScreenShot;
    auto* shot = camera->gameObject()->GetComponent<ScreenShot>();
    if (!shot) shot = camera->gameObject()->AddComponent<ScreenShot>();
    if (!a.format.empty())
        shot->format = a.format == "raw" ? ScreenShot::Format::RAW
                       : a.format == "jpg" ? ScreenShot::Format::JPG
                       : a.format == "png" ? ScreenShot::Format::PNG
                                           : ScreenShot::Format::PPM;
    if (a.width > 0) {
        shot->captureWidth = a.width;
        shot->captureHeight = a.height;
    }
    shot->enabled = true;
    hh::shot::ScreenshotSystem& writer = hh::shot::ScreenshotSystem::Of(d.runtime());
    const size_t before = writer.Results().size();
    shot->CaptureScreenshot();
    d.Frame();
    writer.WaitIdle();
    const std::vector<hh::shot::WriteResult> results = writer.Results();
    if (results.size() <= before) {
        std::fprintf(stderr, "house shot: no screenshot was taken (the warning above says why)\n");
        return 1;
    }
    const hh::shot::WriteResult& r = results.back();
    if (!r.ok) {
        std::fprintf(stderr, "house shot: %s was not written: %s\n", r.filename.c_str(), r.error.c_str());
        return 1;
    }
    std::printf("%s\n", r.filename.c_str());
    return 0;
}

int PlayCommand(const Args& a) {
    if (!a.files.empty()) {
        std::fprintf(stderr, "house play: unexpected \"%s\"\n", a.files[0].c_str());
        return 2;
    }
    hh::PlayOptions p;
    std::string error;
    if (!hh::ParsePlayOptions(a.rest, &p, &error)) {
        std::fprintf(stderr, "house play: %s\n", error.c_str());
        return 2;
    }
    hh::DriverOptions o;
    o.scenesFolder = a.scenes;
    o.dataDir = a.dataDir.empty() ? hh::DataFolder() : a.dataDir;
    o.quiet = false;
    if (!p.check) {
        o.settings = LoadSettings(a.scenes);
        if (a.adsReady) o.settings.adSimulatedReady = *a.adsReady;
        if (a.adResult) o.settings.adSimulatedResult = *a.adResult;
        if (a.adDelay) o.settings.adSimulatedDelay = *a.adDelay;
    }
    return hh::Play(p, o);
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    std::string error;
    if (!ParseArgs(argc, argv, &a, &error)) {
        std::fprintf(stderr, "house: %s\n", error.c_str());
        return Usage();
    }
    if (!a.dataDir.empty()) hh::SetDataFolderOverride(a.dataDir);
    if (a.command == "components") return Components();
    if (a.command == "validate") return Validate(a);
    if (a.command == "run") return Run(a);
    if (a.command == "shot") return Shot(a);
    if (a.command == "play") return PlayCommand(a);
    if (a.command.empty()) {
        if (hh::HasDisplay()) return PlayCommand(a);
        std::fprintf(stderr, "house: no display to open a window on; the headless demo runs without one:\n"
                             "  house run --headless --script tests/walkthroughs/demo.txt --scenes scenes/demo\n");
    }
    return Usage();
}
