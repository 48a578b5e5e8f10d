// Walkthrough scripts: one command a line, `#` starts a comment.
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
};

// Parses `text`; false with one message per bad line ("FILE:LINE: ...").
bool ParseScript(const std::string& text, const std::string& file, Script* out, std::vector<std::string>* errors);
bool ReadScript(const std::string& path, Script* out, std::vector<std::string>* errors);

struct ScriptResult {
    bool ok = true;
    std::string failure;  // "FILE:LINE: expected ..., got ..."
    int linesRun = 0;
};

// Runs a parsed script against the driver; verbose prints each line as it runs.
ScriptResult RunScript(const Script& script, Driver& driver, bool verbose = false);

}  // namespace hh
