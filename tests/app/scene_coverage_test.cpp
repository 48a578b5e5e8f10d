// The house uses every kind the game has: a kind no scene places would be code nobody can play.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_kinds.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

namespace {

TEST(SceneCoverage, EveryGameKindAppearsInSomeScene) {
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    std::vector<std::string> files, errors;
    ASSERT_TRUE(hh::ReadSceneList("scenes/scenes.json", &files, &errors)) << errors[0];
    ASSERT_EQ(files.size(), 12u) << "the main menu and eleven levels";

    std::set<std::string> used;
    hh::ClipCache clips;
    for (size_t i = 0; i < files.size(); ++i) {
        auto scene = hh::LoadSceneFile("scenes/" + files[i], int(i), r, "scenes", clips, &errors);
        ASSERT_TRUE(scene) << files[i] << ": " << (errors.empty() ? "" : errors[0]);
        for (auto& o : scene->objects())
            for (auto& c : o->components()) used.insert(c->kindName());
    }
    int gameKinds = 0;
    for (const hh::KindInfo* k : r.All()) {
        bool ours = k->family.rfind("game/", 0) == 0 || k->family == "tools/screenshot";
        if (!ours) continue;
        ++gameKinds;
        EXPECT_TRUE(used.count(k->name)) << k->name << " (" << k->family << ") appears in no scene";
    }
    EXPECT_EQ(gameKinds, 69);
}

// A scene file names a field by its name alone: a second field of the same name in one kind
// (a derived kind repeating its base's, say) could never be set on its own.
TEST(SceneCoverage, EveryFieldNameIsUniqueWithinItsKind) {
    hh::Registry& r = hh::Registry::Global();
    house::RegisterAllKinds(r);
    for (const hh::KindInfo* k : r.All()) {
        std::set<std::string> names;
        for (const hh::FieldInfo& f : k->fields) EXPECT_TRUE(names.insert(f.name).second) << k->name << "." << f.name;
    }
}

}  // namespace
