/*
 * Looks up component kinds by name or C++ type, creates components from them, and converts field
 * values to and from text and JSON. Registry::Add() fills two maps: kinds_ owns the KindInfo
 * records and byType_ points into them. The Format and Set functions in detail are what
 * KindBuilder's field closures call to read and write members. Each Set function returns an empty
 * string on success and a message otherwise, so callers must test the result and not the value.
 */
#include "platform/core/registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/audio_clip.h"

namespace hh {

const char* FieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Bool: return "bool";
        case FieldType::Int: return "int";
        case FieldType::Float: return "float";
        case FieldType::String: return "string";
        case FieldType::Vec3: return "vec3";
        case FieldType::Object: return "object";
        case FieldType::ComponentRef: return "component";
        case FieldType::Clip: return "audio clip";
        case FieldType::Enum: return "enum";
        case FieldType::HitRecord: return "ray hit";
        case FieldType::Custom: return "data";
    }
    return "?";
}

// Returns the first match in registration order. The pointer goes into the fields vector, so it is
// good only while no more fields are added.
const FieldInfo* KindInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* KindInfo::FindHandler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

// Compares names one level deep: the bases of a base are not followed, so a kind must list each
// one it stands in for.
bool KindInfo::Satisfies(std::string_view kindName) const {
    return name == kindName || std::find(bases.begin(), bases.end(), kindName) != bases.end();
}

Registry& Registry::Global() {
    static Registry r;
    return r;
}

const KindInfo* Registry::Find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second.get();
}

const KindInfo* Registry::Find(std::type_index t) const {
    // Matches the exact type only; a class derived from a registered one is not found through its
    // base.
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const KindInfo*> Registry::All() const {
    std::vector<const KindInfo*> out;
    for (auto& [_, k] : kinds_) out.push_back(k.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
        return a->family != b->family ? a->family < b->family : a->name < b->name;
    });
    return out;
}

std::unique_ptr<Component> Registry::Create(std::string_view name) const {
    const KindInfo* k = Find(name);
    if (!k) return nullptr;
    auto c = k->create();
    // Set here so that GameObject::Attach() can skip its lookup by type.
    c->kind_ = k;
    return c;
}

namespace detail {

std::string FormatFloat(float v) {
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, so the text reads back as
    // the same value: 0.5 gives "0.5", 0.1f gives "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}
std::string FormatVec3(Vec3 v) { return FormatFloat(v.x) + " " + FormatFloat(v.y) + " " + FormatFloat(v.z); }
std::string FormatObject(const GameObject* o) {
    if (!o) return "none";
    return o->isAlive() ? o->path() : o->path() + " (dead)";
}
std::string FormatComponent(const Component* c) {
    if (!c) return "none";
    // The dead mark lands before the '#', as in "Door (dead)#Kind", and a component without an
    // object gives "none#Kind".
    return FormatObject(c->gameObject()) + "#" + c->kindName();
}
std::string FormatClip(const AudioClip* c) { return c ? c->name : "none"; }

namespace {
std::string TypeOfJson(const nlohmann::json& v) {
    if (v.is_boolean()) return "a boolean";
    // Integers are tested before is_number(), which holds for them too.
    if (v.is_number_integer() || v.is_number_unsigned()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}
}  // namespace

std::string SetBool(bool& out, const nlohmann::json& v) {
    if (!v.is_boolean()) return "expected true or false, got " + TypeOfJson(v);
    out = v.get<bool>();
    return "";
}
std::string SetInt(int& out, const nlohmann::json& v) {
    // Checked first: is_number_integer() also holds for unsigned values, whose get<long long>()
    // wraps (18446744073709551615 would read as -1).
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        // Compared at full width before narrowing: 3000000000 is refused here instead of wrapping
        // to a negative int.
        if (u > static_cast<unsigned long long>(INT32_MAX)) return "the integer is out of range";
        out = int(u);
        return "";
    }
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if (i < INT32_MIN || i > INT32_MAX) return "the integer is out of range";
        out = int(i);
        return "";
    }
    // A number written with a fraction lands here even when it is whole: 1.0 is refused with "got
    // a number".
    return "expected an integer, got " + TypeOfJson(v);
}
std::string SetFloat(float& out, const nlohmann::json& v) {
    if (!v.is_number()) return "expected a number, got " + TypeOfJson(v);
    double d = v.get<double>();
    // The limit lies just under the largest float, about 3.4e38, so the narrowing below cannot
    // overflow; 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return "the number is out of range";
    out = float(d);
    return "";
}
std::string SetString(std::string& out, const nlohmann::json& v) {
    if (!v.is_string()) return "expected a string, got " + TypeOfJson(v);
    out = v.get<std::string>();
    return "";
}
std::string SetVec3(Vec3& out, const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        return "expected [x, y, z] (three numbers), got " + TypeOfJson(v);
    // Collected aside first, so [1, 2, 1e39] fails without changing part of the vector.
    float c[3];
    for (int i = 0; i < 3; ++i) {
        double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return "a coordinate is out of range";
        c[i] = float(d);
    }
    out = {c[0], c[1], c[2]};
    return "";
}
std::string SetObject(GameObject*& out, const nlohmann::json& v, SceneResolver& r) {
    if (!v.is_string()) return "expected an object path such as \"HUD/Prompt\", got " + TypeOfJson(v);
    std::string err;
    // Unlike the plain value setters, a failed lookup overwrites the field with null. The resolver
    // must fill err in that case, since an empty message counts as success.
    out = r.FindObject(v.get<std::string>(), &err);
    return out ? "" : err;
}
std::string SetComponent(Component*& out, const nlohmann::json& v, std::string_view kind, SceneResolver& r) {
    if (!v.is_string())
        return "expected a component reference such as \"Door#" + std::string(kind) + "\", got " + TypeOfJson(v);
    std::string err;
    // The result is a base pointer; KindBuilder's setter then casts it to the member's own type
    // and reports a mismatch itself.
    out = r.FindComponent(v.get<std::string>(), kind, &err);
    return out ? "" : err;
}
std::string SetClip(AudioClip*& out, const nlohmann::json& v, SceneResolver& r) {
    if (!v.is_string()) return "expected a WAV path such as \"sounds/door.wav\", got " + TypeOfJson(v);
    std::string err;
    out = r.LoadClip(v.get<std::string>(), &err);
    return out ? "" : err;
}

}  // namespace detail
}  // namespace hh
