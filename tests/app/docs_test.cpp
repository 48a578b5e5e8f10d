// The builder's documents stay true to the code: the script reference names every command form
// the parser knows, the kinds' reference is what the registry says, and the scene-file example
// (the README's too) validates and plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/driver.h"
#include "app/game_kinds.h"
#include "app/kinds_doc.h"
#include "app/script.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

namespace {

// Reads a file of the source tree's docs folder whole. One that cannot be opened gives an empty
// string, not an error, which is how the script-reference test tells that its document is missing.
std::string ReadDoc(const std::string& name) {
    std::ifstream in(std::string(HH_SOURCE_DIR) + "/docs/" + name);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every `code span` of a Markdown text (fenced blocks excluded: the reference is in the spans).
std::vector<std::string> CodeSpans(const std::string& md) {
    std::vector<std::string> spans;
    size_t i = 0;
    while ((i = md.find('`', i)) != std::string::npos) {
        // Three backticks open a fenced block, so the scan jumps past its closing fence; otherwise
        // the fence's own backticks would pair up as spans. An unclosed fence ends the scan with
        // the spans found so far.
        if (md.compare(i, 3, "```") == 0) {
            size_t end = md.find("```", i + 3);
            if (end == std::string::npos) break;
            i = end + 3;
            continue;
        }
        size_t end = md.find('`', i + 1);
        if (end == std::string::npos) break;
        spans.push_back(md.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return spans;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream ss(s);
    std::vector<std::string> out;
    for (std::string w; ss >> w;) out.push_back(w);
    return out;
}

// The words of a command form that stand for a value or a repetition. Any other word is literal,
// and the reference has to show it.
bool IsShape(const std::string& w) {
    return w == "n" || w == "i" || w == "s" || w == "w" || w == "t" || w == "o" || w == "..." || w == "w...";
}

TEST(Docs, TheScriptReferenceShowsEveryCommandForm) {
    const std::string doc = ReadDoc("scripting.md");
    ASSERT_FALSE(doc.empty()) << "docs/scripting.md is missing";
    const std::vector<std::string> spans = CodeSpans(doc);
    // True when a span is `start` itself or goes on after a space, so "set pref" is shown by "set
    // pref x 1" but not by "set prefs". rfind from position 0 can match only at the front.
    auto spanStartingWith = [&](const std::string& start) {
        for (auto& s : spans)
            if (s == start || s.rfind(start + " ", 0) == 0) return true;
        return false;
    };
    // Words pooled from all spans: a later literal word of a form may be shown in a different span
    // from the one that shows its start.
    std::set<std::string> spanWords;
    for (auto& s : spans)
        for (auto& w : Words(s)) spanWords.insert(w);

    for (const auto& [command, forms] : hh::ScriptCommands()) {
        for (const std::string& form : forms) {
            std::vector<std::string> shape = Words(form);
            // The command with its first literal word ("expect sound", "set pref", "key tap").
            std::string start = command;
            if (!shape.empty() && !IsShape(shape[0])) start += " " + shape[0];
            EXPECT_TRUE(spanStartingWith(start)) << "docs/scripting.md shows no `" << start << " ...` (form \""
                                                 << command << " " << form << "\")";
            // Starts at 1 because word 0 is either a placeholder or already checked as part of
            // `start`; a form with no words skips the loop.
            for (size_t i = 1; i < shape.size(); ++i) {
                if (IsShape(shape[i])) continue;
                EXPECT_TRUE(spanWords.count(shape[i]))
                    << "docs/scripting.md never shows \"" << shape[i] << "\" of \"" << command << " " << form << "\"";
            }
        }
    }
    for (const hh::SoundQualifier& q : hh::SoundQualifiers()) {
        // A value without a bar needs just its qualifier's word shown. With bars it lists choices,
        // so word "q" with value "a|b" needs both "q a" and "q b".
        if (q.value.find('|') == std::string::npos) {
            EXPECT_TRUE(spanStartingWith(q.word)) << "docs/scripting.md shows no sound qualifier `" << q.word << "`";
            continue;
        }
        std::istringstream choices(q.value);
        for (std::string c; std::getline(choices, c, '|');)
            EXPECT_TRUE(spanStartingWith(q.word + " " + c)) << "docs/scripting.md shows no `" << q.word << " " << c << "`";
    }
}

TEST(Docs, EveryKindSaysWhatItDoes) {
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    house::RegisterDemoKinds(r);
    for (const hh::KindInfo* k : r.All()) {
        EXPECT_FALSE(k->about.empty()) << k->name << " is registered without a sentence on what it does";
        // back() on an empty string is undefined, so a kind already reported as empty goes no
        // further.
        if (k->about.empty()) continue;
        EXPECT_EQ(k->about.back(), '.') << k->name << ": \"" << k->about << "\" is not one whole sentence";
    }
}

TEST(Docs, TheKindsReferenceIsTheRegistrysOwn) {
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    house::RegisterDemoKinds(r);
    // Compared whole, so any kind, field, handler or sentence changed since the file was written
    // shows up.
    EXPECT_TRUE(ReadDoc("kinds.md") == house::KindsMarkdown(r))
        << "docs/kinds.md is out of date: run `house components --markdown > docs/kinds.md`";
    // ... and the command that the file says writes it does.
    const std::string out = ::testing::TempDir() + "/kinds.md";
    const std::string cmd = HH_BINARY_DIR "/app/house components --markdown >" + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::ostringstream printed;
    printed << in.rdbuf();
    EXPECT_TRUE(printed.str() == house::KindsMarkdown(r)) << "house components --markdown printed something else";
}

// The fenced blocks of a Markdown text whose fence says `lang` ("" for a plain fence).
std::vector<std::string> Fenced(const std::string& md, const std::string& lang) {
    std::vector<std::string> blocks;
    const std::string open = "```" + lang + "\n";
    size_t i = 0;
    while ((i = md.find("```", i)) != std::string::npos) {
        size_t eol = md.find('\n', i);
        // The search starts at the newline ending the opening line, so an empty block, whose
        // closing fence follows at once, is still closed. A closing fence counts only at the start
        // of a line.
        size_t end = md.find("\n```", eol);
        if (eol == std::string::npos || end == std::string::npos) break;
        // The whole opening line must match, so "json" does not take "jsonc" and "" takes only a
        // bare fence. The length end - eol keeps the block's last newline: with eol at 7 and end
        // at 10, the block "{}" comes out as three characters.
        if (md.compare(i, eol + 1 - i, open) == 0) blocks.push_back(md.substr(eol + 1, end - eol));
        // Resumes after the closing fence's line, or that fence would be read as the opening of
        // another block.
        i = md.find('\n', end + 4);
        if (i == std::string::npos) break;
    }
    return blocks;
}

// The first matching block wins, so the order of blocks in the document decides which one is
// tested; no match gives an empty string.
std::string BlockWith(const std::vector<std::string>& blocks, const std::string& text) {
    for (auto& b : blocks)
        if (b.find(text) != std::string::npos) return b;
    return "";
}

TEST(Docs, TheSceneFileExampleValidatesAndPlays) {
    namespace fs = std::filesystem;
    const std::string doc = ReadDoc("scenes.md");
    const std::string example = BlockWith(Fenced(doc, "json"), "\"objects\"");
    const std::string list = BlockWith(Fenced(doc, "json"), "\"scenes\"");
    const std::string script = BlockWith(Fenced(doc, ""), "# scenes:");
    ASSERT_FALSE(example.empty()) << "docs/scenes.md has no example scene";
    ASSERT_FALSE(script.empty()) << "docs/scenes.md has no script playing its example";

    // The README shows the same example, word for word.
    std::ifstream readme(std::string(HH_SOURCE_DIR) + "/README.md");
    std::ostringstream readmeText;
    readmeText << readme.rdbuf();
    EXPECT_TRUE(BlockWith(Fenced(readmeText.str(), "json"), "\"objects\"") == example)
        << "the README's scene-file example is not the one of docs/scenes.md";

    // The documented list is only parsed. The folder below gets a list of its own naming just the
    // example, so playing it needs no other scene file.
    std::vector<std::string> files, errors;
    EXPECT_TRUE(hh::ParseSceneList(list, "docs/scenes.md", &files, &errors)) << (errors.empty() ? "" : errors[0]);

    // A scenes folder of its own: the example, the list, the game's sounds.
    const fs::path dir = fs::path(::testing::TempDir()) / "scenes_doc";
    // Leftovers of an earlier run must go first, because creating the link over an existing one
    // throws. remove_all deletes the link itself and does not follow it into the source tree's
    // sounds.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "00_bedroom.json") << example;
    std::ofstream(dir / "scenes.json") << "{ \"scenes\": [\"00_bedroom.json\"] }\n";
    fs::create_directory_symlink(fs::path(HH_SOURCE_DIR) / "scenes" / "sounds", dir / "sounds");
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    for (const std::string& e : hh::ValidateSceneList((dir / "scenes.json").string(), r)) ADD_FAILURE() << e;

    hh::DriverOptions o;
    o.scenesFolder = dir.string();
    hh::Driver d(o);
    house::AttachGame(d);
    hh::Script parsed;
    ASSERT_TRUE(hh::ParseScript(script, "docs/scenes.md", &parsed, &errors)) << errors[0];
    hh::ScriptResult result = hh::RunScript(parsed, d);
    EXPECT_TRUE(result.ok) << result.failure;
    // A script that succeeds after five lines or fewer still fails the test, so a nearly empty
    // example cannot pass.
    EXPECT_GT(result.linesRun, 5);
}

}  // namespace
