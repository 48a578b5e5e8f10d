// `house run --fresh` through the executable: refused, with a message and exit code 2 and nothing
// removed, unless --data-dir names a folder of the game's own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// `exit` is the exit code, or 128 plus the signal number when the process was killed: SIGABRT, 6,
// gives 134, so a crash matches neither expected code, 0 or 2.
struct Outcome {
    int exit;
    std::string output;
};

// Runs the demo walkthrough from `workDir` with `dataArgs`.
Outcome House(const std::string& workDir, const std::string& dataArgs, const std::string& tag) {
    const std::string root = HH_SOURCE_DIR;
    const std::string out = ::testing::TempDir() + "/fresh-" + tag + ".out";
    // The shell opens the output file after the cd, so a relative path would land in `workDir`.
    // `dataArgs` is left unquoted for the shell to split into an option and its value.
    const std::string cmd = "cd '" + workDir + "' && " HH_BINARY_DIR "/app/house run --headless --script " + root +
                            "/tests/walkthroughs/demo.txt --scenes " + root + "/scenes/demo " + dataArgs +
                            " --fresh >" + out + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

TEST(Fresh, OnlyOurOwnDataFolderIsCleared) {
    // mkdtemp writes the folder's name over the X's, so it needs a writable array.
    char pattern[] = "/tmp/hh-fresh-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string temp = pattern;
    const std::string documents = temp + "/Documents";
    fs::create_directories(documents);
    std::ofstream(documents + "/letter.txt") << "keep me";

    struct Case {
        const char* name;
        std::string workDir, args, says;
        int exit;
    };
    // Order matters: the fourth case names a folder that does not exist yet, the fifth the same
    // folder after that run. The second reaches the documents through the working folder.
    const Case cases[] = {
        {"someone's documents", temp, "--data-dir " + documents, "letter.txt", 2},
        {"the working folder", documents, "--data-dir .", "letter.txt", 2},
        {"no data folder named", temp, "", "--fresh needs --data-dir", 2},
        {"a new folder", temp, "--data-dir " + temp + "/data", "lines passed", 0},
        {"ours, after a run", temp, "--data-dir " + temp + "/data", "lines passed", 0},
    };
    for (const Case& c : cases) {
        Outcome r = House(c.workDir, c.args, std::to_string(&c - cases));
        EXPECT_EQ(r.exit, c.exit) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ": " << r.output;
        // Checked after the accepted runs too, since clearing must stay inside the data folder.
        EXPECT_TRUE(fs::exists(documents + "/letter.txt")) << c.name;
    }
    fs::remove_all(temp);
}

}  // namespace
