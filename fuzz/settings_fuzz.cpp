// Feeds arbitrary bytes to the project settings reader: errors are lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    hh::ProjectSettings s;
    std::vector<std::string> errors;
    bool ok = hh::ParseProjectSettings(text, "project.json", &s, &errors);
    if (ok != errors.empty()) __builtin_trap();
    return 0;
}
