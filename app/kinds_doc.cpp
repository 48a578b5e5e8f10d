#include "app/kinds_doc.h"

#include "platform/core/registry.h"

namespace house {

namespace {

std::string TypeOf(const hh::FieldInfo& f) {
    std::string type = f.type == hh::FieldType::ComponentRef ? f.componentKind
                       : f.type == hh::FieldType::Custom      ? f.customType
                                                              : hh::FieldTypeName(f.type);
    if (f.type == hh::FieldType::Enum && !f.enumNames.empty()) {
        type += ": ";
        for (size_t i = 0; i < f.enumNames.size(); ++i) type += (i ? ", " : "") + f.enumNames[i];
    }
    if (f.optional && !f.isState) type += " (may stay unset)";
    return type;
}

// Pipes would end a table cell.
std::string Cell(std::string s) {
    for (size_t i = 0; (i = s.find('|', i)) != std::string::npos; i += 2) s.replace(i, 1, "\\|");
    return s;
}

}  // namespace

std::string KindsMarkdown(const hh::Registry& r) {
    std::string md =
        "# Component kinds\n\n"
        "Written by `house components --markdown` from the registry; do not edit it by hand. To change a\n"
        "sentence, change the kind's registration (`r.Add<Kind>(family, sentence)`), then run\n"
        "`house components --markdown > docs/kinds.md` (a test compares the two).\n\n"
        "Every kind a scene file can place, by family. *Fields* are set in scene files (see\n"
        "docs/scenes.md); *state* is private, readable by scripts (`expect field PATH#Kind.name`) and never\n"
        "set by a scene; *handlers* are what buttons and sliders bind (`\"onClick\": [PATH, Kind, handler]`);\n"
        "*routines* are its timed routines.\n";
    std::string family;
    for (const hh::KindInfo* k : r.All()) {
        if (k->family != family) {
            family = k->family;
            md += "\n## " + family + "\n";
        }
        md += "\n### " + k->name + "\n\n" + k->about + "\n";
        if (!k->fields.empty()) {
            md += "\n| | Name | Type |\n|---|---|---|\n";
            for (const hh::FieldInfo& f : k->fields)
                md += std::string("| ") + (f.isState ? "state" : "field") + " | `" + f.name + "` | " + Cell(TypeOf(f)) + " |\n";
        }
        if (!k->bases.empty()) {
            md += "\nAlso satisfies:";
            for (size_t i = 0; i < k->bases.size(); ++i) md += (i ? ", `" : " `") + k->bases[i] + "`";
            md += ".\n";
        }
        if (!k->handlers.empty()) {
            md += "\nHandlers:";
            for (size_t i = 0; i < k->handlers.size(); ++i)
                md += std::string(i ? ", `" : " `") + k->handlers[i].name + (k->handlers[i].takesFloat ? "(float)`" : "()`");
            md += ".\n";
        }
        if (!k->routines.empty()) {
            md += "\nRoutines:";
            for (size_t i = 0; i < k->routines.size(); ++i) md += (i ? ", `" : " `") + k->routines[i] + "`";
            md += ".\n";
        }
    }
    return md;
}

}  // namespace house
