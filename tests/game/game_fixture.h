// What the game families' tests share: a kind's fields as `house components` lists them, and a
// fixture holding a driver on one test scenes folder with a few readers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "platform/core/registry.h"

namespace house::testing {

// A kind's fields as scene files and `house components` see them: declared order, private state
// marked with "*"; then its routines. Empty for an unknown kind.
inline std::string KindFields(const char* kind) {
    RegisterAllKinds(hh::Registry::Global());
    const hh::KindInfo* k = hh::Registry::Global().Find(kind);
    std::string s;
    if (!k) return s;
    for (const hh::FieldInfo& f : k->fields) s += (s.empty() ? "" : " ") + f.name + (f.isState ? "*" : "");
    for (const std::string& r : k->routines) s += " " + r + "()";
    return s;
}

// The driver on `scenesFolder`, and readers that fail the test when what they read is missing.
class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(const char* scenesFolder) : d(OptionsFor(scenesFolder)) {}

    void Open(int index) {
        AttachGame(d);
        ASSERT_EQ(d.Load(index), "");
    }
    // A field or private state by "Path#Kind.name"; fails the test when it cannot be read.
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
    // Places a body at once, without stepping a frame (Teleport steps one).
    void Put(const std::string& path, hh::Vec3 p) { Object(path)->SetPosition(p); }
    // One frame of exactly one physics step.
    void Step() { d.runtime().Step(d.runtime().fixedDeltaTime()); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    bool Shown(const std::string& path) {
        hh::GameObject* o = d.Find(path);
        return o && o->activeInHierarchy();
    }
    bool Alive(const std::string& path) {
        hh::GameObject* o = d.Find(path);
        return o && o->isAlive();
    }

    static hh::DriverOptions OptionsFor(const char* scenesFolder) {
        hh::DriverOptions o;
        o.scenesFolder = scenesFolder;
        return o;
    }

    hh::Driver d;
};

}  // namespace house::testing
