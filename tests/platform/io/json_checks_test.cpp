// The checks every JSON reader makes before parsing: nesting is capped by a plain scan, and a key
// given twice in one object is found with the path of its object.
#include "platform/io/json_checks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hh {
namespace {

TEST(JsonChecks, NestingIsCappedWithoutRecursing) {
    struct Case {
        std::string text;
        bool within;
        const char* where;  // for the refused ones
    };
    const Case cases[] = {
        {std::string(512, '[') + std::string(512, ']'), true, ""},
        {std::string(513, '[') + std::string(513, ']'), false, "line 1, column 513"},
        {std::string(1000000, '['), false, "line 1, column 513"},                    // never closed
        {"{\"a\":\n" + std::string(600, '{'), false, "line 2, column 512"},          // objects count too
        {"[" + std::string(100, '{') + std::string(100, '}') + "]", true, ""},     // closed ones give depth back
        {"\"" + std::string(10000, '[') + "\"", true, ""},                        // inside a string: text
        {"[\"\\\"" + std::string(10000, '[') + "\"]", true, ""},                  // an escaped quote stays inside
        {std::string(600, ']'), true, ""},                                          // the parser says what is wrong
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(JsonDepthWithin(c.text, kMaxJsonDepth, &error), c.within) << c.text.substr(0, 30);
        if (!c.within) {
            EXPECT_NE(error.find("nest deeper than 512 levels"), std::string::npos) << error;
            EXPECT_NE(error.find(c.where), std::string::npos) << error;
        }
    }
}

TEST(JsonChecks, RepeatedKeysAreFoundWithTheirPath) {
    struct Case {
        const char* text;
        std::vector<std::string> repeats;
    };
    const Case cases[] = {
        {R"({"name": "A", "name": "B"})", {"(top level): key \"name\" appears more than once"}},
        {R"({"objects": [ {"name": "A"}, {"name": "B", "tag": "x", "tag": "y"} ]})",
         {"objects[1]: key \"tag\" appears more than once"}},
        {R"({"objects": [ {"name": "A", "components": [ {"type": "Box"}, {"type": "Box", "size": 1, "size": 2} ]} ]})",
         {"objects[0].components[1]: key \"size\" appears more than once"}},
        {R"({"a": "x", "\u0061": "y"})", {"(top level): key \"a\" appears more than once"}},  // same key, escaped
        {R"({"a": {"a": 1}, "b": [{"a": 1}, {"a": 2}]})", {}},  // equal keys in different objects are fine
        {R"({"a": 1, "a": 2, "a": 3})",
         {"(top level): key \"a\" appears more than once", "(top level): key \"a\" appears more than once"}},
        {R"({"a": 1, "a": 2,})", {}},  // not JSON: left to the parser
        {R"([1, 2, 3])", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RepeatedJsonKeys(c.text), c.repeats) << c.text;
}

}  // namespace
}  // namespace hh
