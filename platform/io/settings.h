// Project settings: the game-wide knobs read from project.json at the repo root.
//
//   hh::ProjectSettings settings;
//   std::vector<std::string> errors;
//   if (!hh::LoadProjectSettings("project.json", &settings, &errors))
//       for (const std::string& e : errors) hh::Log::Warning(e);
//
// The file is one JSON object; every key is optional (an absent key keeps its default), but an
// unknown key is an error so a typo cannot pass silently. A value of the wrong type or out of
// range is an error and that setting keeps its default; the other settings still apply. Each
// error is one line naming the file, the key and what was expected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

// To add a setting: add a member with its default here, then one entry (key, what is expected,
// reader) to kFields in settings.cpp, and the key to project.json. The loader does the rest.
struct ProjectSettings {
    float fixedStep = 0.02f;                                   // physics step, seconds; 0.001 to 1
    int maxStepsPerFrame = 8;                                  // physics steps one frame may run; 1 to 100
    std::vector<std::string> qualityLevels = {"Low", "High"};  // render quality names, lowest first; >= 2, distinct
    std::string adGameId = "1234567";                          // advertising game id; exactly seven decimal digits
    bool adTestMode = true;                                    // ask the ad service for test ads only
    std::string adPlacement = "video";                         // ad placement the game shows; non-empty
    bool adSimulatedReady = true;                              // the simulated ad service has an advert ready
    std::string adSimulatedResult = "finished";                // how its adverts end: failed, skipped or finished
    float adSimulatedDelay = 0;                                // its seconds from show to finished; 0..60

    friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

// Reads the settings file at `path` into *out (defaults first). An absent file gives the defaults
// and no error. Appends one line per problem to *errors; true when there was none.
bool LoadProjectSettings(const std::string& path, ProjectSettings* out, std::vector<std::string>* errors);
// Reads settings from JSON `text`; `fileName` only names the source in error lines. Pure.
bool ParseProjectSettings(std::string_view text, const std::string& fileName, ProjectSettings* out,
                          std::vector<std::string>* errors);

}  // namespace hh
