/*
 * Keeps the named table of progress flags, resets them when a flag holder starts, and moves on to
 * the next scene. Start, FindFlag and Describe walk the same kFlags table, so a flag missing from
 * it is neither reset, found by name nor registered. The flags are static and outlive a scene,
 * which is why Start has to clear them.
 */
#include "game/core/mecanics.h"
#include "game/core/scene_indices.h"

#include <utility>

#include "platform/core/runtime.h"
#include "platform/io/prefs.h"

namespace house {

namespace {
// Declared order; the registry and scripts read the flags through this table.
const std::pair<const char*, bool*> kFlags[] = {
    {"KeyBedroom", &Mecanics::KeyBedroom},   {"KeyOffice", &Mecanics::KeyOffice},
    {"KeyBasement", &Mecanics::KeyBasement}, {"AtticStick", &Mecanics::AtticStick},
    {"AtticStickReady", &Mecanics::AtticStickReady}, {"Fuse", &Mecanics::Fuse},
    {"FuseActive", &Mecanics::FuseActive},   {"Screwdriver", &Mecanics::Screwdriver},
    {"Wheel1", &Mecanics::Wheel1},           {"Wheel2", &Mecanics::Wheel2},
    {"Ducttape", &Mecanics::Ducttape},       {"StrangeKey", &Mecanics::StrangeKey},
    {"Stairs", &Mecanics::Stairs},           {"Bolt", &Mecanics::Bolt},
    {"Paint", &Mecanics::Paint},             {"Pump", &Mecanics::Pump},
    {"Shovel", &Mecanics::Shovel},           {"Buried", &Mecanics::Buried},
    {"Hammer", &Mecanics::Hammer},           {"Fetus", &Mecanics::Fetus},
    {"Body", &Mecanics::Body},
};
}  // namespace

void Mecanics::Start() {
    int index = hh::Scenes::ActiveIndex();
    hh::Prefs& prefs = hh::PrefsStore();
    // The stored level only goes up: with 3 stored, starting scene 2 leaves 3.
    if (prefs.GetInt("Level", 0) < index) prefs.SetInt("Level", index);

    for (auto& [_, flag] : kFlags) *flag = false;
    // Set after the loop, which would otherwise clear them; in other scenes both stay false.
    Body = index == kScenes.bodyHeld;
    Wheel1 = index == kScenes.wheelHeld;

    if (StickReady) AtticStickReady = true;
}

bool* Mecanics::FindFlag(std::string_view name) {
    for (auto& [n, flag] : kFlags)
        if (name == n) return flag;
    return nullptr;
}

void Mecanics::Describe(hh::KindBuilder<Mecanics>& k) {
    for (auto& [name, flag] : kFlags) k.staticState(name, flag);
    k.field("StickReady", &Mecanics::StickReady);
}

void AdvanceToNextScene() { hh::Scenes::LoadScene(hh::Scenes::ActiveIndex() + 1); }

}  // namespace house
