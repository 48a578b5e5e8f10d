// The names the cabinets and lever banks show to scene files and `house components`: fields in
// declared order (private state marked with *), then handlers.
#include <sstream>

#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

// "Canvas Canvas2 ... CanvasN", with `mark` after each name.
std::string Series(const std::string& name, int n, const char* mark = "") {
    std::string s;
    // Series("isOpen", 2, "*") gives "isOpen* isOpen2*": the first name carries no number, and
    // there is no space at either end, so callers add their own separators.
    for (int k = 1; k <= n; ++k) s += (s.empty() ? "" : " ") + name + (k == 1 ? "" : std::to_string(k)) + mark;
    return s;
}
std::string DrawerHandlers(int n) {
    std::string s;
    for (int k = 1; k <= n; ++k) {
        // The fourth handler is registered under this odd spelling, so the expected text has to
        // repeat it exactly. DrawerHandlers(2) stops before it, while the kinds with four or more
        // drawers include it.
        std::string name = k == 4 ? "OnButtonPres4s" : "OnButtonPress" + (k == 1 ? "" : std::to_string(k));
        s += (s.empty() ? "" : " ") + name;
    }
    return s;
}

std::string FieldsOf(const hh::KindInfo& k) {
    std::ostringstream s;
    // tellp() is 0 while nothing has been written, which keeps the separator off the first name.
    for (const hh::FieldInfo& f : k.fields) s << (s.tellp() ? " " : "") << f.name << (f.isState ? "*" : "");
    return s.str();
}
std::string HandlersOf(const hh::KindInfo& k) {
    std::ostringstream s;
    for (const hh::HandlerInfo& h : k.handlers) s << (s.tellp() ? " " : "") << h.name;
    return s.str();
}

struct KindCase {
    std::string kind, fields, handlers;
};

TEST(FurnitureKindNames, CabinetsAndLeverBanksShowTheirFieldsAndHandlersInDeclaredOrder) {
    // The lookups below go through this same global registry, so the kinds have to be registered
    // first.
    RegisterAllKinds(hh::Registry::Global());
    const std::string sound = "Controller Close";
    // Whole strings are compared, so a renamed, moved or newly added field fails, as does a
    // changed state mark. The order differs between kinds: DrawerAnim8 has vision after Key and
    // KeyCanvas, DrawerAnim4 and DrawerAnim5 before them.
    const KindCase cases[] = {
        {"DrawerAnim2",
         Series("Canvas", 2) + " vision* " + Series("Drawer", 2) + " " + sound + " " + Series("isOpen", 2, "*"),
         DrawerHandlers(2)},
        {"DrawerAnim4",
         Series("Canvas", 4) + " vision* Key KeyCanvas " + Series("Drawer", 4) + " " + sound + " Image Pick " +
             Series("isOpen", 4, "*"),
         DrawerHandlers(4) + " OnButtonPressKey OnButtonPressKeyStrange"},
        {"DrawerAnim5",
         Series("Canvas", 5) + " vision* Key KeyCanvas " + Series("Drawer", 5) + " " + sound + " Image Pick " +
             Series("isOpen", 5, "*"),
         DrawerHandlers(5) + " OnButtonPressKey"},
        {"DrawerAnim8",
         Series("Canvas", 8) + " Key KeyCanvas vision* " + Series("Drawer", 8) + " " + sound + " Image Pick " +
             Series("isOpen", 8, "*"),
         DrawerHandlers(8) + " OnButtonPressKey"},
        {"DrawerAnim10",
         Series("Canvas", 10) + " vision* " + Series("Drawer", 10) + " " + sound + " " + Series("isOpen", 10, "*"),
         DrawerHandlers(10)},
        {"Levers",
         "vision* " + Series("Canvas", 5) + " Texts " + Series("isPressed", 5, "*") + " " + Series("Lever", 5) +
             " Door Wardrobe AudioWardrobe Audio isActive*",
         Series("OnButtonPress", 5)},
        {"Levers9",
         "vision* Audio Shut DoorSound " + Series("Canvas", 9) + " Texts " + Series("isPressed", 9, "*") + " " +
             Series("Lever", 9) + " Door ControllerTeleport isActive*",
         Series("OnButtonPress", 9)},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const hh::KindInfo* k = hh::Registry::Global().Find(c.kind);
        // This has to be fatal because the next lines dereference k. The checks after it are not,
        // so one run can report both a wrong field list and a wrong handler list.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->family, "game/puzzles");
        EXPECT_EQ(FieldsOf(*k), c.fields);
        EXPECT_EQ(HandlersOf(*k), c.handlers);
    }
    // The nine-lever bank's door is a clip player; the five-lever bank's is an object it switches.
    const hh::FieldInfo* door9 = hh::Registry::Global().Find("Levers9")->FindField("Door");
    // Both lever kinds were asserted to exist in the loop above, so the results of Find can be
    // dereferenced here.
    const hh::FieldInfo* door5 = hh::Registry::Global().Find("Levers")->FindField("Door");
    EXPECT_EQ(door9->type, hh::FieldType::ComponentRef);
    EXPECT_EQ(door9->componentKind, "Animation");
    EXPECT_EQ(door5->type, hh::FieldType::Object);
}

}  // namespace
}  // namespace house
