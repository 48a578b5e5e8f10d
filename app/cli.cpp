/*
 * Turns the words of a command line into a CommandLine, with CLI11 for the grammar and its own
 * checks for the values. Option callbacks write accepted values straight into the result and keep
 * only the first refusal, which is reported once parsing is over. ParseCommandLine then settles
 * the outcome in a fixed order: help, version or a CLI11 error, then an unknown command, stray
 * words, a refused value, and last the window mode. A refused line can therefore leave the
 * CommandLine partly filled.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/ads/ads.h"

#ifndef HH_VERSION
// Stands in when the build does not define HH_VERSION, so the code below still compiles.
#define HH_VERSION "unknown"
#endif

namespace hh {

const char* GameVersion() { return HH_VERSION; }

namespace {

// Used for the unknown command message; the parser does not read it, so a command added in
// ParseCommandLine has to be named here as well.
constexpr const char* kCommands = "play, run, shot, validate, components";

// A value that fails its check; the text is the whole message (no prefix is added to it).
struct BadValue : CLI::ParseError {
    explicit BadValue(std::string text) : CLI::ParseError("BadValue", std::move(text), 2) {}
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Whole decimal numbers only: no spaces, no fraction, no trailing text, nothing out of range.
bool ParseWhole(const std::string& s, long long lo, long long hi, long long* out) {
    // strtoll skips leading white space by itself, so " 5" has to be turned away before the call.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno and does not clear it on success, so an ERANGE left
    // from earlier would refuse a good number.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // `end` is where reading stopped: at the start for "abc", at ".5" for "2.5". Both are refused,
    // and *out is written only when every test passes.
    if (errno == ERANGE || end == s.c_str() || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool ParseNumber(const std::string& s, double lo, double hi, double* out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod also reads "inf" and "nan", and gives infinity for "1e999". isfinite has to catch
    // NaN, because both range comparisons are false for it.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// WIDTHxHEIGHT, at least minW x minH and at most max on each side; plain digits only.
bool ParseSize(const std::string& s, long minW, long minH, long max, int* w, int* h) {
    // Splits at the first 'x', so "1280x720x2" leaves "720x2" as the height, which ParseWhole
    // refuses.
    const size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    // ParseWhole would accept a sign, so each half must begin with a digit: "+640x480" and
    // "640x+480" stop here.
    if (!std::isdigit(static_cast<unsigned char>(s[0])) || !std::isdigit(static_cast<unsigned char>(s[x + 1])))
        return false;
    long long a = 0, b = 0;
    // Both halves are checked before either is stored, so a failed size leaves *w and *h as they
    // were.
    if (!ParseWhole(s.substr(0, x), minW, max, &a) || !ParseWhole(s.substr(x + 1), minH, max, &b)) return false;
    *w = int(a);
    *h = int(b);
    return true;
}

// A command being described: its CLI11 app, and where the first refused value is kept. Values are
// read while the words are still being taken apart, before CLI11 looks for --help; keeping the
// refusal until the end lets `house run --scene abc --help` show the help.
struct Command {
    CLI::App* app;
    // Points at a string in ParseCommandLine that the commands' options share; empty means nothing
    // has been refused yet.
    std::string* firstBad;
    CLI::App* operator->() const { return app; }
};

// An option that takes one value, read by `read` (which throws BadValue when the value is wrong).
// Given twice, the last one counts, as it always has.
CLI::Option* Value(Command app, const std::string& name, const std::string& typeName, const std::string& help,
                   std::function<void(const std::string&)> read) {
    CLI::Option* o = app->add_option(
        name,
        [read, bad = app.firstBad](const CLI::results_t& r) {
            try {
                if (!r.empty()) read(r.back());
            } catch (const BadValue& e) {
                // Of several wrong values, the first one met is the one reported.
                if (bad->empty()) *bad = e.what();
            }
            // True even for a refused value: the refusal waits in firstBad, while false would make
            // CLI11 raise its own conversion error at once.
            return true;
        },
        help);
    o->type_name(typeName)->expected(1)->take_last();
    return o;
}

// A file or folder name; one that starts with '-' is an option the value was forgotten before
// (a file really named so can be given as ./-name).
void AddString(Command app, const std::string& name, const std::string& typeName, const std::string& help,
               std::string* out) {
    // The callback runs during the parse, after this function has returned, so the names are
    // captured by copy, and `out` must stay valid until then.
    Value(app, name, typeName, help, [name, typeName, out](const std::string& v) {
        if (v.empty() || v[0] == '-') throw BadValue(name + " needs a " + typeName + ", got " + Quoted(v));
        *out = v;
    });
}

void AddCommonOptions(Command app, CommandLine* out) {
    AddString(app, "--scenes", "DIR", "the folder holding scenes.json (default: the game's own scenes)", &out->scenes);
    AddString(app, "--data-dir", "DIR",
              "where prefs, screenshots and the log live (default: $HOLLOW_HOUSE_DATA, or "
              "~/.local/share/hollow-house)",
              &out->dataDir);
}

// The simulated ad service's knobs; without them the project settings decide.
void AddAdOptions(Command app, CommandLine* out) {
    Value(app, "--ads", "ready|notready", "whether the simulated ad service has an advert ready", [out](const std::string& w) {
        if (w != "ready" && w != "notready") throw BadValue("--ads must be ready or notready, got " + Quoted(w));
        // adsReady is an optional, so `notready` (false) stays distinct from no --ads at all
        // (empty).
        out->adsReady = w == "ready";
    });
    Value(app, "--ad-result", "failed|skipped|finished", "how the simulated adverts end", [out](const std::string& v) {
        // Serves only to test the word; `r` is dropped, and the text itself is what adResult
        // stores.
        AdResult r;
        if (!ParseAdResult(v, &r)) throw BadValue("--ad-result must be failed, skipped or finished, got " + Quoted(v));
        out->adResult = v;
    });
    Value(app, "--ad-delay", "SECONDS", "seconds from showing an advert to its end (0 to 60)", [out](const std::string& v) {
        double seconds = 0;
        if (!ParseNumber(v, 0, 60, &seconds))
            throw BadValue("--ad-delay must be a number of seconds from 0 to 60, got " + Quoted(v));
        out->adDelay = float(seconds);
    });
}

void AddSceneIndex(Command app, CommandLine* out, const std::string& help) {
    Value(app, "--scene", "N", help, [out](const std::string& v) {
        long long n = 0;
        // With INT_MAX as the upper limit, the cast to int below loses nothing. Whether the scene
        // list has such an index is not looked at here.
        if (!ParseWhole(v, 0, INT_MAX, &n))
            throw BadValue("--scene must be a scene index (a whole number, 0 or more), got " + Quoted(v));
        out->scene = int(n);
    });
}

void AddPlayOptions(Command app, CommandLine* out) {
    // Which of the two comes last decides; see ReadWindowMode.
    app->add_flag("--windowed")->description("a resizable window (the default)");
    app->add_flag("--fullscreen")->description("full screen at the desktop's size");
    Value(app, "--resolution", "WxH", "the window's size in pixels (default 1280x720)", [out](const std::string& v) {
        // Each side has its own limits: 320x16384 passes, 319x720 does not.
        if (!ParseSize(v, 320, 200, 16384, &out->play.width, &out->play.height))
            throw BadValue("--resolution must be WIDTHxHEIGHT from 320x200 to 16384x16384, got " + Quoted(v));
    });
    app->add_flag("--check", out->play.check, "only say whether a window can be opened here (exit 0, or 1 and why)");
    app->add_flag("--dev", out->play.dev, "developer aids on: the U key sends the camera to its overview spot");
    AddCommonOptions(app, out);
    AddAdOptions(app, out);
}

void ReadWindowMode(const CLI::App& play, CommandLine* out) {
    // parse_order lists the options as they were given, so with `--windowed --fullscreen` the
    // later assignment wins and fullscreen ends up true. With neither flag fullscreenGiven is left
    // alone, which tells a default from a choice.
    for (const CLI::Option* o : play.parse_order()) {
        if (o->get_name() == "--windowed") out->play.fullscreen = false;
        if (o->get_name() == "--fullscreen") out->play.fullscreen = true;
        if (o->get_name() == "--windowed" || o->get_name() == "--fullscreen") out->play.fullscreenGiven = true;
    }
}

// "The following argument was not expected" is CLI11's; ours names the word and what it is.
std::string Unexpected(const std::vector<std::string>& extras, bool commandLevel) {
    // front() needs at least one word; both callers test for an empty list first.
    const std::string& w = extras.front();
    // A lone "-" is too short to count as an option and is reported as a command or a plain word.
    if (w.size() > 1 && w[0] == '-') return "unknown option " + Quoted(w);
    if (commandLevel) return "unknown command " + Quoted(w) + " (the commands are " + kCommands + ")";
    return "unexpected " + Quoted(w);
}

}  // namespace

ParseOutcome ParseCommandLine(const std::vector<std::string>& given, CommandLine* out) {
    std::vector<std::string> args = given;
    // Options without a command are play's, as `house` alone plays.
    const bool implied = !args.empty() && args[0].size() > 1 && args[0][0] == '-' && args[0] != "-h" &&
                         args[0] != "--help" && args[0] != "--version";
    if (implied) args.insert(args.begin(), "play");

    CLI::App app{"Hollow House " + std::string(GameVersion()) + ": a first-person horror escape game.", "house"};
    app.set_version_flag("--version", std::string("Hollow House ") + GameVersion(), "print the version and exit");
    app.require_subcommand(0, 1);
    // Words CLI11 does not know are collected instead of thrown, so that Unexpected can name them
    // in its own wording.
    app.allow_extras();

    std::string firstBad;
    CLI::App* play = app.add_subcommand("play", "the game in a window");
    AddPlayOptions({play, &firstBad}, out);

    Command run{app.add_subcommand("run", "play a walkthrough script, or step a scene, without a window"), &firstBad};
    // --headless, --script and --scene are only recorded here; leaving them out is not an error at
    // this stage.
    run->add_flag("--headless", out->headless, "no window (required; the window is `house play`)");
    AddString(run, "--script", "FILE", "the walkthrough script to play", &out->script);
    AddSceneIndex(run, out, "load this scene instead of a script");
    Value(run, "--frames", "N", "frames to step the scene given by --scene (default 60)", [out](const std::string& v) {
        long long n = 0;
        if (!ParseWhole(v, 1, 100'000'000, &n))
            throw BadValue("--frames must be a whole number of frames from 1 to 100000000, got " + Quoted(v));
        out->frames = int(n);
    });
    Value(run, "--fps", "N", "frames per second of game time (1 to 1000, default 60)", [out](const std::string& v) {
        double fps = 0;
        if (!ParseNumber(v, 1, 1000, &fps)) throw BadValue("--fps must be a number from 1 to 1000, got " + Quoted(v));
        out->fps = float(fps);
    });
    run->add_flag("--verbose", out->verbose, "print every line of the script as it runs");
    run->add_flag("--fresh", out->fresh, "start from an empty data folder (needs --data-dir)");
    run->add_flag("--screenshots", out->screenshots, "a capture of the main camera after every scene load");
    run->add_flag("--render", out->render, "render headless, so the scenes' K and V captures write files");
    AddCommonOptions(run, out);
    AddAdOptions(run, out);

    Command shot{app.add_subcommand("shot", "one screenshot of a scene's main camera; prints the file written"), &firstBad};
    AddSceneIndex(shot, out, "the scene to capture (required)");
    Value(shot, "--format", "ppm|raw|png|jpg", "the file format (default: the scene's)", [out](const std::string& v) {
        if (v != "ppm" && v != "raw" && v != "png" && v != "jpg")
            throw BadValue("--format must be ppm, raw, png or jpg, got " + Quoted(v));
        out->format = v;
    });
    Value(shot, "--size", "WxH", "the capture's size in pixels (default: the scene's)", [out](const std::string& v) {
        if (!ParseSize(v, 1, 1, 16384, &out->width, &out->height))
            throw BadValue("--size must be WIDTHxHEIGHT, each 1 to 16384 pixels, got " + Quoted(v));
    });
    AddCommonOptions(shot, out);
    AddAdOptions(shot, out);

    Command validate{app.add_subcommand("validate", "check the scene list and every scene file, or the files named"),
                     &firstBad};
    // A positional argument: `validate a b` puts both words in files, so they do not count as
    // stray words.
    validate->add_option("files", out->files, "scene files to check instead of the whole list")->type_name("FILE");
    AddCommonOptions(validate, out);

    CLI::App* components = app.add_subcommand("components", "every component kind with its fields, state and handlers");
    components->add_flag("--markdown", out->markdown, "print docs/kinds.md: each kind with what it does");

    // Set after the commands are made, which would otherwise inherit it.
    app.footer("Without a command, house plays (with play's options) where a display exists.\n"
               "`house COMMAND --help` lists a command's options.");
    const std::vector<CLI::App*> commands = {play, run.app, shot.app, validate.app, components};
    for (CLI::App* sub : commands) sub->allow_extras();

    ParseOutcome outcome;
    std::string who = "house";
    // The refusals below go through here. `who` is captured by reference and read at the call, so
    // it has to be set first: with "house run" the message starts "house run: " and ends by
    // pointing at `house run --help`.
    auto refuse = [&](const std::string& what) {
        outcome.exitCode = 2;
        std::string help = who == "house" ? "house --help" : who + " --help";
        outcome.error = who + ": " + what + "\nSee `" + help + "`.\n";
        return outcome;
    };
    // The help and version signals derive from CLI::ParseError, so their handlers must come before
    // the general one, which would turn them into refusals.
    try {
        // CLI11's overload for a vector takes the words from the back, so they are handed over in
        // reverse.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        outcome.exitCode = 0;
        // CLI11 passes this on to the command that was parsed, so `house run --help` lists run's
        // options.
        outcome.output = app.help();
        return outcome;
    } catch (const CLI::CallForAllHelp&) {
        outcome.exitCode = 0;
        outcome.output = app.help("", CLI::AppFormatMode::All);
        return outcome;
    } catch (const CLI::CallForVersion&) {
        outcome.exitCode = 0;
        outcome.output = app.version() + "\n";
        return outcome;
    } catch (const CLI::ParseError& e) {
        // Only one command, and it comes first.
        if (!implied && !args.empty())
            for (const CLI::App* sub : commands)
                if (sub->get_name() == args[0]) who = "house " + args[0];
        std::string text = e.what();
        // A missing value: "--scene: 1 required N missing".
        const size_t colon = text.find(": ");
        // Only a mismatch worded like the example is rewritten, here to "--scene needs a value";
        // other errors keep CLI11's text.
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && colon != std::string::npos &&
            text.find("required") != std::string::npos && text.find("missing") != std::string::npos) {
            text = text.substr(0, colon) + " needs a value";
        }
        return refuse(text);
    }

    const std::vector<CLI::App*> chosen = app.get_subcommands();
    // Has to precede the chosen.empty() test: `house dance` selects no command and would otherwise
    // pass for an empty command line.
    if (!app.remaining().empty()) return refuse(Unexpected(app.remaining(), true));
    // Nothing was typed: exitCode stays -1 and out->command stays empty.
    if (chosen.empty()) return outcome;
    CLI::App* sub = chosen.front();
    // For an implied play the messages keep saying "house" and out->command stays empty, since no
    // command was typed.
    if (!implied) {
        who = "house " + sub->get_name();
        out->command = sub->get_name();
    }
    // Stray words outrank refused values: `house run --fps 0 extra` complains about "extra", not
    // about the 0.
    if (!sub->remaining().empty()) return refuse(Unexpected(sub->remaining(), false));
    if (!firstBad.empty()) return refuse(firstBad);
    if (sub == play) ReadWindowMode(*play, out);
    return outcome;
}

ParseOutcome ParseCommandLine(int argc, const char* const* argv, CommandLine* out) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args, out);
}

}  // namespace hh
