// The quick JSON reader against the full parse and its checks: whatever the quick one accepts,
// the full path must accept as the same tree, number kinds and all. A disagreement traps.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/json_checks.h"
#include "platform/io/json_quick.h"

namespace {

using Json = nlohmann::json;

bool SameTree(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameTree(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float())
        return std::memcmp(&a.get_ref<const double&>(), &b.get_ref<const double&>(), sizeof(double)) == 0;
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json quick;
    if (!hh::ParseJsonQuickly(text, hh::kMaxJsonDepth, &quick)) return 0;
    if (!hh::JsonDepthWithin(text, hh::kMaxJsonDepth, nullptr)) __builtin_trap();
    Json full;
    try {
        full = Json::parse(text);
    } catch (const Json::exception&) {
        __builtin_trap();
    }
    if (!hh::RepeatedJsonKeys(text).empty() || !SameTree(quick, full)) __builtin_trap();
    return 0;
}
