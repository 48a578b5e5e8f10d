// `house play`'s own options, good and bad.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"

namespace hh {
namespace {

// Checks how the options after `play` are parsed and when the developer aids are on. The parsing
// tests send each list through this helper, which puts the command name first, and then read the
// outcome and the CommandLine it filled: exit code -1 means the options were accepted, 2 that they
// were refused. The developer aids test bypasses the parser and sets PlayOptions and Prefs
// directly.
std::vector<std::string> Play(std::vector<std::string> args) {
    args.insert(args.begin(), "play");
    return args;
}

TEST(PlayOptionsTest, ReadsWindowModeSizeAndCheck) {
    struct Case {
        std::vector<std::string> args;
        bool fullscreen;
        int width, height;
        bool check;
    };
    // Of --windowed and --fullscreen the later one wins, and an option left out must give its
    // default: windowed, 1280x720, no check.
    const Case cases[] = {
        {{}, false, 1280, 720, false},
        {{"--fullscreen"}, true, 1280, 720, false},
        {{"--fullscreen", "--windowed"}, false, 1280, 720, false},
        {{"--windowed", "--fullscreen"}, true, 1280, 720, false},
        {{"--resolution", "1920x1080"}, false, 1920, 1080, false},
        {{"--resolution", "320x200"}, false, 320, 200, false},
        {{"--windowed", "--resolution", "800x600", "--check"}, false, 800, 600, true},
    };
    for (const Case& c : cases) {
        CommandLine line;
        ParseOutcome r = ParseCommandLine(Play(c.args), &line);
        ASSERT_EQ(r.exitCode, -1) << r.error;
        EXPECT_EQ(line.command, "play");
        EXPECT_EQ(line.play.fullscreen, c.fullscreen);
        EXPECT_EQ(line.play.width, c.width);
        EXPECT_EQ(line.play.height, c.height);
        EXPECT_EQ(line.play.check, c.check);
    }
}

TEST(PlayOptionsTest, RefusesWhatItCannotUse) {
    // A height of 199 is refused here while 320x200 passes above, so the limit lies between them.
    // Signs and trailing text are refused as well.
    const std::vector<std::vector<std::string>> bad = {
        {"--resolution"}, {"--resolution", "big"}, {"--resolution", "1280x"}, {"--resolution", "x720"},
        {"--resolution", "1280x720px"}, {"--resolution", "10x10"}, {"--resolution", "99999x720"},
        {"--resolution", "-1280x720"}, {"--resolution", "+1280x720"}, {"--resolution", "1280x199"},
        {"--vsync"}, {"--headless"},
    };
    for (const auto& args : bad) {
        CommandLine line;
        ParseOutcome r = ParseCommandLine(Play(args), &line);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_EQ(r.error.rfind("house play: ", 0), 0u) << r.error;
        EXPECT_EQ(line.play.width, 1280) << "a refused value leaves the default";
    }
}

TEST(PlayOptionsTest, DeveloperAidsOnlyWhenAskedFor) {
    struct Case {
        bool dev;
        std::optional<int> stored;
        bool on;
    };
    // With dev set, even a stored 0 leaves the aids on. Without it only a stored 1 turns them on;
    // a 2 counts as off, like no value.
    const Case cases[] = {{false, {}, false}, {true, {}, true}, {false, 1, true}, {false, 0, false}, {false, 2, false},
                          {true, 0, true}};
    for (const Case& c : cases) {
        Prefs prefs;
        if (c.stored) prefs.SetInt(kDeveloperAidsKey, *c.stored);
        PlayOptions o;
        o.dev = c.dev;
        EXPECT_EQ(DeveloperAidsWanted(o, prefs), c.on) << c.dev << " " << c.stored.value_or(-1);
    }
}

}  // namespace
}  // namespace hh
