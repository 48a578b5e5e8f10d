/*
 * Fills a registry with the platform's and the game's kinds, and gives a driver access by name to
 * the bool flags that Mecanics::FindFlag finds.
 */
#include "app/game_kinds.h"

#include "app/driver.h"
#include "game/core/mecanics.h"
#include "platform/core/registry.h"

namespace house {

void RegisterAllKinds(hh::Registry& r) {
    hh::RegisterPlatformKinds(r);
    RegisterGameCoreKinds(r);
    RegisterFurnitureKinds(r);
    RegisterRoomPuzzleKinds(r);
    RegisterThreatKinds(r);
    RegisterPlayerKinds(r);
    RegisterMenuKinds(r);
    RegisterAdKinds(r);
    RegisterScreenshotKinds(r);
    RegisterEventKinds(r);
}

void AttachGame(hh::Driver& d) {
    RegisterAllKinds(hh::Registry::Global());
    d.flagReader = [](const std::string& name, bool* value) {
        bool* flag = Mecanics::FindFlag(name);
        // An unknown name leaves *value untouched, so the caller must check the result before
        // using it.
        if (!flag) return false;
        *value = *flag;
        return true;
    };
    // Shares the reader's lookup, so both hooks go by the same names.
    d.flagWriter = [](const std::string& name, bool value) {
        bool* flag = Mecanics::FindFlag(name);
        if (!flag) return false;
        *flag = value;
        return true;
    };
}

}  // namespace house
