// The fixture the player-control tests share: the driver on the threats/controls test scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/driver.h"
#include "app/game_kinds.h"

namespace house::testing {

class PlayerScene : public ::testing::Test {
protected:
    static constexpr int kControls = 3;
    static constexpr int kControlsNext = 4;
    static constexpr int kInspect = 5;

    void Open(int index) {
        AttachGame(d);
        ASSERT_EQ(d.Load(index), "");
    }
    std::string State(const std::string& ref) {
        std::string err;
        std::string v = d.Field(ref, &err);
        EXPECT_EQ(err, "") << ref;
        return v;
    }
    hh::GameObject* Object(const std::string& path) {
        hh::GameObject* o = d.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // One frame of exactly one physics step.
    void Step() { d.runtime().Step(d.runtime().fixedDeltaTime()); }

    static hh::DriverOptions Options() {
        hh::DriverOptions o;
        o.scenesFolder = "tests/scenes/threats";
        return o;
    }

    hh::Driver d{Options()};
};

}  // namespace house::testing
