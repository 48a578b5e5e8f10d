// The `house` command line: its commands, their options, and the checks every value passes
// before anything runs.
//
//   hh::CommandLine line;
//   hh::ParseOutcome outcome = hh::ParseCommandLine(argc, argv, &line);
//   if (outcome.exitCode >= 0) {            // --help, --version, or something refused
//       std::fputs(outcome.output.c_str(), stdout);
//       std::fputs(outcome.error.c_str(), stderr);
//       return outcome.exitCode;
//   }
//   ... run line.command with line's values
//
// `--help` and `--version` (and `house COMMAND --help`) print on stdout and give exit code 0.
// Anything refused gives exit code 2 and, on stderr, one line that names the command and the
// word at fault ("house run: --scene must be ..., got "abc""), then a line pointing at --help.
// Options given before any command belong to `play`, the default command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/play.h"

namespace hh {

// The program's version, from the build.
const char* GameVersion();

struct CommandLine {
    std::string command;                  // play, run, shot, validate, components; empty when none was named
    std::string scenes;                   // --scenes; empty: the game's own (see data_paths.h)
    std::string dataDir;                  // --data-dir; empty: the persistent data folder
    std::string script;                   // run: --script
    int scene = -1;                       // run, shot: --scene; -1 when not given
    int frames = 60;                      // run: --frames
    float fps = 60;                       // run: --fps
    bool headless = false;                // run: --headless (required: the window is `house play`)
    bool verbose = false;                 // run: --verbose
    bool fresh = false;                   // run: --fresh, start from an empty data folder (tests)
    bool screenshots = false;             // run: a capture of the main camera after every scene load
    bool render = false;                  // run: pictures headless, so the scenes' K captures write files
    std::string format;                   // shot: ppm|raw|png|jpg; empty keeps the scene's
    int width = 0, height = 0;            // shot: --size; 0 keeps the scene's
    std::optional<bool> adsReady;         // overrides the settings' adSimulatedReady
    std::optional<std::string> adResult;  // ... adSimulatedResult
    std::optional<float> adDelay;         // ... adSimulatedDelay
    std::vector<std::string> files;       // validate: the scene files to check
    bool markdown = false;                // components: docs/kinds.md instead of the plain listing
    PlayOptions play;                     // play (or no command): window mode, size, --check, --dev
};

struct ParseOutcome {
    int exitCode = -1;   // -1: go on and run the command; otherwise exit with this code
    std::string output;  // for stdout (help, version)
    std::string error;   // for stderr (what was refused), each line ending in '\n'
};

// Reads the command line into *out. `argv[0]` is ignored.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, CommandLine* out);
// The same from words (tests): `args` without the program name.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args, CommandLine* out);

}  // namespace hh
