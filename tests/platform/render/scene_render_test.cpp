// Scenes rendered headless: what the picture of a camera shows, read back pixel by pixel.
//
// The hall (tests/scenes/render/00_hall.json), seen from the camera at (0, 1, 0) looking along +Z
// at 64 x 48 pixels: a red box, 2 x 0.5 x 0.5 m, 4 m ahead in the middle of the picture; a green
// marker 1.8 m to the right of it; a brown floor at the bottom; a white sign 40 m away, beyond
// the far clip distance of 20 m, above the box; an inactive blue panel that would hide the box;
// a blue cylinder at +X beside the camera, seen only after turning right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/core/camera.h"
#include "platform/core/kinds.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/render/debug_draw.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_render.h"
#include "platform/physics/physics.h"

namespace hh {
namespace {

// Both sizes are even, so no pixel sits exactly in the middle: Centre() reads column 32, row 24,
// half a pixel right of and above the optical axis.
constexpr int kWidth = 64, kHeight = 48;

struct Rgb {
    int r, g, b;
};

// Holds tightly packed RGB bytes, three per pixel with no row padding. At() checks no bounds, so
// the buffer has to hold the full 64 x 48 x 3 bytes, which Shoot() guarantees.
struct Picture {
    std::vector<uint8_t> rgb;  // bottom row first
    // Column x from the left, row y from the bottom.
    Rgb At(int x, int y) const {
        // For the centre, (24 * 64 + 32) * 3 = 4704 is the offset of the red byte. The cast widens
        // y first, so the arithmetic is done in size_t.
        size_t i = (static_cast<size_t>(y) * kWidth + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    Rgb Centre() const { return At(kWidth / 2, kHeight / 2); }
};

// Lets a failed expectation print the pixel it read.
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Judges hue by ratio, so shading may change the brightness without changing the answer. The floor
// of 60 keeps near-black pixels from counting as red: (61, 20, 20) passes, (60, 0, 0) does not.
bool IsRed(Rgb c) { return c.r > 60 && c.r > 3 * c.g && c.r > 3 * c.b; }
bool IsGreen(Rgb c) { return c.g > 120 && c.g > 2 * c.r && c.g > 2 * c.b; }
bool IsBlue(Rgb c) { return c.b > 120 && c.b > 2 * c.r && c.b > 2 * c.g; }
// The tolerance applies to each channel separately, and one channel outside it is enough to make
// the colours differ.
bool Near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// The hall camera's background, (0.1, 0.15, 0.2), in 8 bits.
constexpr Rgb kBackground{26, 38, 51};

// Runs every test once per GL API, each with a fresh runtime that has the hall loaded. Tests
// change objects or settings, call Frame() where time has to pass, then call Shoot() and look
// either at pixels or at lastFrame(), the description of what was just drawn.
class SceneRenderTest : public ::testing::TestWithParam<render::GlApi> {
protected:
    void SetUp() override {
        // llvmpipe renders identically everywhere; never let a test pick up another driver.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        // The kinds are registered before any scene is loaded, since the scenes name components of
        // all three groups.
        RegisterCoreKinds(Registry::Global());
        RegisterRenderKinds(Registry::Global());
        RegisterPhysicsKinds(Registry::Global());  // the cellar's key has a collider
        runtime_ = std::make_unique<Runtime>();
        std::vector<std::string> errors;
        ASSERT_TRUE(runtime_->LoadSceneList(HH_SOURCE_DIR "/tests/scenes/render/scenes.json", &errors));
        ASSERT_TRUE(runtime_->LoadSceneNow(0));
        // The runtime takes ownership of the render system; system_ only points into it.
        system_ = runtime_->AddSystem(std::make_unique<RenderSystem>(render::HeadlessContext(GetParam())));
        std::string error;
        target_ = system_->NewTarget();
        // A trial picture: where the API cannot render headless, the test is skipped with the
        // reason instead of failing.
        if (!system_->RenderCamera(*Camera::main(), kWidth, kHeight, *target_, &error))
            GTEST_SKIP() << "no headless " << render::GlApiName(GetParam()) << " rendering: " << error;
        // The debug line record and the overlay switch are reached through static calls and not
        // through this runtime, so each test starts by resetting them.
        Debug::ClearLines();
        Debug::SetOverlay(false);
    }
    void TearDown() override {
        Debug::SetOverlay(false);
        // The target goes before the runtime, because the runtime owns the render system that made
        // it.
        target_.reset();
        runtime_.reset();
    }

    // Advances the game by one sixtieth of a second. Shoot() does not step the runtime, so a test
    // that needs time to pass calls this first.
    void Frame() { runtime_->Step(1.0f / 60); }
    GameObject* Find(const char* path) { return runtime_->scene()->Find(path); }

    // Renders the main camera into the shared target and reads it back. Failures are recorded
    // without stopping the test.
    Picture Shoot() {
        Picture p;
        std::string error;
        EXPECT_TRUE(system_->RenderCamera(*Camera::main(), kWidth, kHeight, *target_, &error)) << error;
        EXPECT_TRUE(system_->ReadRgb(*target_, p.rgb, &error)) << error;
        EXPECT_EQ(p.rgb.size(), size_t{kWidth} * kHeight * 3);
        // After a failed or short read the picture becomes all black at full size, so At() stays
        // within the buffer while the test runs on.
        if (p.rgb.size() != size_t{kWidth} * kHeight * 3) p.rgb.assign(size_t{kWidth} * kHeight * 3, 0);
        return p;
    }

    std::unique_ptr<Runtime> runtime_;
    // Not owned; valid only while runtime_ lives.
    RenderSystem* system_ = nullptr;
    // Declared after runtime_, so default destruction, too, would release it first.
    render::OwnedTarget target_;
};

// Where the hall's things land in the picture (64 x 48, 60 degrees vertical).
constexpr int kMarkerColumn = 51;       // 1.8 m right of centre at 4 m
// At 4 m half the picture's height is 4 * tan(30 degrees) = 2.31 m over 24 rows, about 10.4 pixels
// per metre. Column 40 is 8.5 pixels off centre, so 0.82 m: inside a half width of 1 m, outside
// that of an unscaled 1 m cube.
constexpr int kBoxEdgeColumn = 40;      // 0.8 m right of centre: inside the box only because it is 2 m wide
constexpr int kAboveBoxRow = 29;        // 0.5 m above the box's centre: outside it only because it is 0.5 m high
constexpr int kFarSignRow = 33;         // the sign's middle, 8 m up at 40 m

TEST_P(SceneRenderTest, HallShowsWhatItsObjectsSay) {
    system_->sceneRenderer().lighting.vignette = 0;  // exact colours are read at the picture's edges
    Picture p = Shoot();
    EXPECT_TRUE(IsRed(p.Centre())) << "the red box, with the inactive blue panel in front not drawn: " << p.Centre();
    EXPECT_TRUE(IsRed(p.At(kBoxEdgeColumn, kHeight / 2))) << "the box's width comes from its scale";
    EXPECT_TRUE(Near(p.At(kWidth / 2, kAboveBoxRow), kBackground)) << "the box's height too: "
                                                                   << p.At(kWidth / 2, kAboveBoxRow);
    EXPECT_TRUE(IsGreen(p.At(kMarkerColumn, kHeight / 2))) << "+X is on the camera's right: "
                                                           << p.At(kMarkerColumn, kHeight / 2);
    // The mirrored column is 63 - 51 = 12.
    EXPECT_FALSE(IsGreen(p.At(kWidth - 1 - kMarkerColumn, kHeight / 2))) << "and not mirrored to the left";
    EXPECT_TRUE(Near(p.At(kWidth / 2, kFarSignRow), kBackground))
        << "the sign beyond the far clip distance is fog: " << p.At(kWidth / 2, kFarSignRow);
    Rgb floor = p.At(kWidth / 2, 0), sky = p.At(kWidth / 2, kHeight - 1);
    // The background has more blue than red (51 against 26), so a picture read upside down would
    // fail here.
    EXPECT_TRUE(floor.r > floor.b + 20) << "bottom row first: the floor comes first " << floor;
    EXPECT_TRUE(Near(sky, kBackground)) << "and the empty top last " << sky;
}

TEST_P(SceneRenderTest, FarClipIsTheRenderDistance) {
    Camera::main()->farClip = 200;
    Rgb sign = Shoot().At(kWidth / 2, kFarSignRow);
    // The wide tolerance of 20 demands a clear difference from the background, not a rounding
    // error.
    EXPECT_FALSE(Near(sign, kBackground, 20)) << "within reach the sign shows: " << sign;
    EXPECT_GT(sign.r, kBackground.r + 40) << sign;
}

TEST_P(SceneRenderTest, PositiveYawTurnsRight) {
    // Turns the camera about the vertical axis, in degrees. The opposite turn below makes sure
    // that the blue comes from the direction and not from the cylinder being visible everywhere.
    Camera::main()->gameObject()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(IsBlue(Shoot().Centre())) << "the cylinder at +X is ahead after turning right";
    Camera::main()->gameObject()->SetLocalEulerAngles({0, -90, 0});
    EXPECT_FALSE(IsBlue(Shoot().Centre()));
}

TEST_P(SceneRenderTest, ObjectsOutOfTheSceneAreNotDrawn) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, because the outer lambdas in the table capture
        // nothing; the box reaches them as an argument.
        void (*remove)(Runtime&, GameObject* box);
    };
    const Case cases[] = {
        {"parent deactivated", [](Runtime&, GameObject* box) { box->parent()->SetActive(false); }},
        {"object destroyed", [](Runtime& rt, GameObject* box) { rt.InvokeRaw([box] { Component::Destroy(box); }); }},
        {"renderer destroyed",
         [](Runtime& rt, GameObject* box) { rt.InvokeRaw([box] { Component::Destroy(box->GetComponent<MeshRenderer>()); }); }},
        {"renderer disabled", [](Runtime&, GameObject* box) { box->GetComponent<MeshRenderer>()->enabled = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case damages the scene, so it is loaded anew and the box looked up again; the
        // pointer from the previous round belongs to the old scene.
        ASSERT_TRUE(runtime_->LoadSceneNow(0));
        GameObject* box = Find("Room/RedBox");
        ASSERT_TRUE(box);
        // Proves that the box was visible beforehand; otherwise a missing box would pass every
        // case.
        ASSERT_TRUE(IsRed(Shoot().Centre()));
        c.remove(*runtime_, box);
        // A step runs before the picture, so a removal that only completes during a frame counts
        // as well.
        Frame();
        Rgb centre = Shoot().Centre();
        EXPECT_FALSE(IsRed(centre)) << centre;
    }
}

TEST_P(SceneRenderTest, LightsComeFromLiveObjects) {
    // Compares the red of one box pixel as lights are taken away in turn: first the lamp, then the
    // headlight, leaving the ambient light alone.
    const int lit = Shoot().Centre().r;
    GameObject* lamp = Find("Lamp");
    lamp->SetActive(false);
    const int headlightOnly = Shoot().Centre().r;
    system_->sceneRenderer().lighting.headlight = {0, 0, 0};
    const int ambientOnly = Shoot().Centre().r;
    EXPECT_GT(lit, headlightOnly + 10) << "the lamp adds light";
    EXPECT_GT(headlightOnly, ambientOnly + 10) << "the headlight adds light";
    EXPECT_LT(ambientOnly, 30) << "the house is dark";

    // The lamp under the generator's kind name gives the same light.
    system_->sceneRenderer().lighting = {};
    lamp->SetActive(true);
    // Disabled and not removed, so the alias added below is the only lamp that shines from this
    // object.
    lamp->GetComponent<Light>()->enabled = false;
    EXPECT_EQ(Shoot().Centre().r, headlightOnly) << "a disabled light gives none";
    auto* alias = lamp->AddComponent<PointLight>();
    // These values have to equal those of the lamp in the scene file, since the result is compared
    // exactly with the first picture.
    alias->color = {1, 1, 1};
    alias->range = 6;
    alias->intensity = 1.5f;
    EXPECT_EQ(Shoot().Centre().r, lit);
}

TEST_P(SceneRenderTest, QualityLevelReachesTheFrame) {
    Quality::SetLevel(0);
    Shoot();
    EXPECT_EQ(system_->lastFrame().qualityLevel, 0);
    Quality::SetLevel(1);
    Shoot();
    EXPECT_EQ(system_->lastFrame().qualityLevel, 1);
    EXPECT_LE(target_->Samples(), 1) << "high quality smooths edges in a last pass, not by multisampling";
}

TEST_P(SceneRenderTest, DebugRaysShowOnlyInTheOverlay) {
    constexpr int kRayRow = 30;  // 0.6 m above the box at 4 m
    // The ray runs from x = -3 to x = 3 at a height of 1.6 m, so it crosses the middle column. 0.6
    // m above the camera at 4 m is 6.2 pixels above row 24, hence row 30.
    auto drawRay = [] { Debug::DrawRay({-3, 1.6f, 4}, {6, 0, 0}, {0, 1, 0}); };
    drawRay();
    EXPECT_FALSE(IsGreen(Shoot().At(kWidth / 2, kRayRow))) << "recorded, but the overlay is off";
    // The line is handed to the frame even while the overlay is off; the overlay only decides
    // whether it is drawn.
    EXPECT_EQ(system_->lastFrame().debugLines.size(), 1u);

    Debug::SetOverlay(true);
    Rgb onRay = Shoot().At(kWidth / 2, kRayRow);
    EXPECT_TRUE(IsGreen(onRay)) << onRay;

    // The ray was recorded once, before any step. It survives the first step and is dropped after
    // the second.
    Frame();
    EXPECT_TRUE(IsGreen(Shoot().At(kWidth / 2, kRayRow))) << "still there in the next frame";
    Frame();
    EXPECT_FALSE(IsGreen(Shoot().At(kWidth / 2, kRayRow))) << "gone once nobody draws it again";
    EXPECT_TRUE(system_->lastFrame().debugLines.empty());
}

// The cellar (tests/scenes/render/03_cellar.json): a brick wall 3 m ahead of a camera that
// carries a flashlight, a floorboard floor, a flickering swinging bulb and a steady lamp.
constexpr int kCellar = 3;

TEST_P(SceneRenderTest, CellarLooksReachTheFrame) {
    ASSERT_TRUE(runtime_->LoadSceneNow(kCellar));
    Shoot();
    const render::FrameDesc& f = system_->lastFrame();
    // The checks below go by index, so they depend on the order of the draw list: wall, floor,
    // then the key and its child.
    ASSERT_EQ(f.items.size(), 4u);
    EXPECT_EQ(f.items[0].material, render::Material::Brick);
    EXPECT_FLOAT_EQ(f.items[0].uvScale, 0.5f);
    EXPECT_EQ(f.items[1].material, render::Material::Floorboards);
    EXPECT_FLOAT_EQ(f.items[1].uvScale, 1.0f) << "the default repeat";
    EXPECT_TRUE(f.flashlight.on);
    EXPECT_FLOAT_EQ(f.flashlight.range, 10);
    EXPECT_FLOAT_EQ(f.flashlight.angle, 40);
    EXPECT_NEAR(f.flashlight.direction.z, 1, 1e-5) << "along the camera's view";
    EXPECT_EQ(f.headlight.r, 0) << "the flashlight replaces the plain headlight while on";
    EXPECT_STREQ(render::MaterialName(render::Material::Brick), "brick");
    EXPECT_STREQ(render::MaterialName(render::Material::Plain), "");
}

TEST_P(SceneRenderTest, FlashlightTogglesByKeyAndByItsHandler) {
    ASSERT_TRUE(runtime_->LoadSceneNow(kCellar));
    // With both lamps out, the wall's brightness depends on the flashlight, and no flicker can
    // upset the exact comparison with lit further down.
    Find("Bulb")->SetActive(false);
    Find("Steady")->SetActive(false);
    auto* torch = Find("Camera")->GetComponent<Flashlight>();
    ASSERT_TRUE(torch);
    const int lit = Shoot().Centre().r;

    runtime_->input().SetKey(kFlashlightKey, true);
    Frame();
    EXPECT_FALSE(torch->on) << "the key turns it off";
    const int dark = Shoot().Centre().r;
    EXPECT_LT(dark * 3, lit) << "off, the wall ahead is nearly black: " << dark << " against " << lit;
    // The key is still down from the frame before, so only the change from up to down may toggle.
    Frame();
    EXPECT_FALSE(torch->on) << "holding the key changes nothing more";
    // The release gets a frame of its own, so that the input sees the key up again.
    runtime_->input().SetKey(kFlashlightKey, false);
    Frame();

    const HandlerInfo* toggle = Registry::Global().Find("Flashlight")->FindHandler("Toggle");
    ASSERT_TRUE(toggle) << "a HUD button binds Toggle";
    // Calls the handler found by name on this very component, the way a bound button would; the
    // flashlight goes from off to on.
    toggle->call(*torch);
    EXPECT_TRUE(torch->on);
    EXPECT_EQ(Shoot().Centre().r, lit);

    torch->enabled = false;
    Shoot();
    EXPECT_FALSE(system_->lastFrame().flashlight.on) << "a disabled flashlight gives no light";
    EXPECT_GT(system_->lastFrame().headlight.r, 0) << "and the plain headlight is back";
}

TEST_P(SceneRenderTest, FlickeringLightsWaverAndSwingSteadyOnesStay) {
    ASSERT_TRUE(runtime_->LoadSceneNow(kCellar));
    // The extremes start outside any expected value, so the first frame replaces them.
    float minBulb = 1e9f, maxBulb = 0, minX = 1e9f, maxX = -1e9f, minSteady = 1e9f, maxSteady = 0;
    // 120 steps of 1/60 s make two seconds. Each step is followed by a picture, because
    // lastFrame() only changes when one is rendered.
    for (int i = 0; i < 120; ++i) {
        Frame();
        Shoot();
        const auto& lights = system_->lastFrame().lights;
        ASSERT_EQ(lights.size(), 2u);
        minBulb = std::min(minBulb, lights[0].intensity);
        maxBulb = std::max(maxBulb, lights[0].intensity);
        minX = std::min(minX, lights[0].position.x);
        maxX = std::max(maxX, lights[0].position.x);
        minSteady = std::min(minSteady, lights[1].intensity);
        maxSteady = std::max(maxSteady, lights[1].intensity);
    }
    EXPECT_LT(minBulb, 0.5f * maxBulb) << "a strong flicker drops out now and then over two seconds";
    EXPECT_LE(maxBulb, 1.0f) << "and never shines brighter than its intensity";
    // The span has to exceed half of the 0.6 m allowed, which a swing centred on its rest position
    // cannot do on one side alone. The 1e-4 below absorbs rounding.
    EXPECT_GT(maxX - minX, 0.3f) << "the swing carries the light to both sides";
    EXPECT_LE(maxX - minX, 0.6f + 1e-4f);
    EXPECT_EQ(minSteady, maxSteady) << "a light without flicker is steady";
}

TEST_P(SceneRenderTest, TheTaggedObjectAheadGlints) {
    runtime_->AddSystem(std::make_unique<PhysicsSystem>());
    ASSERT_TRUE(runtime_->LoadSceneNow(kCellar));
    Frame();
    // Renders a picture and returns the highlight flag of each drawn item, in draw order.
    auto glints = [&] {
        Shoot();
        std::vector<bool> g;
        for (const auto& item : system_->lastFrame().items) g.push_back(item.highlight);
        return g;
    };
    EXPECT_EQ(glints(), (std::vector<bool>{false, false, false, false})) << "the key is off to the right";
    GameObject* eye = Find("Camera");
    eye->SetLocalEulerAngles({0, 21.8f, 0});  // straight at the key, 1.6 m away
    Frame();
    EXPECT_EQ(glints(), (std::vector<bool>{false, false, true, true})) << "the key and what hangs under it";
    const Rgb lit = Shoot().Centre();
    // No step runs between clearing the tag and the picture, so the glint has to vanish on the
    // next render alone.
    Find("Key")->tag = "";
    const Rgb plain = Shoot().Centre();
    EXPECT_GT(lit.r, plain.r) << "the glint shows";
    Find("Key")->tag = "Key";
    // 2 / 5 = 0.4 is the tangent of 21.8 degrees, so the key stays in the middle of the view but
    // is now about 5.4 m away. Only the distance can end the glint.
    Find("Key")->SetLocalPosition({2, 1, 5});  // beyond the reach along the same line
    eye->SetLocalEulerAngles({0, 21.8f, 0});
    Frame();
    EXPECT_EQ(glints(), (std::vector<bool>{false, false, false, false})) << "out of reach";
}

TEST_P(SceneRenderTest, PictureSettingsStayInBounds) {
    EXPECT_FLOAT_EQ(Graphics::Brightness(), 1);
    EXPECT_FLOAT_EQ(Graphics::RenderScale(), 1);
    Graphics::SetRenderScale(0.7f);
    Graphics::SetBrightness(1.5f);
    Shoot();
    EXPECT_FLOAT_EQ(system_->lastFrame().settings.renderScale, 0.7f);
    EXPECT_FLOAT_EQ(system_->lastFrame().settings.brightness, 1.5f);
    // Values outside the range are clamped to its nearest end: 0.1 rises to the minimum, 2 falls
    // to 1.
    Graphics::SetRenderScale(0.1f);
    EXPECT_FLOAT_EQ(Graphics::RenderScale(), render::kMinRenderScale);
    Graphics::SetRenderScale(2);
    EXPECT_FLOAT_EQ(Graphics::RenderScale(), 1);
    // Comparisons with NaN are false, so an ordinary clamp would let it through; it needs a case
    // of its own.
    Graphics::SetBrightness(std::nanf(""));
    EXPECT_FLOAT_EQ(Graphics::Brightness(), 1) << "not a number falls back to the default";
    Graphics::SetBrightness(100);
    EXPECT_FLOAT_EQ(Graphics::Brightness(), render::kMaxBrightness);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so GlApiName has to keep to that.
INSTANTIATE_TEST_SUITE_P(Apis, SceneRenderTest, ::testing::Values(render::GlApi::Gl33Core, render::GlApi::Gles30),
                         [](const auto& info) { return std::string(render::GlApiName(info.param)); });

// With no render system to hold the settings, the value 3 is dropped and the getters return their
// defaults.
TEST(PictureSettings, WithoutARenderSystemNothingChanges) {
    Runtime rt;
    Graphics::SetBrightness(3);
    EXPECT_FLOAT_EQ(Graphics::Brightness(), 1);
    EXPECT_FLOAT_EQ(Graphics::RenderScale(), 1);
}

TEST(DebugLines, RecordStaysBoundedWithoutARenderer) {
    Runtime rt;
    Debug::ClearLines();
    for (int frame = 0; frame < 50; ++frame) {
        // 50 frames of 100 rays record 5000 lines in total, of which at most two frames' worth,
        // 200, may remain.
        for (int i = 0; i < 100; ++i) Debug::DrawRay({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        rt.Step(1.0f / 60);
    }
    EXPECT_LE(Debug::LinesFor(rt.frameCount()).size(), 200u) << "only this frame's and the last one's";
    // No step runs in this loop, so ageing cannot shrink the record; only a cap within a single
    // frame can.
    for (int i = 0; i < 100000; ++i) Debug::DrawRay({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_LT(Debug::LinesFor(rt.frameCount()).size(), 100000u) << "a runaway loop is capped";
    // Leaves no lines behind for tests that run later in the same process.
    Debug::ClearLines();
}

}  // namespace
}  // namespace hh
