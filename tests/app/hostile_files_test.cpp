// Every file the game reads (scene list, scene files, project settings, prefs, clips, the font,
// scripts) must be a regular file within a size cap: a folder, a FIFO, a device or a huge file
// is refused at once with an error naming it — no hang, no endless read, no abort.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_kinds.h"
#include "app/script.h"
#include "platform/core/audio_clip.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "platform/ui/font.h"

namespace {

namespace fs = std::filesystem;

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/hh-hostile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // A reader that blocks or reads for ever fails the test here instead of hanging it.
        ::alarm(60);
    }
    void TearDown() override {
        ::alarm(0);
        fs::remove_all(dir);
    }

    // Puts a hostile thing of `kind` at `path`.
    static void Make(const std::string& kind, const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        if (kind == "a folder") fs::create_directory(path);
        else if (kind == "a FIFO") ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (kind == "a link to /dev/zero") fs::create_symlink("/dev/zero", path);
        else if (kind == "a huge file") {
            std::ofstream out(path, std::ios::binary);
            out.seekp((std::streamoff(1) << 26) + 1);  // sparse: 64 MiB + 2 bytes, no disk used
            out.put('x');
        }
    }

    std::string dir;
};

// Each reader, run on `path`; the error lines it gave.
struct Reader {
    const char* name;
    std::function<std::vector<std::string>(const std::string& dir, const std::string& path)> read;
};

std::vector<Reader> Readers() {
    return {
        {"scene list",
         [](const std::string&, const std::string& p) {
             std::vector<std::string> files, errors;
             EXPECT_FALSE(hh::ReadSceneList(p, &files, &errors));
             return errors;
         }},
        {"scene file",
         [](const std::string& d, const std::string& p) {
             std::vector<std::string> errors;
             hh::ClipCache clips;
             EXPECT_EQ(hh::LoadSceneFile(p, 0, hh::Registry::Global(), d, clips, &errors), nullptr);
             return errors;
         }},
        {"project settings",
         [](const std::string&, const std::string& p) {
             hh::ProjectSettings settings;
             std::vector<std::string> errors;
             EXPECT_FALSE(hh::LoadProjectSettings(p, &settings, &errors));
             return errors;
         }},
        {"script",
         [](const std::string&, const std::string& p) {
             hh::Script script;
             std::vector<std::string> errors;
             EXPECT_FALSE(hh::ReadScript(p, &script, &errors));
             return errors;
         }},
        {"clip",
         [](const std::string& d, const std::string& p) {
             hh::ClipCache clips;
             std::string error;
             EXPECT_EQ(clips.Load(d, fs::path(p).filename().string(), &error), nullptr);
             return std::vector<std::string>{error};
         }},
        {"font",
         [](const std::string&, const std::string& p) {
             std::string error;
             EXPECT_EQ(hh::Font::Load(p, &error), nullptr);
             return std::vector<std::string>{error};
         }},
        {"prefs",
         [](const std::string&, const std::string& p) {
             hh::ScopedLogCapture log;
             hh::Prefs prefs(p);
             prefs.SetInt("Level", 2);  // kept in memory: the odd file is left as it is
             EXPECT_EQ(prefs.GetInt("Level"), 2);
             std::vector<std::string> lines;
             for (const auto& l : log.Lines()) lines.push_back(l.text);
             return lines;
         }},
    };
}

TEST_F(HostileFiles, EveryReaderRefusesWhatIsNotARegularFileOfSaneSize) {
    hh::Registry::Global();
    house::RegisterAllKinds(hh::Registry::Global());
    const std::vector<std::string> kinds = {"a folder", "a FIFO", "a link to /dev/zero", "a huge file"};
    const std::vector<std::string> says = {"folder", "FIFO", "character device", "larger than the limit"};
    int n = 0;
    for (const Reader& reader : Readers()) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const std::string path = dir + "/case" + std::to_string(n++) + ".json";
            Make(kinds[k], path);
            std::vector<std::string> errors = reader.read(dir, path);
            std::string all;
            for (auto& e : errors) all += e + " | ";
            const std::string label = std::string(reader.name) + " at " + kinds[k];
            // Prefs see a huge file as damage and move it aside; the other odd files stay put.
            const bool movedAside = std::string(reader.name) == "prefs" && kinds[k] == "a huge file";
            const std::string want = movedAside ? "is damaged (larger than" : says[k];
            EXPECT_NE(all.find(want), std::string::npos) << label << ": " << all;
            const std::string named = std::string(reader.name) == "clip" ? fs::path(path).filename().string() : path;
            EXPECT_NE(all.find(named), std::string::npos) << label << " must name the file: " << all;
            std::error_code ec;
            EXPECT_TRUE(fs::exists(fs::symlink_status(path, ec))) << label;
            if (movedAside) EXPECT_NE(all.find("moved it to " + path + ".damaged-"), std::string::npos) << all;
            else EXPECT_EQ(fs::is_regular_file(fs::symlink_status(path, ec)), kinds[k] == "a huge file") << label;
        }
    }
}

// Through the executable: no abort, a clear message, a failing exit code.
TEST_F(HostileFiles, TheExecutableFailsClearly) {
    const std::string house = HH_BINARY_DIR "/app/house";
    auto run = [&](const std::string& args, const std::string& env = "") {
        const std::string out = dir + "/out.txt";
        int status = std::system((env + " " + house + " " + args + " >" + out + " 2>&1").c_str());
        std::ifstream in(out);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text);
    };
    auto [scriptExit, scriptOut] = run("run --headless --script /tmp --scenes scenes --data-dir " + dir + "/d");
    EXPECT_EQ(scriptExit, 2) << scriptOut;
    EXPECT_NE(scriptOut.find("/tmp: cannot read the script"), std::string::npos) << scriptOut;
    EXPECT_NE(scriptOut.find("folder"), std::string::npos) << scriptOut;

    // A scene whose clip path names a folder: one validation error, no abort.
    std::ofstream(dir + "/clip.json") << R"({ "objects": [ { "name": "A", "components": [
        { "type": "AudioSource", "clip": "." } ] } ] })";
    auto [validateExit, validateOut] = run("validate --scenes " + dir + " " + dir + "/clip.json");
    EXPECT_EQ(validateExit, 1) << validateOut;
    EXPECT_NE(validateOut.find("folder"), std::string::npos) << validateOut;
}

}  // namespace
