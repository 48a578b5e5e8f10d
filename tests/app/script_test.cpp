// Walkthrough scripts: a malformed line is refused before anything runs, with its line number; a
// failing line stops the run with "FILE:LINE: expected ..., got ...".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/script.h"

namespace {

struct BadScript {
    const char* name;
    const char* text;
    const char* says;  // a fragment of the one error line
};

class MalformedScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedScriptTest, RefusedWithTheLineNumber) {
    hh::Script script;
    std::vector<std::string> errors;
    EXPECT_FALSE(hh::ParseScript(GetParam().text, "walk.txt", &script, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    App, MalformedScriptTest,
    ::testing::Values(
        BadScript{"UnknownCommand", "load 1\njump 3\n", "walk.txt:2: unknown command \"jump\""},
        BadScript{"MissingArgument", "# a comment\n\nteleport 1 2\n", "walk.txt:3: malformed \"teleport\""},
        BadScript{"NotANumber", "wait soon\n", "walk.txt:1: malformed \"wait\""},
        BadScript{"NotAnInteger", "load 1.5\n", "walk.txt:1: malformed \"load\""},
        BadScript{"ExtraArgument", "frames 3 4\n", "walk.txt:1: malformed \"frames\""},
        BadScript{"BadKeyVerb", "key press k\n", "walk.txt:1: malformed \"key\""},
        BadScript{"BadFlagValue", "expect flag KeyBedroom yes\n", "walk.txt:1: malformed \"expect\""},
        BadScript{"UnknownExpectation", "expect weather rain\n", "walk.txt:1: malformed \"expect\""},
        BadScript{"UnclosedQuote", "expect log \"half a line\n", "walk.txt:1: a quoted text is not closed"},
        BadScript{"InfiniteNumber", "wait inf\n", "walk.txt:1: malformed \"wait\""},
        // Durations are bounded like frames: a huge one would wrap around into a quick pass or an
        // endless run, a negative one means nothing.
        BadScript{"HugeWait", "wait 1e9\n", "walk.txt:1: malformed \"wait\""},
        BadScript{"LongWait", "wait 1e7\n", "walk.txt:1: malformed \"wait\""},
        BadScript{"NegativeWait", "wait -1e9\n", "walk.txt:1: malformed \"wait\""},
        BadScript{"JustOverTheWaitCap", "wait 1000.5\n", "walk.txt:1: malformed \"wait\""},
        BadScript{"HugeWalk", "walk 0 1 1e9\n", "walk.txt:1: malformed \"walk\""},
        BadScript{"NegativeWalk", "walk 0 1 -0.5\n", "walk.txt:1: malformed \"walk\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Script, DurationsUpToTheCapParse) {
    hh::Script script;
    std::vector<std::string> errors;
    EXPECT_TRUE(hh::ParseScript("wait 0\nwait 1000\nwalk -1 1 0\nwalk 0 1 1000\n", "ok.txt", &script, &errors))
        << errors[0];
    EXPECT_EQ(script.lines.size(), 4u);
}

TEST(Script, CommentsQuotesAndComponentReferencesParse) {
    hh::Script script;
    std::vector<std::string> errors;
    ASSERT_TRUE(hh::ParseScript("# header\nexpect field Clock#DemoClock.presses 2  # trailing\n"
                                "expect text HUD/Label \"The clock # struck \\\"3\\\"\"\n",
                                "ok.txt", &script, &errors))
        << errors[0];
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].line, 2);
    EXPECT_EQ(script.lines[0].args, (std::vector<std::string>{"field", "Clock#DemoClock.presses", "2"}));
    EXPECT_EQ(script.lines[1].args[2], "The clock # struck \"3\"");
}

// A run stops at the first failing line and says what it expected and what it got.
TEST(Script, AFailingLineStopsTheRunWithExpectedAndGot) {
    struct Case {
        const char* name;
        const char* text;
        const char* failure;
    };
    const Case cases[] = {
        {"wrong field", "load 0\nexpect field Clock#DemoClock.presses 1\nframes 1\n",
         "t.txt:2: expected field Clock#DemoClock.presses 1, got 0"},
        {"wrong text", "load 0\nexpect text HUD/Label \"Done\"\n",
         "t.txt:2: expected text \"Done\" on HUD/Label, got \"Waiting for the clock\""},
        {"no such object", "load 0\npress HUD/Nothing\n", "t.txt:2: expected the press line to run, got: no live object"},
        {"wrong scene", "load 0\nexpect scene 3\n", "t.txt:2: expected scene 3, got 0"},
        {"missing log line", "load 0\nexpect log \"never said\"\n", "t.txt:2: expected a log line \"never said\""},
        {"out of the list", "load 7\n", "t.txt:1: expected the load line to run"},
    };
    house::RegisterDemoKinds(hh::Registry::Global());
    for (const Case& c : cases) {
        hh::DriverOptions o;
        o.scenesFolder = "scenes/demo";
        hh::Driver d(o);
        house::AttachGame(d);
        hh::Script script;
        std::vector<std::string> errors;
        ASSERT_TRUE(hh::ParseScript(c.text, "t.txt", &script, &errors)) << c.name;
        hh::ScriptResult r = hh::RunScript(script, d);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.failure.rfind(c.failure, 0), 0u) << c.name << ": " << r.failure;
    }
}

// The executable's exit codes: 2 for a script that does not parse (nothing runs), 1 for a
// failing line, 0 for a passing run.
TEST(Script, ExitCodesOfTheRunner) {
    const std::string house = HH_BINARY_DIR "/app/house";
    const std::string dir = ::testing::TempDir();
    auto run = [&](const std::string& name, const std::string& text) {
        std::string file = dir + "/" + name + ".txt";
        std::ofstream(file) << text;
        std::string cmd = house + " run --headless --script " + file + " --scenes scenes/demo --data-dir " + dir +
                          "/data-" + name + " --fresh >" + dir + "/" + name + ".out 2>&1";
        return WEXITSTATUS(std::system(cmd.c_str()));
    };
    EXPECT_EQ(run("malformed", "load 0\nfly away\n"), 2);
    EXPECT_EQ(run("failing", "load 0\nexpect scene 1\n"), 1);
    EXPECT_EQ(run("passing", "load 0\nexpect scene 0\n"), 0);
}

// `house run --scene N --frames F` steps the scene and prints its log, then what ran.
TEST(Script, ASceneRunPrintsItsLog) {
    const std::string house = HH_BINARY_DIR "/app/house";
    const std::string dir = ::testing::TempDir();
    const std::string out = dir + "/scene_run.out";
    std::string cmd = house + " run --headless --scene 0 --frames 200 --scenes scenes/demo --data-dir " + dir +
                      "/scene_run_data >" + out + " 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("demo: the clock struck 1\ndemo: the clock struck 2\ndemo: the clock struck 3\n"
                        "scene 0: 200 frame(s), 3.33 s of game time, 3 log line(s)\n"),
              std::string::npos)
        << text;
}

// A script's `# scenes:` header picks its scenes folder when --scenes is not given: a path from the
// repository root or from the script's own folder, wherever the runner is started from.
TEST(Script, TheScenesHeaderPicksTheFolderWhenNoneIsGiven) {
    namespace fs = std::filesystem;
    const std::string house = HH_BINARY_DIR "/app/house";
    // A folder of this run's own: two runs of the suite at once must not share it.
    std::string pattern = (fs::path(::testing::TempDir()) / "hh-scenes-header-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // A scenes folder beside the script, under a name the repository does not have.
    fs::create_directory_symlink(fs::path(HH_SOURCE_DIR) / "scenes" / "demo", dir / "beside");
    auto write = [&](const std::string& name, const std::string& header) {
        std::ofstream(dir / name) << header << "load 0\nexpect text HUD/Label \"Waiting for the clock\"\n";
        return (dir / name).string();
    };
    struct Case {
        const char* name;
        std::string script;
        std::string extra;  // more options
        int exitCode;
        const char* says;  // in the output
    };
    const Case cases[] = {
        {"from the repository root", HH_SOURCE_DIR "/tests/walkthroughs/demo.txt", "", 0, "lines passed"},
        {"from the script's folder", write("beside.txt", "# scenes: beside\n"), "", 0, "lines passed"},
        {"naming nothing", write("nothing.txt", "# a comment first\n# scenes: no/such/folder\n"), "", 2,
         "nothing.txt:2: the scenes header names \"no/such/folder\""},
        {"--scenes wins over the header", write("overridden.txt", "# scenes: no/such/folder\n"),
         " --scenes " HH_SOURCE_DIR "/scenes/demo", 0, "lines passed"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string out = (dir / ("out" + std::to_string(i))).string();
        // Started from a folder that is neither the script's nor the repository's.
        std::string cmd = "cd " + dir.string() + " && " + house + " run --headless --script " + c.script + c.extra +
                          " --data-dir " + (dir / ("data" + std::to_string(i++))).string() + " --fresh >" + out + " 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), c.exitCode) << c.name;
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.says), std::string::npos) << c.name << ": " << text;
    }
    fs::remove_all(dir);
}

}  // namespace
