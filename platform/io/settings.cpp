/*
 * Turns JSON text into a ProjectSettings through a table, kFields, that pairs each key with a
 * reader and the wording of its error. LoadProjectSettings fetches the text and hands it to
 * ParseProjectSettings, which resets the output, checks nesting depth, parses, and then looks up
 * each top-level key in the table. A reader writes its setting only once the value has passed its
 * checks, so a refused value leaves the default from the reset in place. Problems collect as lines
 * in the caller's vector, and the return value says whether this call added any.
 */
#include "platform/io/settings.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/io/files.h"
#include "platform/io/json_checks.h"

namespace hh {
namespace {

using Json = nlohmann::json;

// project.json is a screenful of settings; anything near this is not one.
constexpr size_t kMaxSettingsBytes = size_t(1) << 20;
// A double, because readers compare before narrowing: 0.001f is slightly above 0.001, so a float
// limit would refuse a file that says exactly 0.001.
constexpr double kMinFixedStep = 0.001;
constexpr int kMaxStepsPerFrame = 100;

// One setting: its key, what a valid value looks like, and how to store a valid value.
// A reader returns false (leaving the setting alone) when the value does not fit.
struct Field {
    const char* key;
    // Completes the error line "expected ..., got ...". The limits in it are typed by hand, so
    // changing kMinFixedStep or kMaxStepsPerFrame means editing this text too.
    const char* expected;
    bool (*read)(const Json& value, ProjectSettings* settings);
};

// Keeps the digits as text, so leading zeros survive: "0012345" is stored as it stands, while the
// bare number 1234567 is refused for not being a string.
bool ReadSevenDigits(const Json& v, std::string* out) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    *out = s;
    return true;
}

bool ReadNonEmptyString(const Json& v, std::string* out) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) return false;
    *out = v.get<std::string>();
    return true;
}

// Accepts only numbers written as integers: 3 passes, 3.0 is a floating-point value to the parser
// and is refused. *out is written only on success.
bool ReadIntAtLeast(const Json& v, int minimum, int* out) {
    std::int64_t n = 0;
    if (v.is_number_unsigned()) {
        // Checked while still unsigned, since a value above the signed 64-bit range would turn
        // negative in the cast below.
        if (v.get<std::uint64_t>() > INT_MAX) return false;
        n = static_cast<std::int64_t>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else {
        return false;
    }
    if (n < minimum || n > INT_MAX) return false;
    *out = static_cast<int>(n);
    return true;
}

const Field kFields[] = {
    // Both bounded so that a frame always ends: at most kMaxStepsPerFrame physics steps, none of
    // them for a slice of time too thin to move anything.
    {"fixedStep", "a number of seconds from 0.001 to 1",
     [](const Json& v, ProjectSettings* s) {
         if (!v.is_number()) return false;
         double seconds = v.get<double>();
         // Tested as a double: 1.00000001 is refused here, though narrowed to float first it would
         // round to 1 and pass.
         if (!(seconds >= kMinFixedStep && seconds <= 1.0)) return false;
         s->fixedStep = static_cast<float>(seconds);
         return true;
     }},
    {"maxStepsPerFrame", "an integer from 1 to 100",
     [](const Json& v, ProjectSettings* s) {
         int steps = 0;
         if (!ReadIntAtLeast(v, 1, &steps) || steps > kMaxStepsPerFrame) return false;
         s->maxStepsPerFrame = steps;
         return true;
     }},
    {"qualityLevels", "an array of at least two distinct non-empty strings",
     [](const Json& v, ProjectSettings* s) {
         if (!v.is_array() || v.size() < 2) return false;
         // Gathered in a local list so that a bad item late in the array changes nothing: ["Low",
         // "High", "Low"] fails at its third item and the default levels stay. The set only
         // detects repeats; the vector keeps the file's order, which is the order of quality.
         std::vector<std::string> levels;
         std::set<std::string> seen;
         for (const Json& item : v) {
             if (!item.is_string() || item.get_ref<const std::string&>().empty()) return false;
             if (!seen.insert(item.get<std::string>()).second) return false;
             levels.push_back(item.get<std::string>());
         }
         s->qualityLevels = std::move(levels);
         return true;
     }},
    {"adGameId", "a string of exactly seven decimal digits, like \"1234567\"",
     [](const Json& v, ProjectSettings* s) { return ReadSevenDigits(v, &s->adGameId); }},
    {"adTestMode", "true or false",
     [](const Json& v, ProjectSettings* s) {
         if (!v.is_boolean()) return false;
         s->adTestMode = v.get<bool>();
         return true;
     }},
    {"adPlacement", "a non-empty string",
     [](const Json& v, ProjectSettings* s) { return ReadNonEmptyString(v, &s->adPlacement); }},
    {"adSimulatedReady", "true or false",
     [](const Json& v, ProjectSettings* s) {
         if (!v.is_boolean()) return false;
         s->adSimulatedReady = v.get<bool>();
         return true;
     }},
    {"adSimulatedResult", "one of \"failed\", \"skipped\", \"finished\"",
     [](const Json& v, ProjectSettings* s) {
         if (!v.is_string()) return false;
         const std::string& r = v.get_ref<const std::string&>();
         if (r != "failed" && r != "skipped" && r != "finished") return false;
         s->adSimulatedResult = r;
         return true;
     }},
    {"adSimulatedDelay", "a number of seconds from 0 to 60",
     [](const Json& v, ProjectSettings* s) {
         if (!v.is_number()) return false;
         double seconds = v.get<double>();
         if (!(seconds >= 0.0 && seconds <= 60.0)) return false;
         s->adSimulatedDelay = static_cast<float>(seconds);
         return true;
     }},
};

// A short, printable rendering of a value for error lines.
std::string Shown(const Json& v) {
    constexpr size_t kMax = 60;
    // Escaping to ASCII keeps the value on one line and means the cut below cannot split a
    // multi-byte character. The replace handler matters because the default one throws on invalid
    // UTF-8.
    std::string text = v.dump(-1, ' ', true, Json::error_handler_t::replace);
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

std::string KnownKeys() {
    std::string list;
    for (const Field& f : kFields) {
        if (!list.empty()) list += ", ";
        list += f.key;
    }
    return list;
}

// Escapes the key as JSON, so a line break or quote inside it cannot break up the one-line error.
std::string QuotedKey(const std::string& key) { return Json(key).dump(-1, ' ', true, Json::error_handler_t::replace); }

}  // namespace

bool ParseProjectSettings(std::string_view text, const std::string& fileName, ProjectSettings* out,
                          std::vector<std::string>* errors) {
    *out = ProjectSettings{};
    // The caller's vector may already hold lines from elsewhere, so success is judged by growth,
    // not by emptiness.
    size_t errorsBefore = errors->size();
    auto report = [&](const std::string& line) { errors->push_back(fileName + ": " + line); };

    // The DOM keeps only the last of two equal keys; catch the repeat while parsing.
    std::set<std::string> topKeys;
    std::vector<std::string> repeated;
    bool topIsObject = false;
    bool firstEvent = true;
    auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (firstEvent) {
            topIsObject = event == Json::parse_event_t::object_start;
            firstEvent = false;
        }
        // Keys of the top object arrive at depth 1; those of nested objects are deeper and are
        // ignored here. For {"a": 1, "a": 2} the second insert fails and "a" goes into repeated.
        if (topIsObject && depth == 1 && event == Json::parse_event_t::key) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!topKeys.insert(key).second) repeated.push_back(key);
        }
        // Returning false would make the parser drop the element.
        return true;
    };
    // Before anything recurses: the parse, and printing a value for an error line.
    std::string tooDeep;
    if (!JsonDepthWithin(text, kMaxJsonDepth, &tooDeep)) {
        report("malformed JSON: " + tooDeep);
        return false;
    }
    Json root;
    try {
        root = Json::parse(text.data(), text.data() + text.size(), callback);
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        std::string what = e.what();
        // Cuts the library's "[json.exception.<kind>.<id>] " prefix and keeps the readable rest; a
        // message of another shape is left whole.
        size_t bracket = what.find("] ");
        if (what.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) what = what.substr(bracket + 2);
        report("malformed JSON: " + what);
        return false;
    }
    if (!root.is_object()) {
        report(std::string("expected a JSON object at the top level, got ") + root.type_name());
        return false;
    }
    for (const std::string& key : repeated) report("key " + QuotedKey(key) + " appears more than once");
    // The object is sorted by key, so these errors come out in key order, not in the order of the
    // file.
    for (const auto& [key, value] : root.items()) {
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (key == f.key) field = &f;
        if (!field) {
            report("unknown key " + QuotedKey(key) + " (known keys: " + KnownKeys() + ")");
            continue;
        }
        // Which of two values was meant is anyone's guess: keep the default.
        if (std::find(repeated.begin(), repeated.end(), key) != repeated.end()) continue;
        if (!field->read(value, out))
            report("key " + QuotedKey(key) + ": expected " + field->expected + ", got " + Shown(value) +
                   "; using the default");
    }
    return errors->size() == errorsBefore;
}

// The reset here serves the two early returns, as the parser does its own. Only a missing file
// counts as success without reading; an empty one reaches the parser and is reported as malformed.
bool LoadProjectSettings(const std::string& path, ProjectSettings* out, std::vector<std::string>* errors) {
    *out = ProjectSettings{};
    std::string text, error;
    bool missing = false;
    if (!ReadFile(path, &text, &error, &missing, kMaxSettingsBytes)) {
        if (missing) return true;
        errors->push_back(error + "; using the default settings");
        return false;
    }
    return ParseProjectSettings(text, path, out, errors);
}

}  // namespace hh
