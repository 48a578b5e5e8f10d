// A driver on the menus test scenes: 0 the main menu, 1..11 small gameplay scenes that each
// carry the flag holder, Options and Pause (2, 3, 4 and 6 also hold the advert doors and the
// painting).
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/driver.h"
#include "app/game_kinds.h"
#include "platform/core/camera.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"
#include "tests/game/game_fixture.h"

namespace house::testing {

inline std::unique_ptr<hh::Driver> MenusDriver(hh::ProjectSettings settings = {}) {
    hh::DriverOptions o;
    o.scenesFolder = "tests/scenes/menus";
    o.settings = std::move(settings);
    auto d = std::make_unique<hh::Driver>(o);
    AttachGame(*d);
    EXPECT_TRUE(d->sceneListErrors().empty());
    return d;
}

inline bool Active(hh::Driver& d, const std::string& path) {
    hh::GameObject* o = d.Find(path);
    return o && o->activeInHierarchy();
}

template <class T>
T* Get(hh::Driver& d, const std::string& path) {
    hh::GameObject* o = d.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

inline float FarClip() {
    hh::Camera* cam = hh::Camera::main();
    return cam ? cam->farClip : -1;
}

// Sounds played since `from`, by clip as the scene file names it ("sounds/door.wav").
inline int PlaysOf(hh::Driver& d, const std::string& clip, size_t from = 0) {
    int n = 0;
    const auto& plays = d.audio().plays();
    for (size_t i = from; i < plays.size(); ++i) n += plays[i].clip == clip;
    return n;
}

}  // namespace house::testing
