// What the HUD draws: which widgets, in which order and how they look, the canvas-to-window
// mapping that drawing and pointer presses share, and the triangles handed to the painter.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/controls/touch.h"
#include "platform/core/scene_file.h"
#include "platform/ui/font.h"
#include "platform/ui/hud_draw.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::RuntimeTest;

// One canvas of 1920 x 1080 units with y counted upwards. Each object stands for one drawing case:
// shown, inactive, blocked, captioned, empty, nested under an inactive parent, or outside the
// canvas. Field spans x from 660 to 1920 and so lies under Prompt, which the press tests depend
// on. Changing a position or size here changes the numbers expected below.
constexpr const char* kHudScene = R"({ "objects": [
    { "name": "Game", "components": [ { "type": "Probe" } ] },
    { "name": "Sign", "position": [960, 540, 0], "components": [ { "type": "Text", "text": "not on a canvas" } ] },
    { "name": "HUD", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Field", "position": [1290, 540, 0], "components": [ { "type": "TouchField", "size": [1260, 1080] } ] },
        { "name": "Prompt", "active": false, "position": [960, 430, 0],
          "components": [ { "type": "Button", "label": "Open", "size": [280, 90], "onClick": ["Game", "Probe", "Poke"] } ] },
        { "name": "Blocked", "position": [300, 900, 0],
          "components": [ { "type": "Button", "label": "Run", "interactable": false, "size": [200, 100] } ] },
        { "name": "Music", "position": [960, 700, 0],
          "components": [ { "type": "Slider", "min": 0, "max": 1, "value": 0.25, "size": [400, 40] } ] },
        { "name": "Icons", "children": [
          { "name": "Key", "position": [90, 990, 0],
            "components": [ { "type": "Image", "color": [0.8, 0.6, 0.25], "label": "Bedroom key", "size": [115, 115] } ] } ] },
        { "name": "Hint", "position": [960, 800, 0], "components": [ { "type": "Text", "text": "It is locked.", "size": [1500, 80] } ] },
        { "name": "Empty", "position": [960, 100, 0], "components": [ { "type": "Text", "text": "" } ] },
        { "name": "Stick", "position": [408, 330, 0],
          "components": [ { "type": "Joystick", "movementRange": 100, "size": [220, 220] } ] },
        { "name": "Hidden", "active": false, "children": [
          { "name": "Inner", "position": [5, 5, 0], "components": [ { "type": "Image", "size": [10, 10] } ] } ] } ] } ] })";

// Turns the scene above into draw lists that the tests can search by object path and shape. A list
// is a snapshot, so a test changes the scene first and then collects again to see the effect.
class HudDrawTest : public RuntimeTest {
public:
    HudDrawTest() {
        // Must come before the build: the scene text uses touch controls, and the builder looks
        // types up in this same registry.
        RegisterTouchKinds(Registry::Global());
        std::vector<std::string> errors;
        auto built = BuildSceneFromText(kHudScene, "hud.json", 1, Registry::Global(), ".", rt.clips(), &errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        rt.AdoptScene(std::move(built));
        rt.Step(0.01f);  // Start: the joystick records its resting position
    }

    HudList Collect() {
        HudList list;
        CollectHud(scene(), &list);
        return list;
    }
    // The result points into l and keeps its order, so the list must outlive every pointer taken
    // from it. Passing a temporary works only when the result is used up within the same
    // statement.
    static std::vector<const HudItem*> From(const HudList& l, const std::string& source) {
        std::vector<const HudItem*> out;
        for (auto& i : l.items)
            if (i.source == source) out.push_back(&i);
        return out;
    }
    // Gives null when the source drew no such shape, so tests that go on to read the item assert
    // it first. The pointer has the same lifetime limit as those from From().
    static const HudItem* First(const HudList& l, const std::string& source, HudShape shape) {
        for (auto* i : From(l, source))
            if (i->shape == shape) return i;
        return nullptr;
    }
};

TEST_F(HudDrawTest, DrawsActiveObjectsUnderACanvasInSceneOrder) {
    HudList l = Collect();
    EXPECT_TRUE(l.hasCanvas);
    EXPECT_EQ(l.referenceWidth, 1920);
    EXPECT_EQ(l.referenceHeight, 1080);
    std::vector<std::string> order;
    // A widget adds several shapes in a row, such as face, rim and label, so neighbours with the
    // same source are folded into one name. A widget whose shapes were split up by another would
    // still show up twice.
    for (auto& i : l.items)
        if (order.empty() || order.back() != i.source) order.push_back(i.source);
    const std::vector<std::string> expected = {"HUD/Blocked", "HUD/Music", "HUD/Icons/Key", "HUD/Hint", "HUD/Stick"};
    EXPECT_EQ(order, expected)
        << "no inactive prompt, no text outside the canvas, no empty label, no mark on the look field";
}

TEST_F(HudDrawTest, APromptAppearsWhenShownWithItsLabel) {
    EXPECT_TRUE(From(Collect(), "HUD/Prompt").empty());
    scene().Find("HUD/Prompt")->SetActive(true);
    HudList l = Collect();
    const HudItem* face = First(l, "HUD/Prompt", HudShape::Fill);
    const HudItem* label = First(l, "HUD/Prompt", HudShape::Text);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(face->centre, (Vec2{960, 430}));
    EXPECT_EQ(face->size, (Vec2{280, 90}));
    EXPECT_EQ(label->text, "Open");
    // The label's box may not be wider than the button's 280, or its text could spill over the
    // rim.
    EXPECT_LE(label->size.x, 280);
    EXPECT_NE(First(l, "HUD/Prompt", HudShape::Outline), nullptr) << "a rim shows where it ends";
}

TEST_F(HudDrawTest, AHeldButtonLooksPressedAndABlockedOneGreyed) {
    scene().Find("HUD/Prompt")->SetActive(true);
    // The item is copied out here, because the list returned by Collect() is gone at the end of
    // this statement.
    const HudItem normal = *First(Collect(), "HUD/Prompt", HudShape::Fill);
    // The press is at the centre of Prompt. It is only queued at this point, and the step after it
    // lets the HUD handle it before the next list is collected.
    rt.input().PushPointerEvent({PointerEventType::Down, {-1, {960, 430}}});
    rt.Step(0.01f);
    const HudItem held = *First(Collect(), "HUD/Prompt", HudShape::Fill);
    // The sum of the three channels serves as a rough brightness.
    EXPECT_LT(held.color.r + held.color.g + held.color.b, normal.color.r + normal.color.g + normal.color.b);
    EXPECT_LT(held.centre.y, normal.centre.y) << "pressed in";
    rt.input().PushPointerEvent({PointerEventType::Up, {-1, {960, 430}}});
    rt.Step(0.01f);
    EXPECT_EQ(First(Collect(), "HUD/Prompt", HudShape::Fill)->color.r, normal.color.r) << "back up on release";

    const HudList after = Collect();  // the shapes First() points into must outlive the checks
    const HudItem* blocked = First(after, "HUD/Blocked", HudShape::Fill);
    ASSERT_NE(blocked, nullptr);
    // Three equal channels mean a pure grey, and the lower alpha below makes it fainter than a
    // usable button too.
    EXPECT_EQ(blocked->color.r, blocked->color.g);
    EXPECT_EQ(blocked->color.g, blocked->color.b);
    EXPECT_LT(blocked->color.a, normal.color.a);
}

// A row of choices (the quality buttons) blocks the one in force: it must read as chosen, lit
// and with a dark label on it, not greyed like a button that cannot be used.
TEST_F(HudDrawTest, TheChosenOptionIsLitNotGreyed) {
    // Prompt is shown only to give the look of an ordinary usable button to compare with.
    scene().Find("HUD/Prompt")->SetActive(true);
    const HudList before = Collect();
    const HudItem normal = *First(before, "HUD/Prompt", HudShape::Fill);
    // Copied before selected is set, so the same button can be compared with its own greyed look.
    const HudItem greyed = *First(before, "HUD/Blocked", HudShape::Fill);
    // Only selected changes; interactable stays false from the scene. The lit look therefore has
    // to win over the greyed one, while CanPress() must go on refusing.
    scene().Find("HUD/Blocked")->GetComponent<Button>()->selected = true;
    const HudList l = Collect();
    const HudItem* face = First(l, "HUD/Blocked", HudShape::Fill);
    const HudItem* rim = First(l, "HUD/Blocked", HudShape::Outline);
    const HudItem* label = First(l, "HUD/Blocked", HudShape::Text);
    ASSERT_TRUE(face && rim && label);
    auto sum = [](const Rgba& c) { return c.r + c.g + c.b; };
    EXPECT_GT(face->color.r, face->color.b) << "coloured, not grey";
    EXPECT_GE(face->color.a, normal.color.a) << "as solid as a usable button";
    EXPECT_GT(sum(face->color), sum(normal.color)) << "brighter than a button not chosen";
    EXPECT_GT(sum(face->color), sum(greyed.color));
    EXPECT_GT(sum(rim->color), sum(face->color)) << "a bright frame";
    EXPECT_LT(sum(label->color), sum(face->color)) << "a dark label reads on the lit face";
    EXPECT_EQ(First(l, "HUD/Prompt", HudShape::Fill)->color.r, normal.color.r) << "the others keep their look";
    EXPECT_FALSE(scene().Find("HUD/Blocked")->GetComponent<Button>()->CanPress()) << "still not pressed again";
}

TEST_F(HudDrawTest, SliderHandleSitsAtItsValue) {
    // Collects anew on every call, so each use sees the value set just before it. The -1 returned
    // when nothing is filled matches no expected position.
    auto handleX = [&] {
        const HudItem* best = nullptr;
        // The handle is the last filled shape of the slider.
        const HudList l = Collect();  // From() points into it
        for (auto* i : From(l, "HUD/Music"))
            if (i->shape == HudShape::Fill) best = i;
        return best ? best->centre.x : -1.0f;
    };
    // The slider is centred on 960 and 400 wide, so its track starts at 760. A value of 0.25 puts
    // the handle at 860, and 1 puts it at 1160, the right end.
    const float left = 960 - 200;
    EXPECT_FLOAT_EQ(handleX(), left + 0.25f * 400);
    scene().Find("HUD/Music")->GetComponent<Slider>()->SetValue(1);
    EXPECT_FLOAT_EQ(handleX(), left + 400);
    scene().Find("HUD/Music")->GetComponent<Slider>()->SetValue(0);
    EXPECT_FLOAT_EQ(handleX(), left);
}

// On the panels' near-black backdrop the empty part of a slider must still show where the track
// runs: its frame stands out from the backdrop as a control's edge should (3:1), and the filled
// part still stands out from the empty one.
TEST_F(HudDrawTest, AnEmptyTrackReadsOnADarkPanel) {
    // Undoes the sRGB curve, because luminance has to be summed from linear light. Summing the
    // stored values directly would misjudge the contrast of dark colours, which are the ones
    // tested here.
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto lum = [&](const Rgba& c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); };
    // The larger luminance always goes on top, so the order of the arguments does not matter and
    // the result is at least 1. White on black gives 1.05 / 0.05 = 21, and two equal colours give
    // 1.
    auto contrast = [&](const Rgba& a, const Rgba& b) {
        float la = lum(a), lb = lum(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    // Over black, blending leaves just the colour times its alpha: 0.05 * 0.88 = 0.044 for red.
    const Rgba panel{0.05f * 0.88f, 0.04f * 0.88f, 0.04f * 0.88f, 1};  // the panels' backdrop over black
    const HudList l = Collect();
    std::vector<const HudItem*> fills, rims;
    // Whatever is not a fill lands in rims, so this relies on the slider drawing nothing but fills
    // and its frame.
    for (auto* i : From(l, "HUD/Music")) (i->shape == HudShape::Fill ? fills : rims).push_back(i);
    // The indexes below depend on the drawing order, in which later shapes lie on top. A new fill
    // added before the handle would shift what fills[0] and fills[1] mean.
    ASSERT_GE(fills.size(), 3u);  // the track, the part filled up to the value, the handle
    ASSERT_GE(rims.size(), 1u);
    const HudItem& track = *fills[0];
    const HudItem& filled = *fills[1];
    const HudItem& frame = *rims[0];
    EXPECT_EQ(frame.size, track.size) << "the frame goes round the whole track";
    EXPECT_GE(contrast(frame.color, panel), 3.0f);
    EXPECT_GT(contrast(track.color, panel), 1.5f) << "the empty track itself is not lost in the backdrop";
    EXPECT_GE(contrast(filled.color, track.color), 2.0f) << "the value still shows against the empty track";
}

TEST_F(HudDrawTest, IconsCarryTheirCaptionAndTouchControlsShowWhereTheyAre) {
    HudList l = Collect();
    const HudItem* caption = First(l, "HUD/Icons/Key", HudShape::Text);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Bedroom key");
    EXPECT_TRUE(From(l, "HUD/Field").empty()) << "the look field is half the screen: nothing marks it";
    // The joystick's reach: its size plus the knob's range on every side, round the resting place.
    const HudItem* stick = First(l, "HUD/Stick", HudShape::Ring);
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->centre, (Vec2{408, 330}));
    // 220 for the stick itself plus the range of 100 on each side gives 420.
    EXPECT_EQ(stick->size, (Vec2{420, 420}));
    EXPECT_LT(stick->color.a, 0.5f) << "faint";
    const HudItem* knob = First(l, "HUD/Stick", HudShape::Disc);
    ASSERT_NE(knob, nullptr) << "a round knob where the stick is";
    // Nobody has touched the stick, so the knob still lies at the resting place recorded in the
    // fixture's first step.
    EXPECT_EQ(knob->centre, (Vec2{408, 330}));
}

TEST_F(HudDrawTest, ImagesTurnWithTheirObject) {
    GameObject* key = scene().Find("HUD/Icons/Key");
    key->SetLocalEulerAngles({0, 0, 90});
    HudList l = Collect();
    const HudItem* face = First(l, "HUD/Icons/Key", HudShape::Fill);
    ASSERT_NE(face, nullptr);
    // A quarter turn is pi / 2 radians. The absolute value leaves the direction of the turn open,
    // as only the amount is checked here.
    EXPECT_NEAR(std::fabs(face->angle), 1.5707963f, 1e-4f);
    EXPECT_NEAR(First(l, "HUD/Icons/Key", HudShape::Text)->angle, face->angle, 1e-6f) << "the caption turns with it";

    // An upright 20 x 10 box turned a quarter: its corners land on a 10 x 20 box.
    HudList one;
    // Shape and colour stay at their defaults, which must give one visible filled quad: the 6
    // vertices asserted below are its two triangles.
    HudItem box;
    box.centre = {100, 100};
    box.size = {20, 10};
    box.angle = 1.5707963f;
    one.items.push_back(box);
    std::vector<HudVertex> mesh;
    // Canvas and window have the same size, so the scale is 1 and the vertices can be read as
    // canvas units. No font is needed, since the list holds no text.
    BuildHudMesh(one, nullptr, HudViewport::Fit(1920, 1080, 1920, 1080), &mesh);
    ASSERT_EQ(mesh.size(), 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const HudVertex& v : mesh) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // The extents have changed places: 20 wide by 10 high becomes 10 wide by 20 high.
    EXPECT_NEAR(maxX - minX, 10, 1e-3f);
    EXPECT_NEAR(maxY - minY, 20, 1e-3f);
    EXPECT_NEAR((maxX + minX) / 2, 100, 1e-3f) << "about its centre";
}

TEST_F(HudDrawTest, AFullScreenCurtainFadesInsteadOfSliding) {
    // Created under HUD, because only objects below a canvas are drawn.
    GameObject* curtain = scene().CreateObject("Curtain", scene().Find("HUD"));
    auto* img = curtain->AddComponent<Image>();
    img->color = {0, 0, 0};
    img->rect.size = {1920, 1080};
    // The alpha is the share of the canvas that a sliding curtain would have covered. Its centre
    // rests at 540 and it is 1080 high, so at y = 1080 it is 540 short of its place and covers 1 -
    // 540 / 1080 = 0.5. At 1620 it is a full height away and covers nothing.
    struct Case {
        float y;
        float alpha;  // expected, with the whole canvas covered
    } cases[] = {{1620, 0}, {1080, 0.5f}, {540, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        curtain->SetLocalPosition({960, c.y, 0});
        HudList l = Collect();
        const HudItem* face = First(l, "HUD/Curtain", HudShape::Fill);
        // At zero the curtain is left out of the list rather than added with no alpha, so there is
        // no item to check further.
        if (c.alpha == 0) {
            EXPECT_EQ(face, nullptr) << "nothing shows before it arrives";
            continue;
        }
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->centre, (Vec2{960, 540})) << "it covers the whole canvas at every step";
        EXPECT_EQ(face->size, (Vec2{1920, 1080}));
        EXPECT_NEAR(face->color.a, c.alpha, 1e-4f);
    }
    // A smaller picture still slides as it is told.
    img->rect.size = {400, 300};
    curtain->SetLocalPosition({960, 1000, 0});
    const HudList after = Collect();
    const HudItem* small = First(after, "HUD/Curtain", HudShape::Fill);
    ASSERT_NE(small, nullptr);
    // Its top edge is at 1000 + 150 = 1150, above the canvas, and still it is neither moved back
    // nor stretched. Only a picture that fills the canvas gets the fade.
    EXPECT_EQ(small->centre, (Vec2{960, 1000}));
}

TEST_F(HudDrawTest, RoundShapesBecomeTrianglesInsideTheirCircle) {
    HudList l;
    HudItem disc;
    disc.shape = HudShape::Disc;
    disc.centre = {500, 500};
    disc.size = {200, 200};
    // Copied from the disc, so both shapes share the same centre and outer size and one distance
    // check covers them.
    HudItem ring = disc;
    ring.shape = HudShape::Ring;
    ring.thickness = 10;
    l.items = {disc, ring};
    std::vector<HudVertex> mesh;
    BuildHudMesh(l, nullptr, HudViewport::Fit(1920, 1080, 1920, 1080), &mesh);
    // Without this an empty mesh would pass, as the loop below would have nothing to look at.
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(mesh.size() % 3, 0u);
    // The size is a diameter, so the radius is 100. The ring's thickness of 10 must therefore grow
    // inwards from the edge; the extra 0.01 is for rounding.
    for (const HudVertex& v : mesh) EXPECT_LE(std::hypot(v.x - 500, v.y - 500), 100.01f);
}

TEST_F(HudDrawTest, ButtonsTakePresenceOverATouchFieldDrawnLater) {
    // The look field comes first in this scene, but scenes are free to put it after the
    // prompts; a press on a prompt must reach the prompt either way.
    scene().Find("HUD/Prompt")->SetActive(true);
    // Held as Component pointers so they compare directly with what WidgetAt returns.
    Component* field = scene().Find("HUD/Field")->GetComponent<TouchField>();
    Component* prompt = scene().Find("HUD/Prompt")->GetComponent<Button>();
    // Prompt covers x 820 to 1100 and y 385 to 475, and Field lies under all of it. Both contain
    // this point, while (1500, 430) below is in Field alone.
    EXPECT_EQ(hud->WidgetAt({960, 430}), prompt);
    EXPECT_EQ(hud->WidgetAt({1500, 430}), field);
    GameObject* later = scene().CreateObject("LaterField", scene().Find("HUD"));
    later->SetLocalPosition({960, 540, 0});
    // This field fills the canvas and comes after Prompt in the scene, so picking simply the last
    // widget under the point would give the field.
    later->AddComponent<TouchField>()->rect.size = {1920, 1080};
    EXPECT_EQ(hud->WidgetAt({960, 430}), prompt);
}

TEST(HudViewportTest, FitsTheCanvasUniformlyAndCentred) {
    struct Case {
        int w, h;
        float scale;
        Vec2 offset;
    };
    // The scale is the smaller of the two window-to-canvas ratios, and the offset is half of what
    // is left over. For 800 x 600 the ratios are 0.417 and 0.556; the smaller one makes the
    // picture 450 high, so (600 - 450) / 2 = 75 stays free at each end.
    const Case cases[] = {
        {1920, 1080, 1, {0, 0}},
        {1280, 720, 2.0f / 3.0f, {0, 0}},
        {1920, 1200, 1, {0, 60}},      // taller: bands above and below
        {2560, 1080, 1, {320, 0}},     // wider: bands left and right
        {800, 600, 800.0f / 1920.0f, {0, 75}},
    };
    for (const Case& c : cases) {
        HudViewport v = HudViewport::Fit(1920, 1080, c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(v.offset.x, c.offset.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.offset.y, c.offset.y, 1e-3) << c.w << "x" << c.h;
        // Drawing uses one direction and presses the other. If they did not undo each other, a
        // press would land beside the widget that was seen.
        for (Vec2 p : {Vec2{0, 0}, Vec2{960, 430}, Vec2{1920, 1080}, Vec2{17.5f, 1000}}) {
            Vec2 back = v.WindowToCanvas(v.CanvasToWindow(p));
            EXPECT_NEAR(back.x, p.x, 1e-2);
            EXPECT_NEAR(back.y, p.y, 1e-2);
        }
    }
    // Window events count y from the top; the canvas counts it from the bottom.
    HudViewport v = HudViewport::Fit(1920, 1080, 1280, 720);
    // The scale is 2/3. The middle row becomes 720 - 360 = 360 from the bottom, and 360 / (2/3) =
    // 540. The window's top left corner is the canvas point (0, 1080).
    EXPECT_EQ(v.EventToCanvas(640, 360), (Vec2{960, 540}));
    EXPECT_EQ(v.EventToCanvas(0, 0), (Vec2{0, 1080}));
    EXPECT_EQ(v.EventToCanvas(0, 720), (Vec2{0, 0}));
    // A degenerate canvas or window still maps somewhere sane.
    HudViewport bad = HudViewport::Fit(0, -5, 0, 0);
    // A scale of zero could not be undone when a window point is mapped back to the canvas.
    EXPECT_GT(bad.scale, 0);
}

TEST(HudMeshTest, ShapesBecomeTrianglesInWindowPixels) {
    std::string error;
    auto font = Font::Load(Font::DefaultPath(), &error);
    ASSERT_NE(font, nullptr) << error;
    // Four items over the same full-canvas box: a fill, an outline, a text and a fill with zero
    // alpha. Their order matters, because the checks below find each one's vertices by position in
    // the mesh.
    HudList l;
    HudItem fill;
    fill.centre = {960, 540};
    fill.size = {1920, 1080};
    fill.color = {1, 0, 0, 1};
    l.items.push_back(fill);
    HudItem rim = fill;
    rim.shape = HudShape::Outline;
    l.items.push_back(rim);
    HudItem text = fill;
    text.shape = HudShape::Text;
    text.text = "Go on";
    l.items.push_back(text);
    HudItem clear = fill;
    clear.color.a = 0;
    l.items.push_back(clear);

    // A window smaller than the canvas, so that vertices left in canvas units by mistake would
    // show up as 1920 instead of 1280.
    HudViewport v = HudViewport::Fit(1920, 1080, 1280, 720);
    std::vector<HudVertex> mesh;
    BuildHudMesh(l, font.get(), v, &mesh);
    // Six vertices make a quad: 6 for the fill, 24 for the outline's four sides and 24 for the
    // visible letters of "Go on", 54 in all.
    ASSERT_EQ(mesh.size(), 6u + 24u + 6u * 4u) << "a quad, four sides, four glyphs, nothing for the clear one";
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The fill is first in the list, so its quad is the first six vertices.
    for (size_t i = 0; i < 6; ++i) {
        minX = std::min(minX, mesh[i].x);
        maxX = std::max(maxX, mesh[i].x);
        minY = std::min(minY, mesh[i].y);
        maxY = std::max(maxY, mesh[i].y);
        // Shapes and glyphs go into the same mesh with texture coordinates, so a solid colour has
        // to point at a texel that is fully covered to come out unbroken.
        EXPECT_EQ(mesh[i].u, font->solidUv().x) << "solid shapes sample the covered texel";
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxX, 1280);
    EXPECT_FLOAT_EQ(minY, 0);
    EXPECT_FLOAT_EQ(maxY, 720);
    // The text is centred on its box.
    float tMin = 1e9f, tMax = -1e9f;
    // The text starts after the 6 + 24 = 30 vertices of the fill and the outline, and runs to the
    // end because the clear item adds nothing.
    for (size_t i = 30; i < mesh.size(); ++i) {
        tMin = std::min(tMin, mesh[i].x);
        tMax = std::max(tMax, mesh[i].x);
    }
    // Half of the window's 1280. The margin is needed because the ink of the first and last
    // letters does not fill their advance widths evenly.
    EXPECT_NEAR((tMin + tMax) / 2, 640, 6);

    // Emptied so that the count below is that of the second call alone.
    mesh.clear();
    BuildHudMesh(l, nullptr, v, &mesh);
    EXPECT_EQ(mesh.size(), 30u) << "without a font the text is left out";
}

TEST(HudMeshTest, ButtonLabelsShrinkToFitBeforeTheyWrap) {
    std::string error;
    auto font = Font::Load(Font::DefaultPath(), &error);
    ASSERT_NE(font, nullptr) << error;
    const HudViewport v = HudViewport::Fit(1920, 1080, 1920, 1080);
    // Lays out one label in a box that is widthShare times the text's one-line width at size 40.
    // It writes the width and height the glyphs really take to size and returns the box width.
    // Deriving the box from the font keeps the cases valid whatever the font's metrics are.
    auto span = [&](float widthShare, bool shrink, Vec2* size) {
        HudList l;
        HudItem label;
        label.shape = HudShape::Text;
        label.text = "Give up now";
        label.fontSize = 40;
        label.centre = {960, 540};
        // The height of 200 leaves ample room for several lines, so only the width forces a
        // change.
        label.size = {font->Measure(label.text, 40) * widthShare, 200};
        label.shrinkToFit = shrink;
        l.items.push_back(label);
        std::vector<HudVertex> mesh;
        BuildHudMesh(l, font.get(), v, &mesh);
        // The bounds start inside out, so the first vertex sets all four. An empty mesh would
        // leave them that way and give large negative extents.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& m : mesh) {
            x0 = std::min(x0, m.x), x1 = std::max(x1, m.x), y0 = std::min(y0, m.y), y1 = std::max(y1, m.y);
        }
        *size = {x1 - x0, y1 - y0};
        return label.size.x;
    };
    Vec2 shrunk, wrapped, tooLong;
    // Widths grow in proportion to the size, so a box of 0.85 is met at about 40 * 0.85 = 34,
    // still large enough to be used.
    float box = span(0.85f, true, &shrunk);
    EXPECT_LE(shrunk.x, box + 1) << "set smaller, on one line";
    // One line at size 40 or less is no taller than about 40, while two lines reach past 60. The
    // height alone therefore tells shrinking from wrapping.
    EXPECT_LT(shrunk.y, 45);
    span(0.85f, false, &wrapped);
    EXPECT_GT(wrapped.y, 60) << "plain text wraps instead";
    // Fitting on one line would take about 40 * 0.4 = 16, which is below the smallest size a label
    // may shrink to.
    span(0.4f, true, &tooLong);
    EXPECT_GT(tooLong.y, 60) << "beyond the smallest size it wraps as well";
}

}  // namespace
}  // namespace hh
