// Drawer cabinets: which prompt a look selects, what a drawer press does, and the keys.
#include <set>

#include "platform/core/camera.h"
#include "platform/render/debug_draw.h"
#include "tests/game/core/play_fixture.h"

namespace house {
namespace {

using testing::Play;

// Each test builds a fresh Play on the furniture scenes, stands the player before a cabinet, faces
// a drawer or key and then checks which HUD prompts are shown. Pressing a prompt works the drawer
// or takes the key, and the effect is read back from animation clips, sounds, the cabinet's fields
// and the static flags in Mecanics. Two tables carry the names: one row per drawer number, shared
// by the cabinets, and one row per cabinet. Prompts depend on what was looked at before, so the
// order of the Face calls is part of each case.
constexpr const char* kFurniture = "tests/scenes/furniture";
constexpr int kCabinets = 0;

// Drawer k has the same names in every kind.
struct DrawerRow {
    // Counts from 1, so drawer k is found at kDrawers[k - 1].
    int k;
    const char* tag;
    const char* prompt;  // field and prompt name suffix
    const char* openFlag;
    // Compared letter for letter with the handler bound to the prompt's button, so the odd
    // spelling for drawer 4 has to stay as the scene has it.
    const char* handler;
};
const DrawerRow kDrawers[] = {
    {1, "Drawer", "Canvas", "isOpen", "OnButtonPress"},
    {2, "Drawer2", "Canvas2", "isOpen2", "OnButtonPress2"},
    {3, "Drawer3", "Canvas3", "isOpen3", "OnButtonPress3"},
    {4, "Drawer4", "Canvas4", "isOpen4", "OnButtonPres4s"},
    {5, "Drawer5", "Canvas5", "isOpen5", "OnButtonPress5"},
    {6, "Drawer6", "Canvas6", "isOpen6", "OnButtonPress6"},
    {7, "Drawer7", "Canvas7", "isOpen7", "OnButtonPress7"},
    {8, "Drawer8", "Canvas8", "isOpen8", "OnButtonPress8"},
    {9, "Drawer9", "Canvas9", "isOpen9", "OnButtonPress9"},
    {10, "Drawer10", "Canvas10", "isOpen10", "OnButtonPress10"},
};

struct CabinetRow {
    const char* room;
    // Where the player stands to have this cabinet within reach; the cabinets share one scene,
    // spread out along x.
    float x;
    const char* kind;
    int drawers;
    // The names do not tell the direction: in Two and Eight the clip called AClose is the one that
    // opens the drawer.
    const char* openClip;
    const char* closeClip;
    // When false, ExpectPrompts never looks up a key prompt for the cabinet.
    bool hasKey;
};
// Five() and the spare key test pick rows by position, so add new rows at the end.
const CabinetRow kCabinetRows[] = {
    {"Two", 0, "DrawerAnim2", 2, "Icosphere|AClose", "Icosphere|BOpen", false},
    {"Four", 10, "DrawerAnim4", 4, "Cube.001|Open", "Cube.001|Close", true},
    {"Five", 30, "DrawerAnim5", 5, "Cube.001|Open", "Cube.001|Close", true},
    {"Eight", 40, "DrawerAnim8", 8, "Icosphere|AClose", "Icosphere|BOpen", true},
    {"Ten", 50, "DrawerAnim10", 10, "Cube.001|Open", "Cube.001|Close", false},
};

// Room Five and drawer 2 give HUD/FiveCanvas2.
std::string Prompt(const CabinetRow& c, const DrawerRow& d) { return std::string("HUD/") + c.room + d.prompt; }
std::string KeyPrompt(const CabinetRow& c) { return std::string("HUD/") + c.room + "KeyCanvas"; }

// Every prompt of the cabinet shown exactly when it is in `shown`.
void ExpectPrompts(Play& p, const CabinetRow& c, const std::set<std::string>& shown) {
    // Checks both ways: a listed prompt must be visible and an unlisted one hidden. A name in
    // `shown` that is no prompt of this cabinet is never looked at, so a typing error there shows
    // up only as the real prompt failing.
    for (int k = 1; k <= c.drawers; ++k) {
        std::string prompt = Prompt(c, kDrawers[k - 1]);
        EXPECT_EQ(p.Shown(prompt), shown.count(prompt) == 1) << prompt;
    }
    if (c.hasKey) {
        EXPECT_EQ(p.Shown(KeyPrompt(c)), shown.count(KeyPrompt(c)) == 1) << KeyPrompt(c);
    }
}

TEST(Drawers, EachDrawerShowsItsOwnPromptAndTogglesWithItsClips) {
    for (const CabinetRow& c : kCabinetRows) {
        // One Play serves all drawers of a cabinet, so each drawer is tried after the ones before
        // it were opened and closed again.
        Play p(kFurniture);
        p.Load(kCabinets);
        p.StandAt(c.x);
        std::string room = c.room;
        std::string cabinet = room + "/Cabinet#" + c.kind + ".";
        for (int k = 1; k <= c.drawers; ++k) {
            const DrawerRow& d = kDrawers[k - 1];
            SCOPED_TRACE(std::string(c.kind) + " drawer " + std::to_string(k));
            std::string drawer = room + "/D" + std::to_string(k);
            std::string prompt = Prompt(c, d);
            ASSERT_EQ(p.d.Find(drawer)->tag, d.tag);
            auto* button = p.d.Find(prompt)->GetComponent<hh::Button>();
            ASSERT_EQ(button->onClick.size(), 1u);
            EXPECT_EQ(button->onClick[0].handler->name, d.handler);

            p.Face(drawer);
            ExpectPrompts(p, c, {prompt});

            // Marking just before the press keeps earlier sounds out of what OnlySound finds.
            p.MarkSounds();
            p.Press(prompt);
            EXPECT_EQ(p.LastClip(drawer), c.openClip);
            EXPECT_EQ(p.Field(cabinet + d.openFlag), "true");
            EXPECT_FALSE(p.Shown(prompt));
            hh::PlayRecord open = p.OnlySound(room + "/Cabinet");
            EXPECT_EQ(open.clip, "sounds/open.wav");
            // Opening and closing sound differently: the first plays as the source's own clip, the
            // second as a one-shot at full volume.
            EXPECT_FALSE(open.oneShot);

            p.d.Frame();  // still looking: the prompt is back, now to close
            ASSERT_TRUE(p.Shown(prompt));
            p.MarkSounds();
            p.Press(prompt);  // while the opening clip still runs
            EXPECT_EQ(p.LastClip(drawer), c.closeClip);
            // One opening and one closing clip: the second press takes effect at once and does not
            // wait for the first clip to end.
            EXPECT_EQ(p.ClipCount(drawer), 2);
            EXPECT_EQ(p.Field(cabinet + d.openFlag), "false");
            EXPECT_FALSE(p.Shown(prompt));
            hh::PlayRecord close = p.OnlySound(room + "/Cabinet");
            EXPECT_EQ(close.clip, "sounds/close.wav");
            EXPECT_TRUE(close.oneShot);
            EXPECT_FLOAT_EQ(close.volume, 1.0f);
        }
    }
}

const CabinetRow& Five() { return kCabinetRows[2]; }

TEST(Drawers, LookingFromOneDrawerToTheNextSwapsPromptsInOneStep) {
    Play p(kFurniture);
    p.Load(kCabinets);
    p.StandAt(30);
    p.Face("Five/D2");
    ExpectPrompts(p, Five(), {"HUD/FiveCanvas2"});
    // Uses LookAt and a single Frame instead of Face, so that the swap is held to exactly one
    // frame.
    ASSERT_EQ(p.d.LookAt("Five/D3"), "");
    p.d.Frame();
    ExpectPrompts(p, Five(), {"HUD/FiveCanvas3"});
}

TEST(Drawers, TheKeyPromptShowsBesideADrawerPromptButNotTheOtherWayRound) {
    Play p(kFurniture);
    p.Load(kCabinets);
    p.StandAt(30);
    p.Face("Five/D1");
    p.Face("Five/Key");
    // Looking at the key adds its prompt and leaves the drawer's on, while looking at a drawer
    // clears the key's.
    ExpectPrompts(p, Five(), {"HUD/FiveCanvas", "HUD/FiveKeyCanvas"});
    p.Face("Five/D2");
    ExpectPrompts(p, Five(), {"HUD/FiveCanvas2"});
}

TEST(Drawers, AnUnknownTagANothingOrAnyoneLeavingHidesEveryPrompt) {
    Play p(kFurniture);
    p.Load(kCabinets);
    p.StandAt(30);
    // Drawer first, then key, is the order that leaves two prompts on. Each part below sets this
    // up again, so that hiding every prompt is tested on more than one.
    p.Face("Five/D1");
    p.Face("Five/Key");
    p.Face("Five/Crate");
    ExpectPrompts(p, Five(), {});

    p.Face("Five/D1");
    p.Face("Five/Key");
    p.LookAtSky();
    ExpectPrompts(p, Five(), {});

    p.Face("Five/D1");
    p.Face("Five/Key");
    p.MoveCat({31, 0.3f, -0.5f});
    // The cat needs a frame inside before it goes, or there would be no leaving to notice. The
    // player stays at the cabinet throughout.
    p.d.Frame();
    p.MoveCat({31, 0.3f, -20});
    p.d.Frame();
    ExpectPrompts(p, Five(), {});
    p.d.Frame();  // still looking at the key: only its prompt comes back
    ExpectPrompts(p, Five(), {"HUD/FiveKeyCanvas"});
}

// The look-at rays left for the debug overlay in the frame just run.
std::vector<hh::render::DebugLine> RaysOfThisFrame(Play& p) {
    // Keeps only lines drawn under the current frame number.
    return hh::Debug::LinesFor(p.d.runtime().frameCount());
}

TEST(Drawers, FiveAndTenDrawerCabinetsLeaveTheirRayInTheDebugOverlayOnAHit) {
    const std::set<std::string> showing = {"DrawerAnim5", "DrawerAnim10"};
    for (const CabinetRow& c : kCabinetRows) {
        SCOPED_TRACE(c.kind);
        Play p(kFurniture);
        p.Load(kCabinets);
        p.StandAt(c.x);
        p.Face(std::string(c.room) + "/D1");
        // Clears what facing the drawer drew, so the count below covers one frame only.
        hh::Debug::ClearLines();
        p.d.Frame();
        std::vector<hh::render::DebugLine> rays = RaysOfThisFrame(p);
        if (!showing.count(c.kind)) {
            EXPECT_TRUE(rays.empty());
            continue;
        }
        ASSERT_EQ(rays.size(), 1u);
        hh::Camera* cam = hh::Camera::main();
        ASSERT_NE(cam, nullptr);
        // The ray runs 2 units from the camera along its view.
        hh::Vec3 to = cam->position() + cam->forward() * 2.0f;
        EXPECT_NEAR(rays[0].from.x, cam->position().x, 1e-4f);
        EXPECT_NEAR(rays[0].from.y, cam->position().y, 1e-4f);
        EXPECT_NEAR(rays[0].from.z, cam->position().z, 1e-4f);
        EXPECT_NEAR(rays[0].to.x, to.x, 1e-4f);
        EXPECT_NEAR(rays[0].to.y, to.y, 1e-4f);
        EXPECT_NEAR(rays[0].to.z, to.z, 1e-4f);
        EXPECT_EQ(rays[0].color.r, 0.0f);
        EXPECT_EQ(rays[0].color.g, 1.0f);
        EXPECT_EQ(rays[0].color.b, 0.0f);

        // Only a hit leaves a ray; the prompts are the same as without it.
        p.LookAtSky();
        hh::Debug::ClearLines();
        p.d.Frame();
        EXPECT_TRUE(RaysOfThisFrame(p).empty());
        ExpectPrompts(p, c, {});
    }
}

struct KeyCase {
    const char* what;
    int sceneIndex;
    float x;
    const char* room;
    const char* promptPrefix;  // prompts and icon are HUD/<prefix>KeyCanvas, HUD/<prefix>KeyIcon
    const char* flag;          // nullptr: the key opens nothing here
};

// The same five-drawer cabinet raises KeyBedroom in scene index 1, KeyBasement in 3 and nothing in
// 0 and 2, so the scene decides as well as the kind.
TEST(Drawers, TakingTheKeyRaisesTheFlagOfItsKindAndScene) {
    const KeyCase cases[] = {
        {"five drawers in scene index 1", 1, 0, "Cupboard", "", "KeyBedroom"},
        {"five drawers in scene index 2", 2, 0, "Cupboard", "", nullptr},
        {"five drawers in scene index 3", 3, 0, "Cupboard", "", "KeyBasement"},
        {"five drawers in scene index 0", 0, 30, "Five", "Five", nullptr},
        {"four drawers, basement key", 0, 10, "Four", "Four", "KeyBasement"},
        {"four drawers, strange key", 0, 20, "FourStrange", "FourStrange", "StrangeKey"},
        {"eight drawers", 0, 40, "Eight", "Eight", "KeyOffice"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string room = c.room, prefix = c.promptPrefix;
        Play p(kFurniture);
        p.Load(c.sceneIndex);
        p.StandAt(c.x);
        p.Face(room + "/Key");
        p.MarkSounds();
        p.Press("HUD/" + prefix + "KeyCanvas");
        // The sound is counted on the Pick object, since the key itself is gone after the press.
        EXPECT_EQ(p.Sounds(room + "/Pick"), 1);
        EXPECT_FALSE(p.Alive(room + "/Key"));
        EXPECT_FALSE(p.Shown("HUD/" + prefix + "KeyCanvas"));
        EXPECT_TRUE(p.Shown("HUD/" + prefix + "KeyIcon"));
        // Goes through all listed flags, so a wrong extra flag fails too. With a null flag the &&
        // stops before the string comparison and every flag is expected to be down.
        for (const char* name : Play::kFlagNames)
            EXPECT_EQ(*Mecanics::FindFlag(name), c.flag && std::string(name) == c.flag) << name;
    }
}

// A loose key lies beside the eight-drawer cabinet. Before the cabinet's own key is taken, the
// cabinet offers it there too (prompts go by tag); once taken, it must not offer it again.
TEST(Drawers, ATakenKeyIsNotOfferedAgainByAnotherKeyWithinReach) {
    Play p(kFurniture);
    p.Load(kCabinets);
    p.StandAt(40);
    const CabinetRow& eight = kCabinetRows[3];
    p.Face("Eight/Spare");
    ExpectPrompts(p, eight, {"HUD/EightKeyCanvas"});
    p.Face("Eight/Key");
    p.Press("HUD/EightKeyCanvas");
    ASSERT_TRUE(Mecanics::KeyOffice);
    // With the flag down again, a cabinet that judged by the flag alone would offer the key once
    // more.
    Mecanics::KeyOffice = false;  // as the office lock leaves it

    // Brings up a drawer prompt first: looking at the spare key must now clear that one as well as
    // show none of its own.
    p.Face("Eight/D1");
    p.Face("Eight/Spare");
    p.d.Frame();
    ExpectPrompts(p, eight, {});
    EXPECT_FALSE(Mecanics::KeyOffice);
}

}  // namespace
}  // namespace house
