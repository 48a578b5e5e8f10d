// Feeds arbitrary bytes to the prefs file reader. Whatever parses must write back to text that
// parses to the same values (nothing a player stored may change on the way through).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    hh::PrefsMap map;
    std::string error;
    if (!hh::ParsePrefs(text, &map, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    hh::PrefsMap again;
    if (!hh::ParsePrefs(hh::FormatPrefs(map), &again, &error) || again != map) __builtin_trap();
    return 0;
}
