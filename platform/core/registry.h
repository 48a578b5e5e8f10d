// The kind registry: every component kind's name, fields, private state, handlers and routines.
//
// Scene files set fields and bind buttons through it; tests and scripts read private state by
// name through it (read only); `house components` prints it. Registration is explicit: each
// family offers a Register...(Registry&) function, and the executable calls them all.
//
//   void LockBedroom::Describe(hh::KindBuilder<LockBedroom>& k) {
//       k.field("Usa", &LockBedroom::Usa)
//        .field("Button", &LockBedroom::Button)
//        .state("vision", &LockBedroom::vision)
//        .handler("OnButtonPress", &LockBedroom::OnButtonPress);
//   }
//   registry.Add<LockBedroom>("game/core");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

// Gives a kind its registered name.
#define HH_KIND(Name) \
    static constexpr const char* kKindName = #Name;

namespace hh {

class AudioClip;
class SceneResolver;

// What a field holds, as scene files and tools see it.
enum class FieldType { Bool, Int, Float, String, Vec3, Object, ComponentRef, Clip, Enum, HitRecord, Custom };
const char* FieldTypeName(FieldType t);

struct FieldInfo {
    std::string name;
    FieldType type;
    bool isState = false;       // private state: readable, never set from a scene file
    bool optional = false;      // a reference that may stay unassigned
    std::string componentKind;  // for ComponentRef: the kind the reference must name
    std::vector<std::string> enumNames;
    std::string customType;     // for Custom: what the scene file writes, for messages
    // Sets the field from a scene-file value; returns an error message or "".
    std::function<std::string(Component&, const nlohmann::json&, SceneResolver&)> set;
    // The value written out for tools and `expect field` ("true", "3", "0.5", "HUD/Prompt", ...).
    std::function<std::string(const Component&)> get;
};

struct HandlerInfo {
    std::string name;
    bool takesFloat = false;
    std::function<void(Component&)> call;
    std::function<void(Component&, float)> callFloat;
};

struct KindInfo {
    std::string name;
    std::string family;  // source folder, for listings
    std::string about;   // one sentence on what the kind does, for docs/kinds.md
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<std::string> routines;
    std::vector<std::string> bases;  // kinds a reference to this kind also satisfies

    const FieldInfo* FindField(std::string_view n) const;
    const HandlerInfo* FindHandler(std::string_view n) const;
    bool Satisfies(std::string_view kindName) const;
};

// Resolves scene-file references while a scene is being built.
class SceneResolver {
public:
    virtual ~SceneResolver() = default;
    // Object by path; nullptr and an error message when nothing has that path.
    virtual GameObject* FindObject(const std::string& path, std::string* error) = 0;
    // "Path#Kind": the first live component of that kind (or a kind that satisfies it).
    virtual Component* FindComponent(const std::string& ref, std::string_view expectedKind, std::string* error) = 0;
    // A WAV file under the scenes folder.
    virtual AudioClip* LoadClip(const std::string& path, std::string* error) = 0;
};

template <class T>
class KindBuilder;

class Registry {
public:
    // The registry the executable and tests use.
    static Registry& Global();

    // `about`: one sentence on what the kind does (`house components --markdown` prints it).
    template <class T>
    void Add(const char* family, const char* about = "");
    const KindInfo* Find(std::string_view name) const;
    const KindInfo* Find(std::type_index t) const;
    std::vector<const KindInfo*> All() const;  // sorted by family, then name
    // Instantiates a kind by name; nullptr when unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<KindInfo>, std::less<>> kinds_;
    std::map<std::type_index, KindInfo*> byType_;
};

namespace detail {

template <class T>
constexpr bool kIsComponentPtr =
    std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>;

std::string FormatFloat(float v);
std::string FormatVec3(Vec3 v);
std::string FormatObject(const GameObject* o);
std::string FormatComponent(const Component* c);
std::string FormatClip(const AudioClip* c);
std::string FormatHit(const void* hitRecord);  // implemented by physics; "none" or the hit path

std::string SetBool(bool& out, const nlohmann::json& v);
std::string SetInt(int& out, const nlohmann::json& v);
std::string SetFloat(float& out, const nlohmann::json& v);
std::string SetString(std::string& out, const nlohmann::json& v);
std::string SetVec3(Vec3& out, const nlohmann::json& v);
std::string SetObject(GameObject*& out, const nlohmann::json& v, SceneResolver& r);
std::string SetComponent(Component*& out, const nlohmann::json& v, std::string_view kind, SceneResolver& r);
std::string SetClip(AudioClip*& out, const nlohmann::json& v, SceneResolver& r);

}  // namespace detail

// Hit records opt in through this trait (physics defines it for RaycastHit).
template <class T>
struct IsHitRecord : std::false_type {};

template <class T>
class KindBuilder {
public:
    explicit KindBuilder(KindInfo& info) : info_(info) {}

    // A public field that scene files may set.
    template <class M>
    KindBuilder& field(const char* name, M T::*member) {
        info_.fields.push_back(MakeField<M>(name, member, false));
        return *this;
    }
    // Private state: readable by name, never set from a scene file.
    template <class M>
    KindBuilder& state(const char* name, M T::*member) {
        info_.fields.push_back(MakeField<M>(name, member, true));
        return *this;
    }
    // Shared (static) state, such as a counter all instances use.
    template <class M>
    KindBuilder& staticState(const char* name, M* global) {
        FieldInfo f;
        f.name = name;
        f.isState = true;
        f.type = TypeOf<M>();
        f.get = [global](const Component&) { return Format<M>(*global); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // An enumeration field written by name in scene files.
    template <class E>
    KindBuilder& enumField(const char* name, E T::*member, std::vector<std::string> names) {
        FieldInfo f;
        f.name = name;
        f.type = FieldType::Enum;
        f.enumNames = names;
        f.set = [member, names](Component& c, const nlohmann::json& v, SceneResolver&) -> std::string {
            std::string s;
            if (auto err = detail::SetString(s, v); !err.empty()) return err;
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) {
                    static_cast<T&>(c).*member = static_cast<E>(i);
                    return "";
                }
            std::string all;
            for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
            return "expected one of " + all + ", got \"" + s + "\"";
        };
        f.get = [member, names](const Component& c) {
            auto i = static_cast<size_t>(static_cast<const T&>(c).*member);
            return i < names.size() ? names[i] : std::to_string(i);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field with its own scene-file shape (clips, bindings...).
    KindBuilder& custom(const char* name, const char* shape,
                        std::function<std::string(T&, const nlohmann::json&, SceneResolver&)> set,
                        std::function<std::string(const T&)> get = {}) {
        FieldInfo f;
        f.name = name;
        f.type = FieldType::Custom;
        f.customType = shape;
        f.optional = true;
        f.set = [set](Component& c, const nlohmann::json& v, SceneResolver& r) { return set(static_cast<T&>(c), v, r); };
        if (get) f.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
        else f.get = [](const Component&) { return std::string("(") + "data" + ")"; };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // Marks the last field as a reference that may stay unassigned.
    KindBuilder& optional() {
        info_.fields.back().optional = true;
        return *this;
    }
    KindBuilder& handler(const char* name, void (T::*fn)()) {
        HandlerInfo h;
        h.name = name;
        h.call = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        info_.handlers.push_back(std::move(h));
        return *this;
    }
    KindBuilder& handler(const char* name, void (T::*fn)(float)) {
        HandlerInfo h;
        h.name = name;
        h.takesFloat = true;
        h.callFloat = [fn](Component& c, float v) { (static_cast<T&>(c).*fn)(v); };
        info_.handlers.push_back(std::move(h));
        return *this;
    }
    KindBuilder& routine(const char* name) {
        info_.routines.push_back(name);
        return *this;
    }
    // A reference to this kind also satisfies a field that expects `baseKind`.
    KindBuilder& satisfies(const char* baseKind) {
        info_.bases.push_back(baseKind);
        return *this;
    }

private:
    template <class M>
    static constexpr FieldType TypeOf() {
        if constexpr (std::is_same_v<M, bool>) return FieldType::Bool;
        else if constexpr (std::is_same_v<M, int>) return FieldType::Int;
        else if constexpr (std::is_same_v<M, float>) return FieldType::Float;
        else if constexpr (std::is_same_v<M, std::string>) return FieldType::String;
        else if constexpr (std::is_same_v<M, Vec3>) return FieldType::Vec3;
        else if constexpr (std::is_same_v<M, GameObject*>) return FieldType::Object;
        else if constexpr (std::is_same_v<M, AudioClip*>) return FieldType::Clip;
        else if constexpr (detail::kIsComponentPtr<M>) return FieldType::ComponentRef;
        else if constexpr (IsHitRecord<M>::value) return FieldType::HitRecord;
        else static_assert(sizeof(M) == 0, "field type not supported by the registry");
    }
    template <class M>
    static std::string Format(const M& v) {
        if constexpr (std::is_same_v<M, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<M, int>) return std::to_string(v);
        else if constexpr (std::is_same_v<M, float>) return detail::FormatFloat(v);
        else if constexpr (std::is_same_v<M, std::string>) return v;
        else if constexpr (std::is_same_v<M, Vec3>) return detail::FormatVec3(v);
        else if constexpr (std::is_same_v<M, GameObject*>) return detail::FormatObject(v);
        else if constexpr (std::is_same_v<M, AudioClip*>) return detail::FormatClip(v);
        else if constexpr (detail::kIsComponentPtr<M>) return detail::FormatComponent(v);
        else if constexpr (IsHitRecord<M>::value) return detail::FormatHit(&v);
    }
    template <class M>
    FieldInfo MakeField(const char* name, M T::*member, bool isState) {
        FieldInfo f;
        f.name = name;
        f.isState = isState;
        f.type = TypeOf<M>();
        if constexpr (detail::kIsComponentPtr<M>) f.componentKind = std::remove_pointer_t<M>::kKindName;
        f.get = [member](const Component& c) { return Format<M>(static_cast<const T&>(c).*member); };
        if (!isState) {
            f.set = [member](Component& c, const nlohmann::json& v, SceneResolver& r) -> std::string {
                M& out = static_cast<T&>(c).*member;
                if constexpr (std::is_same_v<M, bool>) return detail::SetBool(out, v);
                else if constexpr (std::is_same_v<M, int>) return detail::SetInt(out, v);
                else if constexpr (std::is_same_v<M, float>) return detail::SetFloat(out, v);
                else if constexpr (std::is_same_v<M, std::string>) return detail::SetString(out, v);
                else if constexpr (std::is_same_v<M, Vec3>) return detail::SetVec3(out, v);
                else if constexpr (std::is_same_v<M, GameObject*>) return detail::SetObject(out, v, r);
                else if constexpr (std::is_same_v<M, AudioClip*>) return detail::SetClip(out, v, r);
                else if constexpr (detail::kIsComponentPtr<M>) {
                    Component* raw = nullptr;
                    auto err = detail::SetComponent(raw, v, std::remove_pointer_t<M>::kKindName, r);
                    if (err.empty()) out = dynamic_cast<M>(raw);
                    if (err.empty() && !out) return "the component is not a " + std::string(std::remove_pointer_t<M>::kKindName);
                    return err;
                } else return "cannot be set from a scene file";
            };
        }
        return f;
    }

    KindInfo& info_;
};

template <class T>
void Registry::Add(const char* family, const char* about) {
    if (kinds_.count(T::kKindName)) return;  // registering twice is harmless
    auto info = std::make_unique<KindInfo>();
    info->name = T::kKindName;
    info->family = family;
    info->about = about;
    info->type = typeid(T);
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    KindBuilder<T> b(*info);
    T::Describe(b);
    byType_[info->type] = info.get();
    kinds_[info->name] = std::move(info);
}

}  // namespace hh
