#include "platform/core/scene_file.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/registry.h"
#include "platform/io/files.h"
#include "platform/io/json_checks.h"
#include "platform/io/json_quick.h"

namespace hh {

using nlohmann::json;
using namespace std::string_view_literals;

namespace {

// Scene files and the scene list are hand-edited or generated text; far below these caps.
constexpr size_t kMaxSceneFileBytes = size_t(16) << 20;
constexpr size_t kMaxSceneListBytes = size_t(1) << 20;

// "line L, column C" for a byte offset, so a JSON error points at the spot.
std::string Where(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Builds the tree as json::parse would and tells the repeat tracker every key and value.
class RepeatWatchingBuilder {
public:
    RepeatWatchingBuilder(json& root, JsonRepeatTracker& repeats) : dom_(root, true), repeats_(repeats) {}

    bool null() { return Value(dom_.null()); }
    bool boolean(bool v) { return Value(dom_.boolean(v)); }
    bool number_integer(json::number_integer_t v) { return Value(dom_.number_integer(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return Value(dom_.number_float(v, s)); }
    bool string(json::string_t& v) { return Value(dom_.string(v)); }
    bool binary(json::binary_t& v) { return Value(dom_.binary(v)); }
    bool start_object(std::size_t n) {
        repeats_.ObjectStart();
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        repeats_.Key(k);
        return dom_.key(k);
    }
    bool end_object() {
        repeats_.End();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        repeats_.ArrayStart();
        return dom_.start_array(n);
    }
    bool end_array() {
        repeats_.End();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);  // throws e, as json::parse does
    }

private:
    bool Value(bool ok) {
        repeats_.Value();
        return ok;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    JsonRepeatTracker& repeats_;
};

bool ParseJson(const std::string& text, const std::string& label, json* out, std::vector<std::string>* errors) {
    // Nearly every file read is plain and well formed: the quick reader builds the same tree in
    // a fraction of the time. Whatever it declines goes through the checks below, which word the
    // errors.
    if (ParseJsonQuickly(text, kMaxJsonDepth, out)) return true;
    // Before anything recurses (the parse, and every walk of the tree after it).
    std::string tooDeep;
    if (!JsonDepthWithin(text, kMaxJsonDepth, &tooDeep)) {
        errors->push_back(label + ": not valid JSON: " + tooDeep);
        return false;
    }
    // The tree keeps only the last of two equal keys, so which one was meant would be lost:
    // catch the repeat while parsing. One pass builds the tree and watches the keys; the
    // parser's per-event callback would build a throwaway value for every key instead.
    JsonRepeatTracker repeats;
    try {
        json parsed;
        RepeatWatchingBuilder builder(parsed, repeats);
        json::sax_parse(text, &builder);
        if (!repeats.repeats.empty()) {
            for (const std::string& r : repeats.repeats) errors->push_back(label + ": " + r);
            *out = json();
            return false;
        }
        *out = std::move(parsed);
        return true;
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        if (auto p = msg.find("syntax error"); p != std::string::npos) msg = msg.substr(p);
        errors->push_back(label + ": not valid JSON at " + Where(text, e.byte ? e.byte - 1 : 0) + ": " + msg);
        return false;
    } catch (const json::exception& e) {  // a number too large for a double
        std::string msg = e.what();
        if (auto p = msg.find("] "); p != std::string::npos) msg = msg.substr(p + 2);
        errors->push_back(label + ": not valid JSON: " + msg);
        return false;
    }
}

bool SafeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    std::stringstream ss(p);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part == "..") return false;
    return true;
}

class Builder : public SceneResolver {
public:
    Builder(const std::string& label, const Registry& reg, const std::string& folder, ClipCache& clips,
            std::vector<std::string>* errors)
        : label_(label), registry_(reg), folder_(folder), clips_(clips), errors_(errors) {}

    std::unique_ptr<Scene> Build(const json& doc, int index) {
        if (!doc.is_object()) {
            Error("", "the scene file must hold a JSON object with \"name\" and \"objects\"");
            return nullptr;
        }
        for (auto& [key, _] : doc.items())
            if (key != "name" && key != "objects")
                Error("", "unknown key \"" + key + "\" (expected \"name\" and \"objects\")");
        std::string name = "Scene";
        if (doc.contains("name")) {
            if (doc["name"].is_string()) name = doc["name"].get<std::string>();
            else Error("", "\"name\" must be a string");
        }
        scene_ = std::make_unique<Scene>(name, label_, index);
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            Error("", "\"objects\" must be an array of objects");
        } else {
            for (auto& o : doc["objects"]) BuildObject(o, nullptr, "");
        }
        // Reported in the paths' order, whatever the map's.
        std::vector<const std::string*> repeated;
        for (auto& [path, entry] : byPath_)
            if (entry.count > 1) repeated.push_back(&path);
        std::sort(repeated.begin(), repeated.end(), [](auto* a, auto* b) { return *a < *b; });
        for (const std::string* path : repeated)
            Error(*path, "two objects have the path \"" + *path + "\"; names must be unique among siblings");
        for (auto& p : pending_) SetFields(p);
        if (!errors_->empty() && errorCount_ > 0) return nullptr;
        return std::move(scene_);
    }

    // --- SceneResolver ---
    GameObject* FindObject(const std::string& path, std::string* error) override {
        auto it = byPath_.find(path);
        if (it == byPath_.end()) {
            *error = path.empty() ? "expected an object path, got an empty string"
                                  : "no object has the path \"" + path + "\"";
            return nullptr;
        }
        return it->second.object;
    }
    Component* FindComponent(const std::string& ref, std::string_view expected, std::string* error) override {
        auto hash = ref.rfind('#');
        if (hash == std::string::npos) {
            *error = "expected \"ObjectPath#Kind\" (a component on an object), got \"" + ref + "\"";
            return nullptr;
        }
        std::string path = ref.substr(0, hash), kind = ref.substr(hash + 1);
        GameObject* o = FindObject(path, error);
        if (!o) return nullptr;
        const KindInfo* k = registry_.Find(kind);
        if (!k) {
            *error = "unknown component kind \"" + kind + "\" in \"" + ref + "\"";
            return nullptr;
        }
        if (!expected.empty() && !k->Satisfies(expected)) {
            *error = "expected a " + std::string(expected) + " component, but \"" + ref + "\" names a " + kind;
            return nullptr;
        }
        for (auto& c : o->components())
            if (c->kind() && c->kind()->Satisfies(kind)) return c.get();
        *error = "the object \"" + path + "\" has no " + kind + " component";
        return nullptr;
    }
    AudioClip* LoadClip(const std::string& path, std::string* error) override {
        return clips_.Load(folder_, path, error);
    }

private:
    struct PendingComponent {
        Component* component;
        const json* data;
        const std::string* objectPath;  // a key of byPath_
    };

    void Error(const std::string& objectPath, const std::string& msg) {
        ++errorCount_;
        errors_->push_back(OneLine(label_ + ": " + (objectPath.empty() ? "" : objectPath + ": ") + msg));
    }
    // Names and keys come from the file and may hold control characters; an error stays one line.
    static std::string OneLine(const std::string& s) {
        std::string out;
        for (char ch : s) {
            if (ch == '\n') out += "\\n";
            else if (ch == '\r') out += "\\r";
            else if (ch == '\t') out += "\\t";
            else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) out += '?';
            else out += ch;
        }
        return out;
    }

    void BuildObject(const json& o, GameObject* parent, const std::string& parentPath, int depth = 0) {
        const std::string& where = parentPath.empty() ? kRoot : parentPath;
        // Bounded so that a hostile file cannot exhaust the stack here or in path lookups later.
        if (depth >= kMaxDepth) {
            Error(where, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        if (!o.is_object()) {
            Error(where, "each entry of \"objects\" / \"children\" must be a JSON object");
            return;
        }
        // One walk over the object's keys finds every value read below: a scene has thousands of
        // objects, and eight lookups in each cost more. Unknown keys are reported after the name's
        // checks, as they always were.
        enum { kName, kTag, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kKeyCount };
        static constexpr std::string_view kKeys[kKeyCount] = {"name",     "tag",   "active",     "position",
                                                              "rotation", "scale", "components", "children"};
        const json* given[kKeyCount] = {};
        bool unknownKey = false;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const auto known = std::find(std::begin(kKeys), std::end(kKeys), it.key());
            if (known == std::end(kKeys)) unknownKey = true;
            else given[known - std::begin(kKeys)] = &*it;
        }
        const json* nameValue = given[kName];
        if (!nameValue || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty()) {
            Error(where, "an object needs a non-empty string \"name\"");
            return;
        }
        const std::string& name = nameValue->get_ref<const std::string&>();
        std::string path;
        path.reserve(parentPath.size() + 1 + name.size());
        if (!parentPath.empty()) path.append(parentPath).append(1, '/');
        path.append(name);
        if (name.find('/') != std::string::npos || name.find('#') != std::string::npos) {
            Error(path, "object names may not contain '/' or '#'");
            return;
        }
        if (unknownKey)
            for (auto& [key, _] : o.items())
                if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
                    Error(path, "unknown key \"" + key +
                                    "\" (expected name, tag, active, position, rotation, scale, components, children)");

        GameObject* obj = scene_->CreateObject(name, parent);
        // The map's copy of the path stands for the whole build: components waiting for their
        // fields refer to it instead of copying it.
        const auto entry = byPath_.try_emplace(std::move(path), PathEntry{obj, 0}).first;
        ++entry->second.count;
        const std::string& objectPath = entry->first;

        if (const json* it = given[kTag]) {
            if (it->is_string()) obj->tag = it->get<std::string>();
            else Error(objectPath, "\"tag\": expected a string");
        }
        if (const json* it = given[kActive]) {
            bool a = true;
            if (auto e = detail::SetBool(a, *it); !e.empty()) Error(objectPath, "\"active\": " + e);
            obj->SetActive(a);
        }
        auto vec = [&](int key, auto setter) {
            const json* it = given[key];
            if (!it) return;
            Vec3 v;
            if (auto e = detail::SetVec3(v, *it); !e.empty())
                Error(objectPath, "\"" + std::string(kKeys[key]) + "\": " + e);
            else (obj->*setter)(v);
        };
        vec(kPosition, &GameObject::SetLocalPosition);
        vec(kRotation, &GameObject::SetLocalEulerAngles);
        vec(kScale, &GameObject::SetLocalScale);

        if (const json* it = given[kComponents]) {
            if (!it->is_array()) {
                Error(objectPath, "\"components\" must be an array");
            } else {
                for (auto& c : *it) {
                    const auto type = c.is_object() ? c.find("type"sv) : c.end();
                    if (!c.is_object() || type == c.end() || !type->is_string()) {
                        Error(objectPath, "each component needs a string \"type\" naming its kind");
                        continue;
                    }
                    const std::string& typeName = type->get_ref<const std::string&>();
                    auto comp = registry_.Create(typeName);
                    if (!comp) {
                        Error(objectPath, "unknown component kind \"" + typeName + "\"");
                        continue;
                    }
                    Component* raw = obj->Attach(std::move(comp));
                    pending_.push_back({raw, &c, &objectPath});
                }
            }
        }
        if (const json* it = given[kChildren]) {
            if (!it->is_array()) Error(objectPath, "\"children\" must be an array");
            else
                for (auto& ch : *it) BuildObject(ch, obj, objectPath, depth + 1);
        }
    }

    void SetFields(const PendingComponent& p) {
        const KindInfo* k = p.component->kind();
        const std::string& objectPath = *p.objectPath;
        // The value the file gives for each of the kind's fields, by the field's index.
        std::vector<const json*>& given = given_;
        given.assign(k->fields.size(), nullptr);
        for (auto& [key, value] : p.data->items()) {
            if (key == "type") continue;
            // Made only for a message. (The browser build's compiler cannot capture a binding.)
            auto where = [k](const std::string& field) { return k->name + "." + field; };
            if (key == "enabled") {
                if (auto e = detail::SetBool(p.component->enabled, value); !e.empty())
                    Error(objectPath, where(key) + ": " + e);
                continue;
            }
            const FieldInfo* f = k->FindField(key);
            if (!f) {
                Error(objectPath, where(key) + ": " + k->name + " has no field \"" + key + "\"");
                continue;
            }
            if (f->isState || !f->set) {
                Error(objectPath, where(key) + ": private state cannot be set from a scene file");
                continue;
            }
            given[size_t(f - k->fields.data())] = &value;
        }
        // Set in the kind's declared order, not the file's (JSON objects come back sorted by key):
        // a slider's "value" must land after its "min", "max" and "wholeNumbers".
        for (size_t i = 0; i < k->fields.size(); ++i) {
            const FieldInfo& f = k->fields[i];
            if (!given[i]) continue;
            if (auto e = f.set(*p.component, *given[i], *this); !e.empty())
                Error(objectPath, k->name + "." + f.name + ": " + e);
        }
        for (size_t i = 0; i < k->fields.size(); ++i) {
            const FieldInfo& f = k->fields[i];
            if (f.isState || f.optional || given[i]) continue;
            bool reference = f.type == FieldType::Object || f.type == FieldType::ComponentRef || f.type == FieldType::Clip;
            if (!reference) continue;
            std::string expected = f.type == FieldType::Object         ? "an object path"
                                   : f.type == FieldType::ComponentRef ? "a reference to a " + f.componentKind + " (\"Path#" + f.componentKind + "\")"
                                                                       : "a WAV path";
            Error(objectPath, k->name + "." + f.name + ": unassigned reference (expected " + expected + ")");
        }
    }

    static constexpr int kMaxDepth = 64;
    inline static const std::string kRoot = "(root)";
    std::string label_;
    const Registry& registry_;
    std::string folder_;
    ClipCache& clips_;
    std::vector<std::string>* errors_;
    int errorCount_ = 0;
    std::unique_ptr<Scene> scene_;
    struct PathEntry {
        GameObject* object;  // the first object with the path
        int count;           // more than one is an error
    };
    // Hashed: paths share long prefixes, which every comparison in a sorted map reads again.
    // Its keys stay where they are when it grows, so pointers to them stay good.
    std::unordered_map<std::string, PathEntry> byPath_;
    std::vector<PendingComponent> pending_;
    std::vector<const json*> given_;  // SetFields' scratch, kept between components
};

// Frees a parsed tree from the leaves up. The json destructor first moves every value of a tree
// onto a heap stack of its own, so that a deep tree cannot exhaust the call stack; emptying each
// container after its children leaves it nothing to move. No recursion here either.
void FreeTree(json& root) {
    std::vector<json*> containers;  // parents before their children
    if (root.is_structured()) containers.push_back(&root);
    for (size_t i = 0; i < containers.size(); ++i)
        for (json& child : *containers[i])
            if (child.is_structured() && !child.empty()) containers.push_back(&child);
    for (size_t i = containers.size(); i-- > 0;) containers[i]->clear();
}

std::shared_ptr<json> NewTree() {
    return std::shared_ptr<json>(new json, [](json* doc) {
        FreeTree(*doc);
        delete doc;
    });
}

// A scene file loaded again with the same text (a level restarted, the menu returned to) reuses
// the tree parsed last time. The whole text is compared, so an edited file is always parsed anew.
// Only successful parses are kept: a file with an error is parsed again and says so again.
class ParsedScenes {
public:
    std::shared_ptr<const json> Find(const std::string& text) {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < kept_.size(); ++i)
            if (kept_[i].text == text) {
                std::rotate(kept_.begin(), kept_.begin() + long(i), kept_.begin() + long(i) + 1);
                return kept_.front().doc;
            }
        return nullptr;
    }
    void Keep(std::string text, std::shared_ptr<const json> doc) {
        std::lock_guard lock(mutex_);
        kept_.insert(kept_.begin(), Entry{std::move(text), std::move(doc)});
        if (kept_.size() > kKept) kept_.pop_back();
    }

private:
    // The current scene and the one before: restarting a level, or going back to the menu and in again.
    static constexpr size_t kKept = 2;
    struct Entry {
        std::string text;
        std::shared_ptr<const json> doc;
    };
    std::mutex mutex_;
    std::vector<Entry> kept_;
};

ParsedScenes& Parsed() {
    // Never destroyed: at exit the trees it keeps would be freed block by block for nothing (a
    // few million instructions); the memory stays reachable, so no leak check counts it.
    static ParsedScenes& parsed = *new ParsedScenes;
    return parsed;
}

}  // namespace

bool ParseSceneList(const std::string& text, const std::string& label, std::vector<std::string>* files,
                    std::vector<std::string>* errors) {
    json doc;
    if (!ParseJson(text, label, &doc, errors)) return false;
    size_t before = errors->size();
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        errors->push_back(label + ": expected { \"scenes\": [\"00_main_menu.json\", ...] }");
        return false;
    }
    for (auto& [key, _] : doc.items())
        if (key != "scenes") errors->push_back(label + ": unknown key \"" + key + "\" (expected \"scenes\")");
    files->clear();
    int i = 0;
    for (auto& s : doc["scenes"]) {
        if (!s.is_string() || !SafeRelative(s.get<std::string>()))
            errors->push_back(label + ": scene index " + std::to_string(i) +
                              ": expected a file name inside the scenes folder");
        else
            files->push_back(s.get<std::string>());
        ++i;
    }
    if (files->empty() && errors->size() == before) errors->push_back(label + ": the scene list is empty");
    return errors->size() == before;
}

bool ReadSceneList(const std::string& listFile, std::vector<std::string>* files, std::vector<std::string>* errors) {
    std::string text, why;
    if (!ReadFile(listFile, &text, &why, nullptr, kMaxSceneListBytes)) {
        errors->push_back(listFile + ": cannot read the scene list (" + why + ")");
        return false;
    }
    return ParseSceneList(text, listFile, files, errors);
}

std::unique_ptr<Scene> BuildSceneFromText(const std::string& text, const std::string& label, int index,
                                          const Registry& registry, const std::string& scenesFolder,
                                          ClipCache& clips, std::vector<std::string>* errors) {
    json doc;
    if (!ParseJson(text, label, &doc, errors)) return nullptr;
    Builder b(label, registry, scenesFolder, clips, errors);
    return b.Build(doc, index);
}

std::unique_ptr<Scene> LoadSceneFile(const std::string& path, int index, const Registry& registry,
                                     const std::string& scenesFolder, ClipCache& clips,
                                     std::vector<std::string>* errors) {
    std::string text, why;
    if (!ReadFile(path, &text, &why, nullptr, kMaxSceneFileBytes)) {
        errors->push_back(path + ": cannot read the scene file (" + why + ")");
        return nullptr;
    }
    std::shared_ptr<const json> doc = Parsed().Find(text);
    if (!doc) {
        auto parsed = NewTree();
        if (!ParseJson(text, path, parsed.get(), errors)) return nullptr;
        doc = parsed;
        Parsed().Keep(std::move(text), doc);  // nothing below reads the text
    }
    Builder b(path, registry, scenesFolder, clips, errors);
    return b.Build(*doc, index);
}

std::vector<std::string> ValidateSceneList(const std::string& listFile, const Registry& registry) {
    std::vector<std::string> errors, files;
    if (!ReadSceneList(listFile, &files, &errors)) return errors;
    auto slash = listFile.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : listFile.substr(0, slash);
    ClipCache clips;
    for (size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> e;
        // Scenes are built apart from any runtime: no component code runs here.
        auto scene = LoadSceneFile(folder + "/" + files[i], int(i), registry, folder, clips, &e);
        errors.insert(errors.end(), e.begin(), e.end());
    }
    return errors;
}

}  // namespace hh
