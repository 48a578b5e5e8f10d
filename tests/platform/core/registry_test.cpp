// The kind registry: fields in declared order, private state readable by name and never set.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/scene_file.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::Probe;
using testing::Scalars;

// Looks up kinds in the global registry and checks what each one tells about its component. Find
// gives a KindInfo, FindField and FindHandler give its entries, and a field's getter is then
// called on a live component to read its value as text. The fixture's constructor registers the
// test kinds before each test body, so the lookups by name find them.
class RegistryTest : public ::testing::Test {
public:
    RegistryTest() { testing::RegisterTestKinds(); }
};

// Keeps the order of k.fields, so comparing the result with a list checks the order and the number
// of fields as well as the names.
std::vector<std::string> FieldNames(const KindInfo& k) {
    std::vector<std::string> out;
    for (auto& f : k.fields) out.push_back(f.name);
    return out;
}

TEST_F(RegistryTest, FieldsAreListedInDeclaredOrderWithTheirTypes) {
    const KindInfo* k = Registry::Global().Find("Scalars");
    ASSERT_NE(k, nullptr);
    // "hits" is private state, yet it stands in the same list as the settable fields, last as
    // declared.
    EXPECT_EQ(FieldNames(*k),
              (std::vector<std::string>{"flag", "count", "speed", "message", "offset", "mood", "hits"}));
    std::vector<FieldType> types;
    for (auto& f : k->fields) types.push_back(f.type);
    EXPECT_EQ(types, (std::vector<FieldType>{FieldType::Bool, FieldType::Int, FieldType::Float, FieldType::String,
                                             FieldType::Vec3, FieldType::Enum, FieldType::Int}));
    EXPECT_EQ(k->FindField("mood")->enumNames, (std::vector<std::string>{"Calm", "Uneasy", "Terrified"}));
    // An unknown name gives null, so a caller must test the result before using it.
    EXPECT_EQ(k->FindField("nope"), nullptr);

    const KindInfo* button = Registry::Global().Find("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(FieldNames(*button), (std::vector<std::string>{"label", "interactable", "color", "size", "onClick", "action"}));
}

TEST_F(RegistryTest, PrivateStateIsReadableByNameAndCannotBeSet) {
    Scene scene("t", "", 1);
    auto* s = scene.CreateObject("A")->AddComponent<Scalars>();
    const FieldInfo* hits = s->kind()->FindField("hits");
    ASSERT_NE(hits, nullptr);
    EXPECT_TRUE(hits->isState);
    EXPECT_FALSE(bool(hits->set)) << "private state has no setter";
    EXPECT_EQ(hits->get(*s), "0");
    s->Hit();
    s->Hit();
    EXPECT_EQ(hits->get(*s), "2") << "the getter reads the live value";

    const FieldInfo* flag = s->kind()->FindField("flag");
    EXPECT_FALSE(flag->isState);
    EXPECT_TRUE(bool(flag->set));
}

TEST_F(RegistryTest, PlatformKindsExposeTheirStateForTests) {
    Scene scene("t", "", 1);
    auto* animator = scene.CreateObject("A")->AddComponent<Animator>();
    // The animator has no triggers set up here; the name is recorded in lastTrigger all the same.
    animator->SetTrigger("Text");
    const FieldInfo* last = animator->kind()->FindField("lastTrigger");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isState);
    EXPECT_EQ(last->get(*animator), "Text");
}

TEST_F(RegistryTest, KindsAreFoundByNameAndTypeAndCreatedByName) {
    Registry& r = Registry::Global();
    const KindInfo* k = r.Find("Probe");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->family, "tests");
    // Lookup by C++ type gives the very same KindInfo as lookup by name, so the pointers can be
    // compared.
    EXPECT_EQ(r.Find(std::type_index(typeid(Probe))), k);
    EXPECT_EQ(r.Find("probe"), nullptr) << "kind names are case-sensitive";
    auto made = r.Create("Probe");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Probe*>(made.get()), nullptr);
    EXPECT_STREQ(made->kindName(), "Probe");
    EXPECT_EQ(r.Create("Nope"), nullptr);

    const HandlerInfo* poke = k->FindHandler("Poke");
    const HandlerInfo* nudge = k->FindHandler("Nudge");
    ASSERT_NE(poke, nullptr);
    ASSERT_NE(nudge, nullptr);
    EXPECT_FALSE(poke->takesFloat);
    EXPECT_TRUE(nudge->takesFloat);
    EXPECT_EQ(k->FindHandler("Vanish"), nullptr);

    // Listing is sorted by family, then name.
    auto all = r.All();
    for (size_t i = 1; i < all.size(); ++i) {
        // The comparison is strict, so two kinds with the same family and name would fail here
        // too.
        bool ordered = all[i - 1]->family < all[i]->family ||
                       (all[i - 1]->family == all[i]->family && all[i - 1]->name < all[i]->name);
        EXPECT_TRUE(ordered) << all[i - 1]->name << " before " << all[i]->name;
    }
}

// AddComponent builds the Probe from its C++ type, without Registry::Create, and kind() must still
// lead to the registered entry.
TEST_F(RegistryTest, ComponentsAddedInCodeKnowTheirKind) {
    Scene scene("t", "", 1);
    auto* p = scene.CreateObject("A")->AddComponent<Probe>();
    ASSERT_NE(p->kind(), nullptr);
    EXPECT_EQ(p->kind()->name, "Probe");
    EXPECT_EQ(p->kind()->FindField("pokes")->get(*p), "0");
}

}  // namespace
}  // namespace hh
