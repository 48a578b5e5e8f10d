// Feeds arbitrary bytes to the walkthrough script parser: errors are lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    hh::Script script;
    std::vector<std::string> errors;
    bool ok = hh::ParseScript(text, "fuzz.txt", &script, &errors);
    if (ok != errors.empty()) __builtin_trap();
    return 0;
}
