/*
 * Exercises the parsing and loading of project settings through ParseProjectSettings, which takes
 * text plus a name to show in messages, and LoadProjectSettings, which takes a path. Both fill a
 * ProjectSettings and append problems to a list of strings, and their result is true when nothing
 * went wrong. Two levels of failure are kept apart: a bad value costs only its own setting, while
 * text that is not a JSON object leaves every setting at its default. Tables of cases pin the
 * message wording by fragments, so rewording a message means updating them.
 */
#include "platform/io/settings.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/io/temp_folder.h"

namespace hh {

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on two settings fails, so
// it has to stay in the namespace of ProjectSettings and outside the unnamed one below.
void PrintTo(const ProjectSettings& s, std::ostream* os) {
    *os << "{fixedStep " << s.fixedStep << ", maxStepsPerFrame " << s.maxStepsPerFrame << ", qualityLevels [";
    // Quotes around each level keep an empty name or one with spaces visible in the failure text.
    for (const std::string& level : s.qualityLevels) *os << " \"" << level << "\"";
    *os << " ], adGameId \"" << s.adGameId << "\", adTestMode " << s.adTestMode << ", adPlacement \""
        << s.adPlacement << "\"}";
}

namespace {

using hh::testing::TempFolder;
using hh::testing::WriteText;

TEST(IoSettings, AbsentFileGivesTheDefaultsAndNoError) {
    // The folder starts empty, so the path loaded below does not exist.
    TempFolder temp;
    ProjectSettings settings;
    settings.fixedStep = 0.5f;  // overwritten with the default
    std::vector<std::string> errors;
    EXPECT_TRUE(LoadProjectSettings(temp / "project.json", &settings, &errors));
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(settings, ProjectSettings{});
}

TEST(IoSettings, TheRepositoryProjectFileIsValid) {
    ProjectSettings settings;
    std::vector<std::string> errors;
    // HH_SOURCE_DIR must come from the build as a string that names the source root.
    std::string path = std::string(HH_SOURCE_DIR) + "/project.json";
    // A missing file loads as defaults without an error, so without this check the test would pass
    // even if the file were gone or the path wrong.
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(LoadProjectSettings(path, &settings, &errors));
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST(IoSettings, EveryKeyIsRead) {
    // A whole number is accepted for fixedStep, and 1 is also the top of its range. The leading
    // zeros of adGameId survive because it is a string.
    const char* text = R"({
        "fixedStep": 1,
        "maxStepsPerFrame": 3,
        "qualityLevels": ["Low", "Medium", "High"],
        "adGameId": "0000042",
        "adTestMode": false,
        "adPlacement": "rewardedVideo"
    })";
    ProjectSettings settings;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseProjectSettings(text, "project.json", &settings, &errors));
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(settings.fixedStep, 1.0f);
    EXPECT_EQ(settings.maxStepsPerFrame, 3);
    EXPECT_EQ(settings.qualityLevels, (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(settings.adGameId, "0000042");
    EXPECT_FALSE(settings.adTestMode);
    EXPECT_EQ(settings.adPlacement, "rewardedVideo");

    // Keys are optional: only the one given changes.
    EXPECT_TRUE(ParseProjectSettings(R"({"maxStepsPerFrame": 2})", "p.json", &settings, &errors));
    // The settings still hold the values of the first parse, such as a fixedStep of 1. Equality
    // with a fresh object changed in one field shows that a parse starts from the defaults, not
    // from what the caller passed in.
    ProjectSettings expected;
    expected.maxStepsPerFrame = 2;
    EXPECT_EQ(settings, expected);
    EXPECT_TRUE(ParseProjectSettings("{}", "p.json", &settings, &errors));
    EXPECT_EQ(settings, ProjectSettings{});
}

TEST(IoSettings, EachBadValueGivesOneLineNamingFileKeyAndExpectation) {
    struct Case {
        const char* text;
        // Searched for in the message with its quotes; "adPlacement" also switches off the extra
        // key added in the loop.
        const char* key;
        const char* expected;  // part of the line that says what was wanted
    };
    // Each text holds a single problem and ends in its closing brace with at least one member
    // before it, because the loop splices another member in there. For maxStepsPerFrame, 8.0 is
    // refused although it is whole, and the huge values must not wrap into range when narrowed.
    const Case cases[] = {
        {R"({"fixedStep": 0})", "fixedStep", "from 0.001 to 1"},
        {R"({"fixedStep": -0.02})", "fixedStep", "from 0.001 to 1"},
        {R"({"fixedStep": 1.5})", "fixedStep", "from 0.001 to 1"},
        {R"({"fixedStep": 1e-50})", "fixedStep", "from 0.001 to 1"},  // rounds to a zero float
        {R"({"fixedStep": 1e300})", "fixedStep", "from 0.001 to 1"},
        {R"({"fixedStep": "0.02"})", "fixedStep", "a number"},
        {R"({"fixedStep": null})", "fixedStep", "a number"},
        // A frame must always end: no step so thin, or so many steps, that it never does.
        {R"({"fixedStep": 1e-7})", "fixedStep", "from 0.001 to 1"},
        {R"({"fixedStep": 0.00099})", "fixedStep", "from 0.001 to 1"},
        {R"({"maxStepsPerFrame": 2147483647})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": 101})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": 0})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": -3})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": 8.5})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": 8.0})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": 99999999999})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": 18446744073709551615})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"maxStepsPerFrame": "8"})", "maxStepsPerFrame", "an integer from 1 to 100"},
        {R"({"qualityLevels": ["Low"]})", "qualityLevels", "at least two"},
        {R"({"qualityLevels": []})", "qualityLevels", "at least two"},
        {R"({"qualityLevels": "Low,High"})", "qualityLevels", "an array"},
        {R"({"qualityLevels": ["Low", 3]})", "qualityLevels", "strings"},
        {R"({"qualityLevels": ["Low", "Low"]})", "qualityLevels", "distinct"},
        {R"({"qualityLevels": ["Low", ""]})", "qualityLevels", "non-empty"},
        {R"({"qualityLevels": {"Low": 0, "High": 1}})", "qualityLevels", "an array"},
        {R"({"adGameId": 1234567})", "adGameId", "a string of exactly seven decimal digits"},
        {R"({"adGameId": "123456"})", "adGameId", "seven decimal digits"},
        {R"({"adGameId": "12345678"})", "adGameId", "seven decimal digits"},
        {R"({"adGameId": "12a4567"})", "adGameId", "seven decimal digits"},
        {R"({"adGameId": " 123456"})", "adGameId", "seven decimal digits"},
        {R"({"adGameId": "-123456"})", "adGameId", "seven decimal digits"},
        {"{\"adGameId\": \"\xef\xbc\x91\x32\x33\x34\x35\x36\x37\"}", "adGameId", "seven decimal digits"},  // full-width 1
        {R"({"adTestMode": "yes"})", "adTestMode", "true or false"},
        {R"({"adTestMode": 1})", "adTestMode", "true or false"},
        {R"({"adPlacement": ""})", "adPlacement", "a non-empty string"},
        {R"({"adPlacement": null})", "adPlacement", "a non-empty string"},
        {R"({"fixedstep": 0.02})", "fixedstep", "unknown key"},
        {R"({"FixedStep": 0.02})", "FixedStep", "unknown key"},
        {R"({"fixedStep": 0.02, "fixedStep": 0.03})", "fixedStep", "more than once"},
    };
    for (const Case& c : cases) {
        // A good key beside the bad one still applies; the bad setting keeps its default.
        bool placementIsBad = std::string(c.key) == "adPlacement";
        std::string text = c.text;
        // Inserts just before the final brace: {"fixedStep": 0} becomes {"fixedStep": 0,
        // "adPlacement": "banner"}. The adPlacement cases go without it, since a repeated key
        // would be a second problem.
        if (!placementIsBad) text.insert(text.size() - 1, R"(, "adPlacement": "banner")");
        ProjectSettings expected;
        if (!placementIsBad) expected.adPlacement = "banner";

        ProjectSettings settings;
        // Fresh for each case, because parsing appends and a leftover line would break the count
        // of one.
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseProjectSettings(text, "conf/project.json", &settings, &errors)) << text;
        EXPECT_EQ(settings, expected) << text;
        // Asserted, not expected, because errors[0] is read next. A failure here ends the whole
        // test, so later cases do not run.
        ASSERT_EQ(errors.size(), 1u) << text;
        const std::string& line = errors[0];
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the line begins with the file name.
        EXPECT_EQ(line.rfind("conf/project.json: ", 0), 0u) << line;
        EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

TEST(IoSettings, SeveralProblemsGiveOneLineEach) {
    ProjectSettings settings;
    std::vector<std::string> errors = {"an earlier error"};
    // Three separate problems: 2 is above the limit of 1, "x" is not seven digits, and colour is
    // no known key. With the earlier line that makes four.
    EXPECT_FALSE(ParseProjectSettings(R"({"fixedStep": 2, "adGameId": "x", "colour": 1})", "p.json", &settings,
                                      &errors));
    EXPECT_EQ(errors.size(), 4u);  // appended after the earlier one
    EXPECT_EQ(errors[0], "an earlier error");
}

TEST(IoSettings, MalformedFilesGiveOneLineNamingTheFileAndTheDefaults) {
    struct Case {
        // A std::string, not a char pointer, so that a case can contain a NUL byte.
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"", "malformed JSON"},
        {"{", "malformed JSON"},
        {R"({"fixedStep": 0.02,})", "line 1"},
        {"{\n  \"fixedStep\": 0.02\n  \"maxStepsPerFrame\": 8\n}", "line 3"},
        {R"({"fixedStep": 0.02} trailing)", "malformed JSON"},
        {"// comment\n{}", "malformed JSON"},
        {R"({'fixedStep': 0.02})", "malformed JSON"},
        {"2222222222222222222222222222222222222222e2222\r2B \"BB2B", "malformed JSON"},  // found by fuzzing
        {R"({"fixedStep": 1e400})", "malformed JSON"},
        {"{\"adPlacement\": \"\xff\xfe\"}", "malformed JSON"},
        {std::string("{\"adPlacement\": \"a\0b\"}", 20), "malformed JSON"},
        {"[0.02, 8]", "top level"},
        {"\"project\"", "top level"},
        {"null", "top level"},
        {"[[[]]]", "top level"},
        // Refused before anything recurses (the parse, or printing the value for this line).
        {std::string(100000, '[') + std::string(100000, ']'), "nest deeper than 512 levels at line 1, column 513"},
        {"{\"adPlacement\": " + std::string(80000, '[') + std::string(80000, ']') + "}", "nest deeper than 512"},
        {"{\"adPlacement\": " + std::string(80000, '{'), "nest deeper than 512"},
    };
    for (const Case& c : cases) {
        ProjectSettings settings;
        // A legal value set beforehand, so the comparison below can tell a reset to the defaults
        // from settings left untouched.
        settings.maxStepsPerFrame = 99;
        std::vector<std::string> errors;
        // Cut to 40 characters because some texts run to 200,000.
        EXPECT_FALSE(ParseProjectSettings(c.text, "project.json", &settings, &errors)) << c.text.substr(0, 40);
        ASSERT_EQ(errors.size(), 1u) << c.text.substr(0, 40);
        EXPECT_EQ(errors[0].rfind("project.json: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(settings, ProjectSettings{}) << c.text.substr(0, 40);
    }
}

TEST(IoSettings, AnUnreadableFileIsAnErrorNamingIt) {
    TempFolder temp;
    // A directory in the file's place exists but cannot be read as text, so the rule for absent
    // files does not apply. Unlike removed permissions, this also works when the tests run as
    // root.
    std::filesystem::create_directory(temp / "project.json");
    ProjectSettings settings;
    std::vector<std::string> errors;
    EXPECT_FALSE(LoadProjectSettings(temp / "project.json", &settings, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(temp / "project.json"), std::string::npos) << errors[0];
    EXPECT_EQ(settings, ProjectSettings{});

    WriteText(temp / "bad.json", R"({"fixedStep": 0})");
    // Loading appends, so the line from the directory case has to go before counting again.
    errors.clear();
    EXPECT_FALSE(LoadProjectSettings(temp / "bad.json", &settings, &errors));
    ASSERT_EQ(errors.size(), 1u);
    // The folder's slash operator only joins strings, so this builds the full path followed by a
    // colon and a space: loading puts the whole path in front of a value error, not just the file
    // name.
    EXPECT_EQ(errors[0].rfind(temp / "bad.json: ", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace hh
