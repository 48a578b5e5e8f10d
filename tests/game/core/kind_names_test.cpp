// The names scene files and `house components` see: fields in their declared order (private
// state marked with *), then handlers. Scene data of the whole house binds these by name.
#include <sstream>

#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

// Both lists are single strings with one space between names, in the form FieldsOf and HandlersOf
// build, so that one comparison covers names, order and the private mark.
struct KindCase {
    const char* kind;
    const char* fields;    // declared order; "*" marks private state
    const char* handlers;  // registration order
};

// Rows follow each kind's own order, which differs between kinds: vision* comes first in TakeKey
// but third in Door. Handler names differ too, such as OnButtonPressUp for Screwdriver and
// OnButtonPressBedroom for TakeKey. A change to one of these names in a kind has to be made in the
// scene data that binds it as well.
const KindCase kCoreKinds[] = {
    {"AtticStick", "vision* Stick Canvas Controller Image Pick", "OnButtonPress"},
    {"BoltCutter", "vision* Canvas Bolt Image Audio", "OnButtonPress"},
    {"Screwdriver", "Screwdrivers vision* Canvas Audio Image", "OnButtonPressUp"},
    {"Ducttape", "Duct vision* Canvas Audio Image", "OnButtonPressUp"},
    {"TakeBody", "vision* Paint Canvas Audio Image", "OnButtonPress"},
    {"TakeFetus", "vision* Paint Canvas Audio Image Door DoorSound ControllerDoor Texts", "OnButtonPress"},
    {"TakeKey", "vision* Canvas Key Image Audio", "OnButtonPressBedroom"},
    {"TakePaint", "vision* Paint Canvas Audio Image Texts", "OnButtonPress"},
    {"TakePump", "vision* Pump Canvas Audio Image", "OnButtonPress OnButtonPressHammer"},
    {"TakeShovel", "vision* Stick Canvas Image Pick", "OnButtonPress"},
    {"WheelPick", "Wheel Canvas vision* Gear Audio", "OnButtonPress OnButtonPressRoom"},
    {"Door", "Usa Button vision* Audio", "OnButtonPress"},
    {"Book", "Usa Button vision* Audio", "OnButtonPress"},
    {"Microwave", "Usa Button vision* Audio", "OnButtonPress"},
    {"DoorLock", "Usa Button vision* Controller Audio", "OnButtonPress"},
    {"LockBasement", "Usa Button vision* Controller Audio Image Locked", "OnButtonPress"},
    {"LockBedroom", "Usa Button vision* Controller Audio Image Locked", "OnButtonPress"},
    {"StrangeDoorLocked", "Usa Button vision* Controller Audio Image Locked", "OnButtonPress"},
    {"LockOffice", "Usa Button vision* Controller Audio Image Locked Texts", "OnButtonPress"},
    {"TakeAxe", "vision* Axe Canvas Image Pick Transition", "OnButtonPress"},
};

// tellp() is 0 while the stream is empty, so the space goes before every name but the first. A
// state field gets its star straight after the name, as in "vision* Canvas Key Image Audio" for
// TakeKey.
std::string FieldsOf(const hh::KindInfo& k) {
    std::ostringstream s;
    for (const hh::FieldInfo& f : k.fields) s << (s.tellp() ? " " : "") << f.name << (f.isState ? "*" : "");
    return s.str();
}
// Joins the names the same way but without a star, since handlers have no private mark. A kind
// without handlers would give an empty string.
std::string HandlersOf(const hh::KindInfo& k) {
    std::ostringstream s;
    for (const hh::HandlerInfo& h : k.handlers) s << (s.tellp() ? " " : "") << h.name;
    return s.str();
}

TEST(KindNames, CoreKindsShowTheirFieldsAndHandlersInDeclaredOrder) {
    // Fills the global registry before the lookups below, so the test does not depend on another
    // one having registered the kinds first.
    RegisterAllKinds(hh::Registry::Global());
    for (const KindCase& c : kCoreKinds) {
        SCOPED_TRACE(c.kind);
        const hh::KindInfo* k = hh::Registry::Global().Find(c.kind);
        // Ends the test at an unknown kind, because the checks below dereference the pointer.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->family, "game/core");
        EXPECT_EQ(FieldsOf(*k), c.fields);
        EXPECT_EQ(HandlersOf(*k), c.handlers);
        // Every reference must be assigned in the scene data: none is optional.
        for (const hh::FieldInfo& f : k->fields) EXPECT_FALSE(f.optional) << f.name;
    }
    // Routines are not part of the table, so the two kinds checked for one are looked up
    // separately. Comparing the whole vector also rules out a second routine beside Counter.
    const hh::KindInfo* office = hh::Registry::Global().Find("LockOffice");
    const hh::KindInfo* axe = hh::Registry::Global().Find("TakeAxe");
    ASSERT_TRUE(office && axe);
    EXPECT_EQ(office->routines, std::vector<std::string>{"Counter"});
    EXPECT_EQ(axe->routines, std::vector<std::string>{"Counter"});
}

}  // namespace
}  // namespace house
