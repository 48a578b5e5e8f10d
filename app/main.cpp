// house: the game's executable. `house --help` lists the commands, `house COMMAND --help` their
// options (app/cli.cpp reads them):
//
//   house [play] [--windowed|--fullscreen] [--resolution WxH] [--dev]   the game in a window
//   house play --check                                 can a window open here? (exit 0/1)
//   house run --headless --script FILE [--verbose] [--fps N] [--screenshots] [--render]
//   house run --headless --scene N --frames F          load a scene, step it, print the log
//   house shot --scene N [--format ppm|raw|png|jpg] [--size WxH]   one capture of the main camera
//   house validate [FILES...]                          check scene files
//   house components                                   every kind with its fields and handlers
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/data_paths.h"
#include "app/demo.h"
#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/kinds_doc.h"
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
#include "platform/ui/font.h"
#include "tools/screenshot/screenshot.h"

namespace {

using Args = hh::CommandLine;

hh::ProjectSettings LoadSettings(const std::string& scenes) {
    hh::ProjectSettings settings;
    std::vector<std::string> errors;
    std::string path = (std::filesystem::path(scenes) / ".." / "project.json").lexically_normal().string();
    if (!hh::LoadProjectSettings(path, &settings, &errors))
        for (auto& e : errors) std::fprintf(stderr, "warning: %s\n", e.c_str());
    return settings;
}

int Components(bool markdown) {
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    house::RegisterDemoKinds(r);
    if (markdown) {
        std::fputs(house::KindsMarkdown(r).c_str(), stdout);
        return 0;
    }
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

// The scenes folder a script plays: --scenes when given, else the script's `# scenes:` header,
// else the default. False (with the message printed) when the header names no scenes folder.
bool ScenesForScript(const Args& a, bool scenesGiven, const hh::Script& script, std::string* scenes) {
    *scenes = a.scenes;
    if (scenesGiven || script.scenes.empty()) return true;
    std::string error;
    std::string resolved = hh::ResolveScriptScenes(script, &error);
    if (resolved.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    *scenes = resolved;
    return true;
}

// `house run --scene N --frames F`: the scene's log, in order, then what ran.
int RunScene(const Args& a, hh::Driver& d) {
    auto print = [&](FILE* to) {
        for (const hh::LogLine& l : d.log().Lines())
            std::fprintf(to, "%s%s\n", l.level == hh::LogLevel::Warning ? "warning: " : "", l.text.c_str());
    };
    if (auto err = d.Load(a.scene); !err.empty()) {
        print(stderr);
        std::fprintf(stderr, "house run: %s\n", err.c_str());
        return 1;
    }
    d.Frames(a.frames - 1);
    print(stdout);
    const size_t lines = d.log().Lines().size();
    std::printf("scene %d: %d frame(s), %.2f s of game time, %zu log line(s)\n", a.scene, a.frames,
                d.runtime().time(), lines);
    return 0;
}

int Run(const Args& a, bool scenesGiven) {
    if (!a.headless) {
        std::fprintf(stderr, "house run: needs --headless (the window is `house play`)\n");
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
        std::fprintf(stderr, "house run: needs --script FILE or --scene N\nSee `house run --help`.\n");
        return 2;
    }
    std::string scenes;
    if (!ScenesForScript(a, scenesGiven, script, &scenes)) return 2;
    if (a.fresh) {
        std::string error;
        if (!hh::ClearOwnDataFolder(a.dataDir, &error)) {
            std::fprintf(stderr, "house: %s\n", error.c_str());
            return 2;
        }
    }
    hh::DriverOptions o;
    o.scenesFolder = scenes;
    o.dataDir = a.dataDir.empty() ? hh::DataFolder() : a.dataDir;
    o.fps = a.fps;
    o.verbose = a.verbose;
    o.quiet = a.script.empty();  // a scene run prints its log when it is done
    o.render = a.screenshots || a.render;
    o.settings = LoadSettings(scenes);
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
    return RunScene(a, d);
}

// One capture of scene N's main camera, through its own ScreenShot (or a default one added to it).
int Shot(const Args& a) {
    if (a.scene < 0) {
        std::fprintf(stderr, "house shot: needs --scene N\nSee `house shot --help`.\n");
        return 2;
    }
    hh::DriverOptions o;
    o.scenesFolder = a.scenes;
    o.dataDir = a.dataDir.empty() ? hh::DataFolder() : a.dataDir;
    o.prefsReadOnly = true;  // the scene starts as in play, but a tool never changes the player's saves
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

int PlayCommand(const Args& a, const std::string& exeFolder) {
    hh::PlayOptions p = a.play;
    p.fontFile = hh::FindFont(hh::EnvOrEmpty("HOLLOW_HOUSE_FONT"), exeFolder, hh::Font::DefaultPath());
    p.iconFile = hh::FindIcon(exeFolder, 64);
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
    const hh::ParseOutcome parsed = hh::ParseCommandLine(argc, argv, &a);
    if (parsed.exitCode >= 0) {
        std::fputs(parsed.output.c_str(), stdout);
        std::fputs(parsed.error.c_str(), stderr);
        return parsed.exitCode;
    }
    const bool scenesGiven = !a.scenes.empty();  // a script's `# scenes:` header yields only to --scenes
    if (!a.dataDir.empty()) hh::SetDataFolderOverride(a.dataDir);
    if (a.command == "components") return Components(a.markdown);

    // The game's own scenes wherever it was started from: see app/data_paths.h.
    const std::string exeFolder = hh::ExecutableFolder();
    const hh::SceneSearch scenes = hh::FindScenes(a.scenes, hh::EnvOrEmpty("HOLLOW_HOUSE_SCENES"), exeFolder);
    a.scenes = scenes.folder;
    const bool playing = a.command == "play" || (a.command.empty() && hh::HasDisplay());
    // (A script may name its own scenes; a missing folder is then the driver's to report.)
    const bool needsScenes = (a.command == "run" && a.script.empty()) || a.command == "shot" ||
                             (a.command == "validate" && a.files.empty()) || (playing && !a.play.check);
    if (!scenes.found && needsScenes) {
        std::string where;
        for (const std::string& t : scenes.tried) where += (where.empty() ? "" : " or ") + t;
        std::fprintf(stderr, "%s: cannot find the game's scenes (no scenes.json in %s); give --scenes DIR or set HOLLOW_HOUSE_SCENES\n",
                     a.command.empty() ? "house" : ("house " + a.command).c_str(), where.c_str());
        return 1;
    }

    if (a.command == "validate") return Validate(a);
    if (a.command == "run") return Run(a, scenesGiven);
    if (a.command == "shot") return Shot(a);
    if (playing) return PlayCommand(a, exeFolder);
    std::fprintf(stderr, "house: no display to open a window on; `house run --headless` plays without one\n"
                         "See `house --help`.\n");
    return 2;
}
