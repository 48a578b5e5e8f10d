// Feeds arbitrary bytes to the scene-file parser, validator and builder with every kind of the
// game registered. A bad file must give error lines, never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_kinds.h"
#include "platform/core/registry.h"
#include "platform/core/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool registered = [] {
        house::RegisterAllKinds(hh::Registry::Global());
        return true;
    }();
    (void)registered;
    static hh::ClipCache clips;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto scene = hh::BuildSceneFromText(text, "fuzz.json", 1, hh::Registry::Global(), "scenes", clips, &errors);
    // Either a scene or at least one error line, never both missing.
    if (!scene && errors.empty()) __builtin_trap();
    std::vector<std::string> files, listErrors;
    hh::ParseSceneList(text, "scenes.json", &files, &listErrors);
    return 0;
}
