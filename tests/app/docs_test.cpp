// The builder's documents stay true to the code: the script reference names every command form
// the parser knows.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"

namespace {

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

bool IsShape(const std::string& w) {
    return w == "n" || w == "i" || w == "s" || w == "w" || w == "t" || w == "o" || w == "...";
}

TEST(Docs, TheScriptReferenceShowsEveryCommandForm) {
    const std::string doc = ReadDoc("scripting.md");
    ASSERT_FALSE(doc.empty()) << "docs/scripting.md is missing";
    const std::vector<std::string> spans = CodeSpans(doc);
    auto spanStartingWith = [&](const std::string& start) {
        for (auto& s : spans)
            if (s == start || s.rfind(start + " ", 0) == 0) return true;
        return false;
    };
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
            for (size_t i = 1; i < shape.size(); ++i) {
                if (IsShape(shape[i])) continue;
                EXPECT_TRUE(spanWords.count(shape[i]))
                    << "docs/scripting.md never shows \"" << shape[i] << "\" of \"" << command << " " << form << "\"";
            }
        }
    }
    for (const hh::SoundQualifier& q : hh::SoundQualifiers()) {
        if (q.value.find('|') == std::string::npos) {
            EXPECT_TRUE(spanStartingWith(q.word)) << "docs/scripting.md shows no sound qualifier `" << q.word << "`";
            continue;
        }
        std::istringstream choices(q.value);
        for (std::string c; std::getline(choices, c, '|');)
            EXPECT_TRUE(spanStartingWith(q.word + " " + c)) << "docs/scripting.md shows no `" << q.word << " " << c << "`";
    }
}

}  // namespace
