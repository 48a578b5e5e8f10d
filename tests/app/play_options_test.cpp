// `house play`'s own options, good and bad.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/play.h"

namespace hh {
namespace {

TEST(PlayOptionsTest, ReadsWindowModeSizeAndCheck) {
    struct Case {
        std::vector<std::string> args;
        bool fullscreen;
        int width, height;
        bool check;
    };
    const Case cases[] = {
        {{}, false, 1280, 720, false},
        {{"--fullscreen"}, true, 1280, 720, false},
        {{"--fullscreen", "--windowed"}, false, 1280, 720, false},
        {{"--resolution", "1920x1080"}, false, 1920, 1080, false},
        {{"--windowed", "--resolution", "800x600", "--check"}, false, 800, 600, true},
    };
    for (const Case& c : cases) {
        PlayOptions o;
        std::string error;
        ASSERT_TRUE(ParsePlayOptions(c.args, &o, &error)) << error;
        EXPECT_EQ(o.fullscreen, c.fullscreen);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.check, c.check);
    }
}

TEST(PlayOptionsTest, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"--resolution"}, {"--resolution", "big"}, {"--resolution", "1280x"}, {"--resolution", "x720"},
        {"--resolution", "1280x720px"}, {"--resolution", "10x10"}, {"--resolution", "99999x720"},
        {"--resolution", "-1280x720"}, {"--vsync"}, {"--headless"},
    };
    for (const auto& args : bad) {
        PlayOptions o;
        std::string error;
        EXPECT_FALSE(ParsePlayOptions(args, &o, &error)) << args.back();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(o.width, 1280) << "a refused value leaves the default";
    }
}

}  // namespace
}  // namespace hh
