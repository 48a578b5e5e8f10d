// The command line: what it accepts, what it refuses and how it says so, and the real executable's
// help, version and exit codes with and without a display.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"

namespace hh {
namespace {

// Each refusal must keep the same contract: exit code 2, a first line that names the command and
// the offending word, a mention of --help somewhere in the error, and nothing meant for stdout.
TEST(CommandLine, RefusesBadWordsByName) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // the first line of stderr, whole
    };
    // The values are picked to slip past careless parsing. 4294967301 is 2^32 + 5, which cut to 32
    // bits would pass as scene 5; " 2" has a leading space that the C number functions skip;
    // "60fps" and "1x" begin with a good number; "nan" is neither below 1 nor above 1000, so a
    // check written as two such comparisons would let it through; "0x10" as a size is width 0 and
    // height 10, not a hexadecimal number. The prefix is "house run:" once a command is known and
    // plain "house:" before that.
    const Case cases[] = {
        {{"run", "--headless", "--scene", "abc"},
         "house run: --scene must be a scene index (a whole number, 0 or more), got \"abc\""},
        {{"run", "--headless", "--scene", "4294967301"},
         "house run: --scene must be a scene index (a whole number, 0 or more), got \"4294967301\""},
        {{"run", "--scene", "-1"}, "house run: --scene must be a scene index (a whole number, 0 or more), got \"-1\""},
        {{"run", "--scene", "2.5"}, "house run: --scene must be a scene index (a whole number, 0 or more), got \"2.5\""},
        {{"run", "--scene", " 2"}, "house run: --scene must be a scene index (a whole number, 0 or more), got \" 2\""},
        {{"shot", "--scene", "1x"}, "house shot: --scene must be a scene index (a whole number, 0 or more), got \"1x\""},
        {{"run", "--scene", "1", "--frames", "-5"},
         "house run: --frames must be a whole number of frames from 1 to 100000000, got \"-5\""},
        {{"run", "--frames", "0"}, "house run: --frames must be a whole number of frames from 1 to 100000000, got \"0\""},
        {{"run", "--fps", "0"}, "house run: --fps must be a number from 1 to 1000, got \"0\""},
        {{"run", "--fps", "nan"}, "house run: --fps must be a number from 1 to 1000, got \"nan\""},
        {{"run", "--fps", "60fps"}, "house run: --fps must be a number from 1 to 1000, got \"60fps\""},
        {{"run", "--ads", "maybe"}, "house run: --ads must be ready or notready, got \"maybe\""},
        {{"play", "--ad-result", "won"}, "house play: --ad-result must be failed, skipped or finished, got \"won\""},
        {{"run", "--ad-delay", "61"}, "house run: --ad-delay must be a number of seconds from 0 to 60, got \"61\""},
        {{"shot", "--scene", "1", "--format", "gif"}, "house shot: --format must be ppm, raw, png or jpg, got \"gif\""},
        {{"shot", "--size", "0x10"}, "house shot: --size must be WIDTHxHEIGHT, each 1 to 16384 pixels, got \"0x10\""},
        {{"play", "--resolution", "99999x720"},
         "house play: --resolution must be WIDTHxHEIGHT from 320x200 to 16384x16384, got \"99999x720\""},
        {{"run", "--scenes", ""}, "house run: --scenes needs a DIR, got \"\""},
        // Missing values, unknown words.
        {{"run", "--headless", "--scene"}, "house run: --scene needs a value"},
        {{"run", "--script", "--verbose"}, "house run: --script needs a FILE, got \"--verbose\""},
        {{"run", "--verbose", "--script"}, "house run: --script needs a value"},
        {{"run", "--bogus"}, "house run: unknown option \"--bogus\""},
        {{"run", "-x"}, "house run: unknown option \"-x\""},
        {{"run", "extra"}, "house run: unexpected \"extra\""},
        {{"components", "--scene", "1"}, "house components: unknown option \"--scene\""},
        {{"validate", "--fps", "30"}, "house validate: unknown option \"--fps\""},
        {{"play", "--headless"}, "house play: unknown option \"--headless\""},
        {{"play", "extra"}, "house play: unexpected \"extra\""},
        {{"frob"}, "house: unknown command \"frob\" (the commands are play, run, shot, validate, components)"},
        {{"run", "play"}, "house run: unexpected \"play\""},
        // Options before any command are play's.
        {{"--bogus"}, "house: unknown option \"--bogus\""},
        {{"--resolution", "1x1"}, "house: --resolution must be WIDTHxHEIGHT from 320x200 to 16384x16384, got \"1x1\""},
    };
    for (const Case& c : cases) {
        // A fresh CommandLine for each case, so nothing read from one can affect the next.
        CommandLine line;
        ParseOutcome r = ParseCommandLine(c.args, &line);
        // The arguments put back together label each failure, since all cases share the same
        // assertions.
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(r.exitCode, 2) << joined;
        // Only the first line is compared. If the error has no newline, find gives npos and substr
        // returns the whole text, so one-line errors work too.
        EXPECT_EQ(r.error.substr(0, r.error.find('\n')), c.error) << joined;
        EXPECT_NE(r.error.find("--help"), std::string::npos) << joined << ": the refusal points at the help";
        EXPECT_TRUE(r.output.empty()) << joined;
    }
}

// An exit code of -1 means the words were accepted and the program should go on; 0 and 2, checked
// in the other tests, are codes to exit with. The parses are asserted because the fields checked
// after them mean nothing if the words were refused.
TEST(CommandLine, ReadsEveryOptionOfEveryCommand) {
    CommandLine run;
    ASSERT_EQ(ParseCommandLine({"run", "--headless", "--script", "s.txt", "--scene", "3", "--frames", "5", "--fps",
                                "30.5", "--verbose", "--fresh", "--screenshots", "--render", "--scenes", "sc",
                                "--data-dir", "d", "--ads", "notready", "--ad-result", "skipped", "--ad-delay", "0.5"},
                               &run)
                  .exitCode,
              -1);
    EXPECT_EQ(run.command, "run");
    EXPECT_TRUE(run.headless && run.verbose && run.fresh && run.screenshots && run.render);
    EXPECT_EQ(run.script, "s.txt");
    EXPECT_EQ(run.scene, 3);
    EXPECT_EQ(run.frames, 5);
    EXPECT_FLOAT_EQ(run.fps, 30.5f);
    EXPECT_EQ(run.scenes, "sc");
    EXPECT_EQ(run.dataDir, "d");
    EXPECT_EQ(run.adsReady, false);
    EXPECT_EQ(run.adResult, "skipped");
    // 0.5 is exact in binary, so plain equality is enough here.
    EXPECT_EQ(run.adDelay, 0.5f);

    CommandLine shot;
    ASSERT_EQ(ParseCommandLine({"shot", "--scene", "2", "--format", "png", "--size", "64x48", "--scene", "4"}, &shot)
                  .exitCode,
              -1);
    EXPECT_EQ(shot.scene, 4) << "given twice, the last one counts";
    EXPECT_EQ(shot.format, "png");
    EXPECT_EQ(shot.width, 64);
    EXPECT_EQ(shot.height, 48);

    CommandLine validate;
    ASSERT_EQ(ParseCommandLine({"validate", "a.json", "--scenes", "x", "b.json"}, &validate).exitCode, -1);
    // Options may stand between the files: "x" is taken as the value of --scenes and is not
    // collected as a file, and the files keep the order they were given in.
    EXPECT_EQ(validate.files, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(validate.scenes, "x");

    CommandLine none;
    ASSERT_EQ(ParseCommandLine(std::vector<std::string>{}, &none).exitCode, -1);
    EXPECT_EQ(none.command, "") << "no command: play where a display exists";

    CommandLine implied;
    ASSERT_EQ(ParseCommandLine({"--fullscreen", "--dev", "--data-dir", "d"}, &implied).exitCode, -1);
    // Options without a command are read as play's, yet the command stays empty instead of
    // becoming "play", so code that uses the result must handle "" as a case of its own.
    EXPECT_EQ(implied.command, "");
    EXPECT_TRUE(implied.play.fullscreen);
    EXPECT_TRUE(implied.play.dev);
    EXPECT_EQ(implied.dataDir, "d");

    CommandLine untouched;
    ASSERT_EQ(ParseCommandLine({"play"}, &untouched).exitCode, -1);
    EXPECT_FALSE(untouched.play.dev) << "developer aids stay off unless asked for";
}

// Help and version are answers, not errors: the text goes to output, the error stays empty and the
// exit code is 0. One fragment is looked for in each, so the wording around it can change freely.
TEST(CommandLine, HelpAndVersionGoToStdoutWithExitZero) {
    struct Case {
        std::vector<std::string> args;
        std::string shows;
    };
    // The fragments also tell the helps apart: --help alone lists the subcommands, while
    // --fullscreen before it already implies play, so the options of play are shown instead.
    const Case cases[] = {
        {{"--help"}, "Subcommands:"},
        {{"-h"}, "Subcommands:"},
        {{"--version"}, std::string("Hollow House ") + GameVersion()},
        {{"play", "--help"}, "--resolution"},
        {{"run", "--help"}, "--frames"},
        {{"shot", "--help"}, "--format"},
        {{"validate", "--help"}, "FILE"},
        {{"components", "--help"}, "Usage: house components"},
        {{"run", "--scene", "abc", "--help"}, "--frames"},  // help wins over a bad value
        {{"--fullscreen", "--help"}, "--resolution"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        ParseOutcome r = ParseCommandLine(c.args, &line);
        EXPECT_EQ(r.exitCode, 0) << c.args.front() << ": " << r.error;
        EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.args.front() << ":\n" << r.output;
        EXPECT_TRUE(r.error.empty()) << r.error;
    }
}

// The executable itself, with and without a display: the same words give the same answers.
TEST(CommandLine, ExecutableAnswersAlikeWithAndWithoutADisplay) {
    // HH_BINARY_DIR must be defined by the build as a quoted string, because it is joined to the
    // next literal at compile time.
    const std::string house = HH_BINARY_DIR "/app/house";
    // A folder of this run's own: every worktree's tests share /tmp, and may run this at once.
    char pattern[] = "/tmp/hh-cli-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array and is
    // copied to dir only afterwards.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    struct Case {
        std::string args;
        int exitCode;
        std::string out, err;  // a piece of stdout, of stderr ("" for empty)
    };
    // These words should all end the program in the command line code, with 0 or 2, before a
    // window is wanted; that is why the display must make no difference.
    const Case cases[] = {
        {"--help", 0, "Usage: house", ""},
        {"--version", 0, std::string("Hollow House ") + GameVersion() + "\n", ""},
        {"run --help", 0, "--script", ""},
        {"run --headless --scene abc", 2, "", "house run: --scene must be"},
        {"play --resolution 5x5", 2, "", "house play: --resolution must be"},
        {"frob", 2, "", "house: unknown command \"frob\""},
        {"--bogus", 2, "", "house: unknown option \"--bogus\""},
    };
    // The first setting names an X display, the second names none. WAYLAND_DISPLAY is emptied in
    // both, so the session of whoever runs the tests is not picked up.
    for (const char* display : {"DISPLAY=:9999 WAYLAND_DISPLAY=", "DISPLAY= WAYLAND_DISPLAY="}) {
        for (const Case& c : cases) {
            const std::string out = dir + "/cli.out", err = dir + "/cli.err";
            // env changes the variables for this one child only, and the two streams go to
            // separate files so that text sent to the wrong one is noticed.
            const std::string cmd = std::string("env ") + display + " " + house + " " + c.args + " >" + out + " 2>" + err;
            const int status = std::system(cmd.c_str());
            // system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only
            // after a normal exit. A missing executable still exits normally, with 127 from env,
            // and then fails the code comparison below.
            ASSERT_TRUE(WIFEXITED(status)) << cmd;
            EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << cmd;
            // The shell empties both files on each run, so no text is left from the case before. A
            // file that cannot be opened reads as "".
            auto read = [](const std::string& path) {
                std::ifstream in(path);
                return std::string(std::istreambuf_iterator<char>(in), {});
            };
            const std::string o = read(out), e = read(err);
            if (c.out.empty()) EXPECT_TRUE(o.empty()) << cmd << ": " << o;
            else EXPECT_NE(o.find(c.out), std::string::npos) << cmd << ": " << o;
            // Stricter than the check on stdout: rfind with position 0 can match only at the very
            // start, so stderr must begin with the expected words, with no other message ahead of
            // them.
            if (c.err.empty()) EXPECT_TRUE(e.empty()) << cmd << ": " << e;
            else EXPECT_EQ(e.rfind(c.err, 0), 0u) << cmd << ": " << e;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hh
