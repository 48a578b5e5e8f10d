// Walkthrough scripts: one command a line, `#` starts a comment. docs/scripting.md is the
// reference for every command, the timing model and the exit codes.
//
//   load 1
//   teleport 0 1 -2
//   look_at Bedroom/Cabinet/Drawer3
//   frames 2
//   press HUD/Canvas3
//   expect field Bedroom/Cabinet#DrawerAnim5.isOpen3 true
//
// ParseScript() checks every line before anything runs (exit code 2 on a malformed script);
// A `#` at the start of a word begins a comment, so "Door#Animation" is safe.
// RunScript() stops at the first failing line with "FILE:LINE: expected ..., got ..." (exit 1).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/driver.h"

namespace hh {

struct ScriptLine {
    int line = 0;
    std::string command;            // first word ("press", "expect", ...)
    std::vector<std::string> args;  // the rest, quoted strings unquoted
};

struct Script {
    std::string file;
    std::vector<ScriptLine> lines;
    // The `# scenes: DIR` header: the scenes folder the script plays, relative to the repository
    // root or to the script's own folder ("" when the script has none).
    std::string scenes;
    int scenesLine = 0;
};

// Every command the parser knows, with its argument forms (shapes: n number, i integer, w word,
// t true/false, o a comparison, s seconds, "..." sound qualifiers, anything else a literal word).
// docs/scripting.md documents each of them; a test holds the two together.
const std::map<std::string, std::vector<std::string>>& ScriptCommands();

// `expect sound WHAT [qualifiers]` and `expect nosound WHAT [qualifiers]`, read from args[first]
// (args[first - 1] is "sound" or "nosound").
struct SoundQuery {
    enum class Window { Check, Step, Start };  // since the last sound expect / stepping line / run start
    enum class Kind { Any, OneShot, Own };     // a one-shot clip, or the source's own clip
    bool negative = false;
    std::string what;  // a clip name or the source's object path
    std::string from;  // the source's object path, when `what` is a clip
    Window window = Window::Check;
    Kind kind = Kind::Any;
    int times = -1;  // exactly this many plays; -1: at least one
    std::optional<float> volume;
};
bool ParseSoundQuery(const std::vector<std::string>& args, size_t first, SoundQuery* q, std::string* error);
// The qualifiers ParseSoundQuery takes: a word, and the shape of the value after it ("" none,
// "i" a whole number, "n" a number, "w" a word, else the choices "a|b|c").
struct SoundQualifier {
    std::string word;
    std::string value;
};
const std::vector<SoundQualifier>& SoundQualifiers();

// Parses `text`; false with one message per bad line ("FILE:LINE: ...").
bool ParseScript(const std::string& text, const std::string& file, Script* out, std::vector<std::string>* errors);
bool ReadScript(const std::string& path, Script* out, std::vector<std::string>* errors);

// The scenes folder a script's `# scenes:` header names, as a path that exists from here: an
// absolute path as it is; otherwise the first of the script's folder and its parent folders (the
// repository root among them) that holds DIR/scenes.json. "" with `error` set when the header
// names nothing that exists; "" without an error when the script has no header.
std::string ResolveScriptScenes(const Script& script, std::string* error);

struct ScriptResult {
    bool ok = true;
    std::string failure;  // "FILE:LINE: expected ..., got ..."
    int linesRun = 0;
};

// Runs a parsed script against the driver; verbose prints each line as it runs.
ScriptResult RunScript(const Script& script, Driver& driver, bool verbose = false);

}  // namespace hh
