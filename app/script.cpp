/*
 * Turns a script's text into checked command lines and plays them through a Driver, one at a time,
 * until one fails. Reading goes through Tokenize and then Matches, which holds the words against
 * the forms in ScriptCommands; a line that fits none becomes an error and is not kept. Running
 * therefore indexes and converts arguments without testing them again, and depends on ParseScript
 * having made the lines. Steps and expects report by string: empty means success, anything else is
 * the failure text.
 */
#include "app/script.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/core/animation.h"
#include "platform/io/files.h"
#include "platform/ui/ui.h"

namespace hh {

namespace {

// Splits a line into words; "double quoted" runs are one word (with \" and \\ escapes).
bool Tokenize(const std::string& s, std::vector<std::string>* out, std::string* error) {
    // A quote opens a quoted word only where a word starts: a"b stays one plain word, while "ab"cd
    // gives two, ab and cd. An empty pair of quotes still yields a word, which is why Matches
    // tests some arguments for being empty.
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
                // After a backslash the next character is taken as it is, so \" does not end the
                // text. The size test keeps a backslash at the very end from reading past the
                // string; that text then fails as not closed.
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

// Takes the whole word or nothing: strtod must stop at the end of the string, so "3x" fails, and
// the finite test turns away "inf" and "nan".
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}
// The range keeps I's cast to int from losing anything. Digits too long for a long come back from
// strtol as its largest or smallest value, which is outside the range too.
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

// Argument shapes: n number, i integer, s seconds (0 to 1000), w word, t true/false, o comparison (== != < <= > >=),
// ~ the word "~" (within a tolerance), "..." sound qualifiers (checked by ParseSoundQuery), "w..." one or
// more words;
// anything else is a literal word.
const char* const kShapes =
    "(n number, i integer, s seconds from 0 to 1000, w word, t true/false, o one of == != < <= > >=)";

bool IsComparison(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Tests the arguments against one form, position by position. With "w n n n" and the arguments
// Door 1 2 3 the form splits into four pieces, the counts agree, and each argument passes the test
// of its piece.
bool Matches(const std::string& form, const std::vector<std::string>& args) {
    // Split by hand: a string stream per form cost most of reading a long script.
    std::vector<std::string_view> shape;
    for (size_t i = 0; i < form.size();) {
        while (i < form.size() && form[i] == ' ') ++i;
        size_t end = i;
        while (end < form.size() && form[end] != ' ') ++end;
        if (end > i) shape.emplace_back(form.data() + i, end - i);
        i = end;
    }
    bool rest = !shape.empty() && shape.back() == "...";
    if (rest) shape.pop_back();
    // "w..." closes a form that takes one or more further words.
    bool words = !shape.empty() && shape.back() == "w...";
    if (words) shape.pop_back();
    // For "sounds w w..." two pieces remain, so at least three arguments are needed: the word
    // sounds and two names. The further words have no piece in the loop below, so they are tested
    // here.
    if (words) {
        if (args.size() <= shape.size()) return false;
        for (size_t i = shape.size(); i < args.size(); ++i)
            if (args[i].empty()) return false;
    } else if (rest ? args.size() < shape.size() : shape.size() != args.size()) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        const std::string_view s = shape[i];
        const std::string& a = args[i];
        if (s == "n") {
            if (!IsNumber(a)) return false;
        } else if (s == "i") {
            if (!IsInt(a)) return false;
        } else if (s == "s") {
            if (!IsSeconds(a)) return false;
        } else if (s == "t") {
            if (a != "true" && a != "false") return false;
        } else if (s == "w") {
            if (a.empty()) return false;
        } else if (s == "o") {
            if (!IsComparison(a)) return false;
        } else if (s != a) {
            return false;
        }
    }
    // In "sound w ..." two pieces remain and the name is at index 1, hence size() - 1. The query
    // is thrown away; ExpectSound parses the same words again when the line runs.
    if (rest) {
        SoundQuery q;
        std::string err;
        if (!ParseSoundQuery(args, shape.size() - 1, &q, &err)) return false;
    }
    return true;
}

}  // namespace

// RunScript, Set and Expect pick arguments by fixed index and tell forms apart by word or count (a
// move with six arguments is the "over" one), so a form changed here has to be matched there.
const std::map<std::string, std::vector<std::string>>& ScriptCommands() {
    static const std::map<std::string, std::vector<std::string>> kCommands = {
        {"load", {"i"}},
        {"teleport", {"n n n", "n n n nostep"}},
        {"move", {"w n n n", "w n n n nostep", "w n n n over s"}},
        {"walk", {"n n s"}},
        {"look_at", {"w"}},
        {"look", {"n n"}},
        {"press", {"w", "w nostep"}},
        {"slide", {"w n", "w n nostep"}},
        {"key", {"down w", "up w", "tap w"}},
        {"mouse", {"down i", "up i", "move n n"}},
        {"drag", {"w n n"}},
        {"wait", {"s"}},
        {"frames", {"i"}},
        {"set", {"pref w int i", "pref w float n", "flag w t", "quality i"}},
        {"clear", {"pref w", "prefs"}},
        {"expect",
         {"active w", "inactive w", "dead w", "flag w t", "pref w n", "pref w o n", "pref w ~ n n", "nopref w",
          "scene i", "clip w w", "trigger w w", "trigger w w times i", "sound w ...", "nosound w ...", "sounds w w...", "log w",
          "log w times i", "nolog w", "warning w", "warning w times i", "timescale n", "quality i",
          "position w n n n", "position w n n n n", "local_position w n n n", "local_position w n n n n",
          "rotation w n n n", "rotation w n n n n", "local_rotation w n n n", "local_rotation w n n n n",
          "scale w n n n", "scale w n n n n", "text w w", "field w w", "field w o w", "field w ~ n n"}},
    };
    return kCommands;
}

const std::vector<SoundQualifier>& SoundQualifiers() {
    static const std::vector<SoundQualifier> kQualifiers = {
        {"since", "step|start|check"}, {"times", "i"}, {"volume", "n"}, {"from", "w"}, {"oneshot", ""}, {"own", ""},
    };
    return kQualifiers;
}

// `first` is the index of the sound's name, with sound or nosound just before it. Qualifiers may
// come in whatever order; one that has a value takes the next word too. Matches calls this to
// accept a line, ParseScript to explain a refused one and ExpectSound to run it, so all three
// agree on the syntax.
bool ParseSoundQuery(const std::vector<std::string>& args, size_t first, SoundQuery* q, std::string* error) {
    *q = SoundQuery{};
    if (first == 0 || first >= args.size() || (args[first - 1] != "sound" && args[first - 1] != "nosound")) {
        *error = "expected sound NAME or nosound NAME";
        return false;
    }
    q->negative = args[first - 1] == "nosound";
    q->what = args[first];
    std::vector<std::string> seen;
    for (size_t i = first + 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        const SoundQualifier* found = nullptr;
        for (const SoundQualifier& k : SoundQualifiers())
            if (w == k.word) found = &k;
        // oneshot and own say the same thing two ways: one of them at most.
        const std::string slot = w == "own" ? "oneshot" : w;
        // Since own is filed under oneshot, "oneshot own" is refused as a repeat, just like
        // "volume 1 volume 1".
        bool repeated = false;
        for (auto& s : seen) repeated = repeated || s == slot;
        std::string value;
        bool ok = found && !repeated && !(q->negative && w == "times");
        if (ok && !found->value.empty()) {
            ok = i + 1 < args.size();
            if (ok) value = args[++i];
            // Bars go round both the list and the value so that part of a word cannot match:
            // "|step|start|check|" holds "|start|" but not "|sta|". A times must not be negative,
            // since ExpectSound reads a negative count as none given.
            const std::string& shape = found->value;
            if (ok && shape == "i") ok = IsInt(value) && I(value) >= 0;
            else if (ok && shape == "n") ok = IsNumber(value);
            else if (ok && shape == "w") ok = !value.empty();
            else if (ok) ok = ("|" + shape + "|").find("|" + value + "|") != std::string::npos;
        }
        if (!ok) {
            std::string all;
            for (const SoundQualifier& k : SoundQualifiers())
                all += (all.empty() ? "" : ", ") + k.word + (k.value.empty() ? "" : " " + k.value);
            *error = "\"" + w + "\" is not a sound qualifier here (" + all +
                     "; each once, oneshot or own, no times after nosound)";
            return false;
        }
        seen.push_back(slot);
        if (w == "since")
            q->window = value == "step" ? SoundQuery::Window::Step
                        : value == "start" ? SoundQuery::Window::Start
                                           : SoundQuery::Window::Check;
        else if (w == "times") q->times = I(value);
        else if (w == "volume") q->volume = F(value);
        else if (w == "from") q->from = value;
        else q->kind = w == "oneshot" ? SoundQuery::Kind::OneShot : SoundQuery::Kind::Own;
    }
    return true;
}

namespace {

}  // namespace

// Goes on after an error, so one pass reports every bad line. Lines that fit are put in `out` even
// when others fail; the result is true only when this call added no error, whatever the list held
// before.
bool ParseScript(const std::string& text, const std::string& file, Script* out, std::vector<std::string>* errors) {
    out->file = file;
    out->lines.clear();
    out->scenes.clear();
    out->scenesLine = 0;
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
        // The header the runner (and the build) reads: "# scenes: DIR".
        static const std::string kScenesHeader = "# scenes:";
        // Looked for in the raw line, since the copy in s has already lost the comment. It must
        // start in the first column, and the first header that names a folder wins; an empty one
        // is an error but leaves scenes empty, so a later header can still fill it.
        if (raw.rfind(kScenesHeader, 0) == 0 && out->scenes.empty()) {
            std::string dir = raw.substr(kScenesHeader.size());
            while (!dir.empty() && (dir.front() == ' ' || dir.front() == '\t')) dir.erase(dir.begin());
            while (!dir.empty() && (dir.back() == ' ' || dir.back() == '\t' || dir.back() == '\r')) dir.pop_back();
            if (dir.empty()) errors->push_back(file + ":" + std::to_string(n) + ": the scenes header names no folder");
            out->scenes = dir;
            out->scenesLine = n;
        }
        std::vector<std::string> words;
        std::string err;
        if (!Tokenize(s, &words, &err)) {
            errors->push_back(file + ":" + std::to_string(n) + ": " + err);
            continue;
        }
        if (words.empty()) continue;
        ScriptLine line{n, words[0], {words.begin() + 1, words.end()}};
        auto it = ScriptCommands().find(line.command);
        if (it == ScriptCommands().end()) {
            errors->push_back(file + ":" + std::to_string(n) + ": unknown command \"" + line.command + "\"");
            continue;
        }
        bool ok = false;
        for (auto& form : it->second) ok = ok || Matches(form, line.args);
        if (!ok) {
            // The forms that start like this line, or every form when none does.
            std::vector<std::string> like;
            // For "expect scene x" the first argument is scene, so only "scene i" is shown and not
            // the whole list of expect forms.
            for (auto& f : it->second)
                if (!line.args.empty() && f.rfind(line.args[0] + " ", 0) == 0) like.push_back(f);
            if (like.empty()) like = it->second;
            std::string forms;
            for (auto& f : like) forms += (forms.empty() ? "" : " | ") + line.command + " " + f;
            std::string why;
            SoundQuery q;
            if (line.command == "expect" && line.args.size() > 2 &&
                (line.args[0] == "sound" || line.args[0] == "nosound") && !ParseSoundQuery(line.args, 1, &q, &why))
                why = ": " + why;
            else why.clear();
            errors->push_back(file + ":" + std::to_string(n) + ": malformed \"" + line.command +
                              "\" line; expected " + forms + " " + kShapes + why);
            continue;
        }
        out->lines.push_back(std::move(line));
    }
    return errors->size() == before;
}

// The path is handed on as the script's name: it heads the error messages, and ResolveScriptScenes
// starts its search from its folder. When the read fails, `out` is left as it was.
bool ReadScript(const std::string& path, Script* out, std::vector<std::string>* errors) {
    std::string text, why;
    if (!ReadFile(path, &text, &why, nullptr, size_t(16) << 20)) {
        errors->push_back(path + ": cannot read the script (" + why + ")");
        return false;
    }
    return ParseScript(text, path, out, errors);
}

std::string ResolveScriptScenes(const Script& script, std::string* error) {
    namespace fs = std::filesystem;
    // An empty result has two meanings: with no header the error text is left untouched, while a
    // failed search fills it, so a caller has to look at both.
    if (script.scenes.empty()) return "";
    fs::path dir(script.scenes);
    std::error_code ec;
    auto holdsList = [&](const fs::path& p) { return fs::is_regular_file(p / "scenes.json", ec); };
    if (dir.is_absolute()) {
        if (holdsList(dir)) return dir.string();
    } else {
        // The script's folder first, then each folder above it: a header written from the
        // repository root resolves wherever the script is run from.
        fs::path from = fs::absolute(fs::path(script.file), ec).parent_path();
        // For /a/b/c.txt and the header "scenes" this tries /a/b/scenes, /a/scenes and /scenes,
        // and the nearest wins. The root is its own parent path, so without the break the loop
        // would not end.
        for (fs::path p = from; !p.empty(); p = p.parent_path()) {
            if (holdsList(p / dir)) return (p / dir).lexically_normal().string();
            if (p == p.parent_path()) break;
        }
    }
    *error = script.file + ":" + std::to_string(script.scenesLine) + ": the scenes header names \"" + script.scenes +
             "\", but neither the script's folder nor any folder above it holds " + script.scenes + "/scenes.json";
    return "";
}

namespace {

// The answers active, inactive and dead are the expect words themselves, as Expect compares the
// two directly. "nothing" equals none of them, so a missing object fails even an expect of dead.
std::string Describe(GameObject* o) {
    if (!o) return "nothing";
    if (!o->isAlive()) return "dead";
    return o->activeInHierarchy() ? "active" : "inactive";
}

// Walks the scene's object list and takes dead objects too, which "expect dead" needs. A live
// match replaces an earlier one, so the last live object on the path wins; a dead one (the first)
// is returned only when none is alive.
GameObject* FindAny(Driver& d, const std::string& path) {
    if (!d.runtime().scene()) return nullptr;
    GameObject* found = nullptr;
    for (auto& o : d.runtime().scene()->objects())
        if (o->HasPath(path) && (!found || o->isAlive())) found = o.get();
    return found;
}

bool SameValue(const std::string& want, const std::string& got) {
    if (want == got) return true;
    // The tolerance grows with the wanted size but is never under 1e-4: wanting 500 allows about
    // 0.05 either way, wanting 0 allows 0.0001.
    if (IsNumber(want) && IsNumber(got)) return std::fabs(F(want) - F(got)) <= 1e-4f * std::fmax(1.0f, std::fabs(F(want)));
    return false;
}

// `got OP want`: "==" and "!=" compare numbers as the 32-bit floats the game keeps (so 2.9999979
// is not 3) and anything else as text; the order comparisons need two numbers. "" when it holds,
// else what is wrong.
std::string Compare(const std::string& op, const std::string& want, const std::string& got) {
    bool numbers = IsNumber(want) && IsNumber(got);
    if (op == "==" || op == "!=") {
        bool same = numbers ? F(want) == F(got) : want == got;
        // For != the test turns round: with unequal values both sides of the outer == are false,
        // so they agree and it holds. "x" only marks a comparison that did not hold; Check adds
        // other texts to its message but not this one.
        return same == (op == "==") ? "" : "x";
    }
    if (!numbers) return "not a number";
    float g = F(got), w = F(want);
    bool holds = op == "<" ? g < w : op == "<=" ? g <= w : op == ">" ? g > w : g >= w;
    return holds ? "" : "x";
}

// One value against an expect's words from `at`: "V" (the old, approximate form: 1e-4 relative),
// "OP V", or "~ V TOL". `what` names the value in the failure.
std::string Check(const std::vector<std::string>& a, size_t at, const std::string& what, const std::string& got) {
    std::string want;
    for (size_t i = at; i < a.size(); ++i) want += (want.empty() ? "" : " ") + a[i];
    // The one-word form has to be settled first: the branches below read a[at + 1], and a field
    // may be expected to hold the single word ~ or ==.
    if (a.size() == at + 1) {
        if (SameValue(a[at], got)) return "";
        return "expected " + what + " " + want + ", got " + got;
    }
    if (a[at] == "~") {
        if (!IsNumber(got)) return "expected " + what + " " + want + ", got " + got + ", not a number";
        // The tolerance here is absolute: "~ 3 0.5" accepts 2.5 to 3.5, ends included.
        if (std::fabs(F(got) - F(a[at + 1])) <= F(a[at + 2])) return "";
        return "expected " + what + " within " + a[at + 2] + " of " + a[at + 1] + ", got " + got;
    }
    std::string r = Compare(a[at], a[at + 1], got);
    if (r.empty()) return "";
    return "expected " + what + " " + want + (a[at] == "==" ? " exactly" : "") + ", got " + got +
           (r == "x" ? "" : ", " + r);
}

// Gives the angle in degrees between two unit quaternions. The absolute value is there because q
// and -q are the same rotation, and the cap at 1 because rounding could push the dot product just
// past it, where acos gives NaN. A dot of 0.7071 is 45 degrees, doubled to 90.
float AngleBetween(Quat p, Quat q) {
    float dot = std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w);
    return 2 * std::acos(std::fmin(1.0f, dot)) * kRadToDeg;
}

std::string DescribePlay(const PlayRecord& p) {
    return (p.clip.empty() ? std::string("no clip") : p.clip) + " from " + p.source + " (" +
           (p.oneShot ? "one-shot" : "own clip") + ", volume " + detail::FormatFloat(p.volume) + ")";
}

// A sound window that reaches back past the oldest play the device still keeps cannot be
// judged: say so rather than judge the part that is left.
std::string ForgottenPlays(const PlayLog& plays, const char* window) {
    return std::string("the sounds ") + window + " cannot be checked: the device keeps only the last " +
           std::to_string(plays.capacity()) + " plays, and " + std::to_string(plays.first()) +
           " older ones are gone";
}

// The runner's memory between lines: where the sound windows begin.
struct Marks {
    size_t sinceCheck = 0;  // plays before this were seen by an earlier sound expect
    size_t sinceStep = 0;   // the first play of the last line that stepped a frame
    // Set by a sound expect, taken into sinceCheck when the next line steps: sound expects in a row
    // all look at the same plays.
    std::optional<size_t> seen;
};

std::string ExpectSound(const std::vector<std::string>& a, Driver& d, Marks& marks) {
    SoundQuery q;
    std::string err;
    ParseSoundQuery(a, 1, &q, &err);  // the parser has accepted it already
    const auto& plays = d.audio().plays();
    // Play indexes keep counting when old plays are dropped, so a stored mark stays valid, and
    // comparing it with first() shows whether its window is still whole. Start takes 0, not the
    // count at which RunScript began, so it also reaches back to plays from before the script.
    size_t from = q.window == SoundQuery::Window::Check ? marks.sinceCheck
                  : q.window == SoundQuery::Window::Step ? marks.sinceStep
                                                         : 0;
    const char* window = q.window == SoundQuery::Window::Check ? "since the previous sound check"
                         : q.window == SoundQuery::Window::Step ? "in the last line that stepped"
                                                                : "since the run started";
    if (from < plays.first()) return ForgottenPlays(plays, window);
    int matching = 0;
    std::string seen;
    for (size_t i = from; i < plays.size(); ++i) {
        const PlayRecord& p = plays[i];
        seen += (seen.empty() ? "" : "; ") + DescribePlay(p);
        if (p.clip != q.what && p.source != q.what) continue;
        if (!q.from.empty() && p.source != q.from) continue;
        if (q.kind == SoundQuery::Kind::OneShot && !p.oneShot) continue;
        if (q.kind == SoundQuery::Kind::Own && p.oneShot) continue;
        if (q.volume && std::fabs(p.volume - *q.volume) > 1e-4f) continue;
        ++matching;
    }
    // Set whichever window was asked for, so a check with "since start" also moves the place where
    // the next default window begins.
    marks.seen = plays.size();
    std::string want = q.what;
    if (!q.from.empty()) want += " from " + q.from;
    if (q.kind != SoundQuery::Kind::Any) want += q.kind == SoundQuery::Kind::OneShot ? " as a one-shot" : " as its own clip";
    if (q.volume) want += " at volume " + detail::FormatFloat(*q.volume);
    // nosound wants none, no times wants at least one, and times wants exactly that many: with
    // times 2, three matching plays fail.
    bool ok = q.negative ? matching == 0 : q.times < 0 ? matching > 0 : matching == q.times;
    if (ok) return "";
    std::string count = q.negative ? "no sound " : q.times < 0 ? "sound " : std::to_string(q.times) + " plays of sound ";
    return "expected " + count + want + " " + window + ", got " +
           (seen.empty() ? std::string("no sound at all") : std::to_string(matching) + " matching among: " + seen);
}

// The plays of the default window hold each named clip or source in the order given; other plays may
// come between them.
std::string ExpectSoundOrder(const std::vector<std::string>& a, Driver& d, Marks& marks) {
    const auto& plays = d.audio().plays();
    size_t next = 1;  // a[next] is the sound still to find
    std::string seen;
    if (marks.sinceCheck < plays.first()) return ForgottenPlays(plays, "since the previous sound check");
    // One pass is enough, and each play moves next on by at most one name, so a name given twice
    // needs two plays. For the names A B and the plays B A C B, A is found at the second play and
    // B at the fourth, and next ends at a.size().
    for (size_t i = marks.sinceCheck; i < plays.size(); ++i) {
        const PlayRecord& p = plays[i];
        seen += (seen.empty() ? "" : "; ") + DescribePlay(p);
        if (next < a.size() && (p.clip == a[next] || p.source == a[next])) ++next;
    }
    marks.seen = plays.size();
    if (next == a.size()) return "";
    std::string want;
    for (size_t i = 1; i < a.size(); ++i) want += (i > 1 ? ", then " : "") + a[i];
    return "expected the sounds " + want + " in this order since the previous sound check, got " +
           (seen.empty() ? std::string("no sound at all") : "none of " + a[next] + " after " +
                                                                (next > 1 ? a[next - 1] : std::string("the start")) +
                                                                " among: " + seen);
}

// Boils the difference down to one number, `off`, and holds it against the tolerance: the sixth
// word when given, else 0.1 degrees for rotations and 0.01 for the rest.
std::string ExpectTransform(const std::string& what, const std::vector<std::string>& a, Driver& d) {
    GameObject* o = d.Find(a[1]);
    if (!o) return "expected " + a[1] + " at a " + what + ", got no such object";
    Vec3 w{F(a[2]), F(a[3]), F(a[4])};
    bool angles = what == "rotation" || what == "local_rotation";
    float tol = a.size() > 5 ? F(a[5]) : angles ? 0.1f : 0.01f;
    Vec3 got;
    float off = 0;
    // Rotations are compared as quaternions and not angle by angle, because different Euler
    // triples can mean the same turn: a wanted 0 370 0 matches 0 10 0. The angles in got are only
    // for the message.
    if (angles) {
        Quat q = what == "rotation" ? o->rotation() : Quat::Euler(o->localEulerAngles());
        got = q.ToEuler();
        off = AngleBetween(q, Quat::Euler(w));
    } else {
        got = what == "position" ? o->position() : what == "local_position" ? o->localPosition() : o->localScale();
        off = Length(got - w);
    }
    if (off <= tol) return "";
    return "expected " + a[1] + " " + what + " " + detail::FormatVec3(w) + " (within " + detail::FormatFloat(tol) +
           (angles ? " degrees" : "") + "), got " + detail::FormatVec3(got);
}

// Check compares text, so the stored value is written out first: an int as a whole number, the
// rest through FormatFloat.
std::string PrefText(const PrefsValue& v) {
    return std::visit([](auto x) {
        if constexpr (std::is_same_v<decltype(x), int>) return std::to_string(x);
        else return detail::FormatFloat(float(x));
    }, v);
}

std::string Expect(const std::vector<std::string>& a, Driver& d, Marks& marks) {
    const std::string& what = a[0];
    if (what == "active" || what == "inactive" || what == "dead") {
        std::string got = Describe(FindAny(d, a[1]));
        if (got != what) return "expected " + a[1] + " " + what + ", got " + got;
    } else if (what == "flag") {
        bool v = false;
        if (!d.flagReader || !d.flagReader(a[1], &v)) return "expected a progress flag " + a[1] + ", got no such flag";
        if (v != (a[2] == "true")) return "expected flag " + a[1] + " " + a[2] + ", got " + (v ? "true" : "false");
    } else if (what == "pref" || what == "nopref") {
        // The stored values are searched by key, so that a pref that is absent can be told from
        // one that holds a value.
        auto snap = d.prefs().Snapshot();
        auto it = snap.find(a[1]);
        if (what == "nopref") {
            if (it != snap.end()) return "expected no stored pref " + a[1] + ", got " + PrefText(it->second);
        } else if (it == snap.end()) {
            std::string want;
            for (size_t i = 2; i < a.size(); ++i) want += " " + a[i];
            return "expected pref " + a[1] + want + ", got no stored value";
        } else {
            return Check(a, 2, "pref " + a[1], PrefText(it->second));
        }
    } else if (what == "scene") {
        int got = d.runtime().activeSceneIndex();
        if (got != I(a[1])) return "expected scene " + a[1] + ", got " + std::to_string(got);
    } else if (what == "quality") {
        int got = d.runtime().qualityLevel();
        if (got != I(a[1])) return "expected quality level " + a[1] + ", got " + std::to_string(got);
    } else if (what == "clip" || what == "trigger") {
        GameObject* o = d.Find(a[1]);
        std::string got = "no such object";
        if (o && what == "clip") {
            auto* an = o->GetComponent<Animation>();
            got = an ? (an->lastPlayed().empty() ? "nothing played" : an->lastPlayed()) : "no Animation";
        } else if (o) {
            auto* an = o->GetComponent<Animator>();
            // The form with times has five words, the count in a[4], and asks how often a trigger
            // fired. The short form below looks only at the latest trigger, so one followed by a
            // different trigger fails there.
            if (an && a.size() > 3) {
                int n = an->triggerCount(a[2]);
                if (n == I(a[4])) return "";
                return "expected trigger " + a[2] + " on " + a[1] + " fired " + a[4] + " time(s) since the scene started, got " +
                       std::to_string(n);
            }
            got = an ? (an->lastTrigger().empty() ? "nothing fired" : an->lastTrigger()) : "no Animator";
        }
        if (got != a[2]) return "expected " + what + " " + a[2] + " on " + a[1] + ", got " + got;
    } else if (what == "sound" || what == "nosound") {
        return ExpectSound(a, d, marks);
    } else if (what == "sounds") {
        return ExpectSoundOrder(a, d, marks);
    } else if (what == "log" || what == "nolog" || what == "warning") {
        const LogLevel warning = LogLevel::Warning;
        // a[1] is the text and, with times, a[3] the count. Without times one line is enough, and
        // "times 0" asks that there be none.
        int n = what == "warning" ? d.log().Count(warning, a[1]) : d.log().Count(a[1]);
        const char* line = what == "warning" ? "warning line" : "log line";
        if (what == "nolog" && n > 0) return "expected no log line \"" + a[1] + "\", got " + std::to_string(n);
        if (what != "nolog" && a.size() > 2 && n != I(a[3]))
            return "expected the " + std::string(line) + " \"" + a[1] + "\" " + a[3] + " time(s), got " + std::to_string(n);
        if (what != "nolog" && a.size() == 2 && n == 0) return "expected a " + std::string(line) + " \"" + a[1] + "\", got none";
    } else if (what == "timescale") {
        float got = d.runtime().timeScale();
        if (std::fabs(got - F(a[1])) > 1e-6f) return "expected timescale " + a[1] + ", got " + detail::FormatFloat(got);
    } else if (what == "position" || what == "local_position" || what == "rotation" || what == "local_rotation" ||
               what == "scale") {
        return ExpectTransform(what, a, d);
    } else if (what == "text") {
        GameObject* o = d.Find(a[1]);
        std::string got = "no such object";
        if (o) {
            // An object with both a Text and a Button is judged by its Text.
            if (auto* t = o->GetComponent<Text>()) got = t->text;
            else if (auto* b = o->GetComponent<Button>()) got = b->label;
            else got = "no Text";
        }
        if (got != a[2]) return "expected text \"" + a[2] + "\" on " + a[1] + ", got \"" + got + "\"";
    } else if (what == "field") {
        std::string err;
        // Trouble comes back through err, so an empty value without an error counts as a real one
        // and goes on to Check.
        std::string got = d.Field(a[1], &err);
        if (!err.empty()) {
            std::string want;
            for (size_t i = 2; i < a.size(); ++i) want += " " + a[i];
            return "expected field " + a[1] + want + ", got " + err;
        }
        return Check(a, 2, "field " + a[1], got);
    }
    // Reached when a branch found nothing wrong, but also for a word that no branch handles, so a
    // new expect form in ScriptCommands needs a branch here or it passes unchecked.
    return "";
}

// The reasons returned here do not start with "expected"; RunScript puts that opening in front of
// them.
std::string Set(const std::string& c, const std::vector<std::string>& a, Driver& d) {
    if (c == "clear") {
        if (a[0] == "prefs") d.prefs().DeleteAll();
        else d.prefs().DeleteKey(a[1]);
    } else if (a[0] == "pref") {
        if (a[2] == "int") d.prefs().SetInt(a[1], I(a[3]));
        else d.prefs().SetFloat(a[1], F(a[3]));
    } else if (a[0] == "flag") {
        if (!d.flagWriter || !d.flagWriter(a[1], a[2] == "true")) return "no progress flag is called \"" + a[1] + "\"";
    } else if (a[0] == "quality") {
        // The form only bounds the number to a million either way; whether the level exists
        // depends on the project's list. With three levels, 0 to 2 pass and 3 is refused.
        int levels = int(d.runtime().options().qualityLevels.size());
        if (I(a[1]) < 0 || I(a[1]) >= levels)
            return "quality level " + a[1] + " is not one of the project's 0 to " + std::to_string(levels - 1);
        d.runtime().SetQualityLevel(I(a[1]));
    }
    return "";
}

}  // namespace

ScriptResult RunScript(const Script& script, Driver& d, bool verbose) {
    ScriptResult result;
    Marks marks;
    // Plays from before the script belong to neither the check window nor the step window.
    marks.sinceCheck = marks.sinceStep = d.audio().plays().size();
    for (const ScriptLine& l : script.lines) {
        const auto& a = l.args;
        std::string fail;  // "expected ..., got ..."
        if (verbose) {
            std::string s = l.command;
            for (auto& w : a) s += " " + w;
            std::fprintf(stderr, "%s:%d: %s\n", script.file.c_str(), l.line, s.c_str());
        }
        const std::string& c = l.command;
        const bool step = a.empty() || a.back() != "nostep";
        // Both counts are taken before the command acts, because the step window has to start at
        // the first play the command itself causes.
        const std::uint64_t framesBefore = d.runtime().frameCount();
        const size_t playsBefore = d.audio().plays().size();
        // The first line that is not an expect, whether it steps a frame or not, closes a row of
        // sound expects: later ones no longer see the plays already judged. Other expects in
        // between leave the mark where it is.
        if (c != "expect" && marks.seen) {
            marks.sinceCheck = *marks.seen;
            marks.seen.reset();
        }
        // Each branch reads its arguments by their positions in the forms of ScriptCommands. For
        // move, "over" makes six words with the seconds in a[5]; the other forms pass 0.
        if (c == "load") fail = d.Load(I(a[0]));
        else if (c == "teleport") fail = d.Teleport({F(a[0]), F(a[1]), F(a[2])}, step);
        else if (c == "move") fail = d.Move(a[0], {F(a[1]), F(a[2]), F(a[3])}, a.size() == 6 ? F(a[5]) : 0, step);
        else if (c == "walk") fail = d.Walk(F(a[0]), F(a[1]), F(a[2]));
        else if (c == "look_at") fail = d.LookAt(a[0]);
        else if (c == "look") fail = d.Look(F(a[0]), F(a[1]));
        else if (c == "press") fail = d.Press(a[0], step);
        else if (c == "slide") fail = d.Slide(a[0], F(a[1]), step);
        else if (c == "key") {
            if (a[0] == "tap") d.KeyTap(a[1]);
            else d.Key(a[1], a[0] == "down");
        } else if (c == "mouse") {
            if (a[0] == "move") d.MouseMove(F(a[1]), F(a[2]));
            else d.Mouse(I(a[1]), a[0] == "down");
        } else if (c == "drag") fail = d.Drag(a[0], F(a[1]), F(a[2]));
        else if (c == "wait") d.Wait(F(a[0]));
        else if (c == "frames") d.Frames(I(a[0]));
        else if (c == "set" || c == "clear") fail = Set(c, a, d);
        else if (c == "expect") fail = Expect(a, d, marks);
        // Judged by the frame count and not by the command, so a line that ran no frame leaves the
        // earlier step window in place.
        if (d.runtime().frameCount() != framesBefore) marks.sinceStep = playsBefore;
        // Counted before the failure test, so the line that ends the run is included.
        ++result.linesRun;
        if (!fail.empty()) {
            // Reasons from the Driver and from Set may come without the opening the expects use;
            // adding it makes all failures read alike.
            if (fail.rfind("expected", 0) != 0) fail = "expected the " + c + " line to run, got: " + fail;
            result.ok = false;
            result.failure = script.file + ":" + std::to_string(l.line) + ": " + fail;
            return result;
        }
    }
    return result;
}

}  // namespace hh
