#include "app/script.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/core/animation.h"
#include "platform/io/files.h"
#include "platform/ui/ui.h"

namespace hh {

namespace {

// Splits a line into words; "double quoted" runs are one word (with \" and \\ escapes).
bool Tokenize(const std::string& s, std::vector<std::string>* out, std::string* error) {
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        if (i >= s.size()) break;
        std::string word;
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '\\' && i < s.size()) word += s[i++];
                else if (c == '"') {
                    closed = true;
                    break;
                } else word += c;
            }
            if (!closed) {
                *error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') word += s[i++];
        }
        out->push_back(word);
    }
    return true;
}

bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}
bool IsInt(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0' && v >= -1000000 && v <= 1000000;
}
// A duration in seconds: bounded like `frames`, so that seconds times the frame rate (at most
// 1000) never passes a million frames, and never negative (a wait cannot run backwards).
constexpr double kMaxSeconds = 1000;
bool IsSeconds(const std::string& s) {
    if (!IsNumber(s)) return false;
    double v = std::strtod(s.c_str(), nullptr);
    return v >= 0 && v <= kMaxSeconds;
}
float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
int I(const std::string& s) { return int(std::strtol(s.c_str(), nullptr, 10)); }

// Argument shapes: n number, i integer, s seconds (0 to 1000), w word, t true/false, k key/button word.
struct CommandShape {
    std::vector<std::string> forms;  // each form: space-separated shapes; "?" suffix = optional
};

const std::map<std::string, std::vector<std::string>>& Commands() {
    static const std::map<std::string, std::vector<std::string>> kCommands = {
        {"load", {"i"}},
        {"teleport", {"n n n"}},
        {"walk", {"n n s"}},
        {"look_at", {"w"}},
        {"look", {"n n"}},
        {"press", {"w"}},
        {"slide", {"w n"}},
        {"key", {"down w", "up w", "tap w"}},
        {"mouse", {"down i", "up i", "move n n"}},
        {"drag", {"w n n"}},
        {"wait", {"s"}},
        {"frames", {"i"}},
        {"expect", {"active w", "inactive w", "dead w", "flag w t", "pref w n", "scene i", "clip w w",
                    "trigger w w", "sound w", "log w", "timescale n", "position w n n n", "position w n n n n",
                    "text w w", "field w w", "nosound w"}},
    };
    return kCommands;
}

bool Matches(const std::string& form, const std::vector<std::string>& args) {
    std::istringstream ss(form);
    std::vector<std::string> shape;
    for (std::string w; ss >> w;) shape.push_back(w);
    if (shape.size() != args.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const std::string& s = shape[i];
        const std::string& a = args[i];
        if (s == "n" && !IsNumber(a)) return false;
        if (s == "i" && !IsInt(a)) return false;
        if (s == "s" && !IsSeconds(a)) return false;
        if (s == "t" && a != "true" && a != "false") return false;
        if (s == "w" && a.empty()) return false;
        if (s != "n" && s != "i" && s != "s" && s != "t" && s != "w" && s != a) return false;
    }
    return true;
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& file, Script* out, std::vector<std::string>* errors) {
    out->file = file;
    out->lines.clear();
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    size_t before = errors->size();
    while (std::getline(in, raw)) {
        ++n;
        // A '#' outside quotes that starts a word begins a comment ("Door#Animation" does not).
        bool quoted = false;
        std::string s;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '"' && (i == 0 || raw[i - 1] != '\\')) quoted = !quoted;
            if (raw[i] == '#' && !quoted && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) break;
            s += raw[i];
        }
        std::vector<std::string> words;
        std::string err;
        if (!Tokenize(s, &words, &err)) {
            errors->push_back(file + ":" + std::to_string(n) + ": " + err);
            continue;
        }
        if (words.empty()) continue;
        ScriptLine line{n, words[0], {words.begin() + 1, words.end()}};
        auto it = Commands().find(line.command);
        if (it == Commands().end()) {
            errors->push_back(file + ":" + std::to_string(n) + ": unknown command \"" + line.command + "\"");
            continue;
        }
        bool ok = false;
        for (auto& form : it->second) ok = ok || Matches(form, line.args);
        if (!ok) {
            std::string forms;
            for (auto& f : it->second) forms += (forms.empty() ? "" : " | ") + line.command + " " + f;
            errors->push_back(file + ":" + std::to_string(n) + ": malformed \"" + line.command +
                              "\" line; expected " + forms + " (n number, i integer, s seconds from 0 to 1000, w word, t true/false)");
            continue;
        }
        out->lines.push_back(std::move(line));
    }
    return errors->size() == before;
}

bool ReadScript(const std::string& path, Script* out, std::vector<std::string>* errors) {
    std::string text, why;
    if (!ReadFile(path, &text, &why, nullptr, size_t(16) << 20)) {
        errors->push_back(path + ": cannot read the script (" + why + ")");
        return false;
    }
    return ParseScript(text, path, out, errors);
}

namespace {

std::string Describe(GameObject* o) {
    if (!o) return "nothing";
    if (!o->isAlive()) return "dead";
    return o->activeInHierarchy() ? "active" : "inactive";
}

GameObject* FindAny(Driver& d, const std::string& path) {
    if (!d.runtime().scene()) return nullptr;
    GameObject* found = nullptr;
    for (auto& o : d.runtime().scene()->objects())
        if (o->path() == path && (!found || o->isAlive())) found = o.get();
    return found;
}

bool SameValue(const std::string& want, const std::string& got) {
    if (want == got) return true;
    if (IsNumber(want) && IsNumber(got)) return std::fabs(F(want) - F(got)) <= 1e-4f * std::fmax(1.0f, std::fabs(F(want)));
    return false;
}

}  // namespace

ScriptResult RunScript(const Script& script, Driver& d, bool verbose) {
    ScriptResult result;
    size_t soundMark = d.audio().plays().size();
    for (const ScriptLine& l : script.lines) {
        const auto& a = l.args;
        std::string fail;  // "expected ..., got ..."
        if (verbose) {
            std::string s = l.command;
            for (auto& w : a) s += " " + w;
            std::fprintf(stderr, "%s:%d: %s\n", script.file.c_str(), l.line, s.c_str());
        }
        const std::string& c = l.command;
        if (c == "load") fail = d.Load(I(a[0]));
        else if (c == "teleport") fail = d.Teleport({F(a[0]), F(a[1]), F(a[2])});
        else if (c == "walk") fail = d.Walk(F(a[0]), F(a[1]), F(a[2]));
        else if (c == "look_at") fail = d.LookAt(a[0]);
        else if (c == "look") fail = d.Look(F(a[0]), F(a[1]));
        else if (c == "press") fail = d.Press(a[0]);
        else if (c == "slide") fail = d.Slide(a[0], F(a[1]));
        else if (c == "key") {
            if (a[0] == "tap") d.KeyTap(a[1]);
            else d.Key(a[1], a[0] == "down");
        } else if (c == "mouse") {
            if (a[0] == "move") d.MouseMove(F(a[1]), F(a[2]));
            else d.Mouse(I(a[1]), a[0] == "down");
        } else if (c == "drag") fail = d.Drag(a[0], F(a[1]), F(a[2]));
        else if (c == "wait") d.Wait(F(a[0]));
        else if (c == "frames") d.Frames(I(a[0]));
        else if (c == "expect") {
            const std::string& what = a[0];
            if (what == "active" || what == "inactive" || what == "dead") {
                GameObject* o = FindAny(d, a[1]);
                std::string got = Describe(o);
                if (got != what) fail = "expected " + a[1] + " " + what + ", got " + got;
            } else if (what == "flag") {
                bool v = false;
                if (!d.flagReader || !d.flagReader(a[1], &v)) fail = "expected a progress flag " + a[1] + ", got no such flag";
                else if (v != (a[2] == "true")) fail = "expected flag " + a[1] + " " + a[2] + ", got " + (v ? "true" : "false");
            } else if (what == "pref") {
                auto snap = d.prefs().Snapshot();
                auto it = snap.find(a[1]);
                if (it == snap.end()) fail = "expected pref " + a[1] + " " + a[2] + ", got no stored value";
                else {
                    std::string got = std::visit([](auto v) {
                        if constexpr (std::is_same_v<decltype(v), int>) return std::to_string(v);
                        else return detail::FormatFloat(float(v));
                    }, it->second);
                    if (!SameValue(a[2], got)) fail = "expected pref " + a[1] + " " + a[2] + ", got " + got;
                }
            } else if (what == "scene") {
                int got = d.runtime().activeSceneIndex();
                if (got != I(a[1])) fail = "expected scene " + a[1] + ", got " + std::to_string(got);
            } else if (what == "clip" || what == "trigger") {
                GameObject* o = d.Find(a[1]);
                std::string got = "no such object";
                if (o && what == "clip") {
                    auto* an = o->GetComponent<Animation>();
                    got = an ? (an->lastPlayed().empty() ? "nothing played" : an->lastPlayed()) : "no Animation";
                } else if (o) {
                    auto* an = o->GetComponent<Animator>();
                    got = an ? (an->lastTrigger().empty() ? "nothing fired" : an->lastTrigger()) : "no Animator";
                }
                if (got != a[2]) fail = "expected " + what + " " + a[2] + " on " + a[1] + ", got " + got;
            } else if (what == "sound" || what == "nosound") {
                bool found = false;
                const auto& plays = d.audio().plays();
                for (size_t i = soundMark; i < plays.size(); ++i) found = found || plays[i].clip == a[1] || plays[i].source == a[1];
                if (what == "sound" && !found) fail = "expected sound " + a[1] + " since the last expect, got none";
                if (what == "nosound" && found) fail = "expected no sound " + a[1] + " since the last expect, got one";
            } else if (what == "log") {
                if (!d.log().Contains(a[1])) fail = "expected a log line \"" + a[1] + "\", got none";
            } else if (what == "timescale") {
                float got = d.runtime().timeScale();
                if (std::fabs(got - F(a[1])) > 1e-6f) fail = "expected timescale " + a[1] + ", got " + detail::FormatFloat(got);
            } else if (what == "position") {
                GameObject* o = d.Find(a[1]);
                float tol = a.size() > 5 ? F(a[5]) : 0.01f;
                if (!o) fail = "expected " + a[1] + " at a position, got no such object";
                else {
                    Vec3 p = o->position(), w{F(a[2]), F(a[3]), F(a[4])};
                    if (Length(p - w) > tol)
                        fail = "expected " + a[1] + " at " + detail::FormatVec3(w) + ", got " + detail::FormatVec3(p);
                }
            } else if (what == "text") {
                GameObject* o = d.Find(a[1]);
                std::string got = "no such object";
                if (o) {
                    if (auto* t = o->GetComponent<Text>()) got = t->text;
                    else if (auto* b = o->GetComponent<Button>()) got = b->label;
                    else got = "no Text";
                }
                if (got != a[2]) fail = "expected text \"" + a[2] + "\" on " + a[1] + ", got \"" + got + "\"";
            } else if (what == "field") {
                std::string err;
                std::string got = d.Field(a[1], &err);
                if (!err.empty()) fail = "expected field " + a[1] + " " + a[2] + ", got " + err;
                else if (!SameValue(a[2], got)) fail = "expected field " + a[1] + " " + a[2] + ", got " + got;
            }
            soundMark = d.audio().plays().size();
        }
        ++result.linesRun;
        if (!fail.empty()) {
            if (fail.rfind("expected", 0) != 0) fail = "expected the " + c + " line to run, got: " + fail;
            result.ok = false;
            result.failure = script.file + ":" + std::to_string(l.line) + ": " + fail;
            return result;
        }
    }
    return result;
}

}  // namespace hh
