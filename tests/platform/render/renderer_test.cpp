/*
 * Renders small frames in headless contexts and judges the pixels read back. The fixture runs its
 * tests once for each graphics API, creating the context first and the renderer after it, and Draw
 * sends a frame through the shared render target into an Image. Tests usually start from
 * BaseFrame, change a few fields and compare the centre or chosen regions, with tolerances where
 * rounding may differ. Some bind framebuffers of their own and render with no target. The last two
 * tests stand outside the fixture: one checks the quality table, the other compares the images of
 * both APIs.
 */
#include "platform/render/renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/render/gl_context.h"

namespace hh::render {
namespace {

// Channels are ints rather than bytes, so differences and products such as c.g * 3 cannot wrap.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The distance is the largest difference in a single channel, not the sum: {10, 20, 30} against
// {12, 15, 30} gives 5.
int Diff(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // bottom row first
    // Pixel at column x, row y counted from the bottom.
    Rgb At(int x, int y) const {
        // The rows are tightly packed at 3 bytes a pixel, so in a 96-wide image column 5 of row 2
        // starts at (2 * 96 + 5) * 3 = 591. The coordinates are not checked, so callers must stay
        // inside the image.
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // With even sizes this is the pixel just right of and above the exact middle: column 48, row
    // 32 in a 96 x 64 image.
    Rgb Centre() const { return At(width / 2, height / 2); }
};

Rgb ToRgb8(Color c) {
    // Values outside 0 to 1 are clamped before rounding to the nearest level, so 0.25 becomes
    // 63.75 and then 64.
    auto q = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {q(c.r), q(c.g), q(c.b)};
}

// A camera at the origin looking along +Z into a dark room, lit by its headlight.
FrameDesc BaseFrame() {
    FrameDesc f;
    f.camera = {{0, 0, 0}, {}, 60, 0.05f, 25};
    f.ambient = {0.1f, 0.1f, 0.1f};
    // This is also the colour surfaces fade into with distance, so the fog tests compare against
    // it.
    f.clearColor = {0.2f, 0.25f, 0.3f};
    f.headlight = {1, 1, 1};
    f.headlightRange = 20;
    f.qualityLevel = 1;
    return f;
}

// The size is the full edge length, so a box at z = 4 that is 0.2 thick has its near face at 3.9.
// Tests make a box emissive when its expected colour must not depend on the lights.
DrawItem Box(Vec3 position, Vec3 size, Color color, bool emissive = false) {
    return {Mat4::TRS(position, {}, size), Primitive::Box, color, emissive};
}

class RenderTest : public ::testing::TestWithParam<GlApi> {
protected:
    void SetUp() override {
        // llvmpipe renders identically everywhere; never let a test pick up another driver.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        context_ = GlContext::CreateHeadless(GetParam(), &error);
        // Skipping in SetUp also skips the test body, but TearDown still runs and then finds the
        // renderer and context pointers empty.
        if (!context_) GTEST_SKIP() << "no headless " << GlApiName(GetParam()) << " context: " << error;
        // The renderer is made only after the context exists, because its GL calls need a current
        // one.
        renderer_ = Renderer::Create(&error);
        ASSERT_TRUE(renderer_) << error;
        EXPECT_EQ(renderer_->IsGles(), GetParam() == GlApi::Gles30);
    }
    // The context goes last, since the target and the renderer own GL objects that have to be
    // released while it is still there.
    void TearDown() override {
        target_.reset();
        renderer_.reset();
        context_.reset();
    }

    Image Draw(const FrameDesc& frame, int width = 96, int height = 64) {
        Image img{width, height, {}};
        std::string error;
        // ASSERT needs a function that returns void, so failures are reported with EXPECT. The
        // target is reused from one call to the next, whatever the size or quality of the frame.
        EXPECT_TRUE(renderer_->Render(frame, width, height, target_.get(), &error)) << error;
        EXPECT_TRUE(target_->ReadRgb(img.rgb, &error)) << error;
        return img;
    }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_ = std::make_unique<RenderTarget>();
};

TEST_P(RenderTest, BoxAheadOfCameraFillsTheCentre) {
    FrameDesc f = BaseFrame();
    f.items.push_back(Box({0, 0, 3}, {1, 1, 1}, {1, 0, 0}));
    Rgb c = Draw(f).Centre();
    EXPECT_GT(c.r, 120);
    // The box must be clearly red: multiplying green by 3 states the ratio without dividing by a
    // channel that may be 0.
    EXPECT_LT(c.g * 3, c.r);
    EXPECT_LT(c.b * 3, c.r);
}

TEST_P(RenderTest, CameraSeesAlongItsRotatedForward) {
    const Vec3 eyes[] = {{0, 0, 0}, {2, 1.5f, -3}};
    const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {1, 0.8f, 1}, {-0.3f, -1, 0.2f}};
    for (Vec3 eye : eyes) {
        for (Vec3 dir : directions) {
            FrameDesc f = BaseFrame();
            f.camera.position = eye;
            f.camera.rotation = Quat::LookRotation(dir);
            // Normalizing keeps the box 3 units away however long the direction is. A view flipped
            // front to back would show the blue box instead.
            f.items.push_back(Box(eye + Normalize(dir) * 3.0f, {0.8f, 0.8f, 0.8f}, {1, 0, 0}));
            f.items.push_back(Box(eye - Normalize(dir) * 3.0f, {0.8f, 0.8f, 0.8f}, {0, 0, 1}));  // behind
            Rgb c = Draw(f).Centre();
            EXPECT_GT(c.r, 120) << "eye " << eye.x << "," << eye.y << "," << eye.z << " dir " << dir.x << ","
                                << dir.y << "," << dir.z;
            EXPECT_LT(c.b * 3, c.r);
        }
    }
}

TEST_P(RenderTest, ReadBackIsBottomRowFirstAndNotMirrored) {
    // Something only above the view axis, and only on the camera's right, which for a +Z
    // forward and +Y up is world +X.
    FrameDesc f = BaseFrame();
    // The box spans x 0.7 to 1.7 and y 0.5 to 1.5. At its near face, z = 3.5, the view reaches
    // about 3.03 sideways and 2.02 upwards, so the whole box shows in the top right quarter.
    f.items.push_back(Box({1.2f, 1.0f, 4}, {1, 1, 1}, {1, 0, 0}));
    const Image img = Draw(f);
    const Rgb clear = ToRgb8(f.clearColor);
    int redTopRight = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // The background's red is 51, so a threshold of 100 picks out only the box.
            const bool red = img.At(x, y).r > 100 && Diff(img.At(x, y), clear) > 40;
            if (y < img.height / 2 || x < img.width / 2) {
                EXPECT_FALSE(red) << "red at column " << x << " row-from-bottom " << y;
                // One misplaced pixel settles the matter; stopping here avoids a failure message
                // for each of the others.
                if (red) return;
            } else if (red) {
                ++redTopRight;
            }
        }
    }
    EXPECT_GT(redTopRight, 20);
    // The very first bytes are the bottom-left pixel: background.
    EXPECT_LE(Diff(img.At(0, 0), clear), 1);
}

TEST_P(RenderTest, NothingBeyondTheFarClipOnlyFogAtIt) {
    FrameDesc empty = BaseFrame();
    const Image background = Draw(empty);
    EXPECT_LE(Diff(background.Centre(), ToRgb8(empty.clearColor)), 1);

    FrameDesc beyond = BaseFrame();
    beyond.items.push_back(Box({0, 0, 30}, {20, 20, 1}, {1, 1, 1}, true));
    // The two images must match byte for byte. The box begins at z = 29.5, past the far clip of
    // 25, so not even a trace of it may show.
    EXPECT_EQ(Draw(beyond).rgb, background.rgb) << "a box past the far clip must leave the clear colour";

    // Just inside the far clip it is drawn, but already (almost) all fog.
    FrameDesc atFar = BaseFrame();
    // The near face lies at 24.5, just short of the far clip at 25.
    atFar.items.push_back(Box({0, 0, 24.6f}, {2, 2, 0.2f}, {1, 1, 1}, true));
    EXPECT_LE(Diff(Draw(atFar).Centre(), ToRgb8(atFar.clearColor)), 6);
}

TEST_P(RenderTest, FogThickensWithDistanceAndWithShorterRenderDistance) {
    auto centreAt = [&](float z, float farClip) {
        FrameDesc f = BaseFrame();
        f.camera.farClip = farClip;
        // Width and height grow with z, so the box covers the same angle at each distance and only
        // the fog changes the centre pixel.
        f.items.push_back(Box({0, 0, z}, {z, z, 0.1f}, {1, 1, 1}, true));  // same apparent size
        return Draw(f).Centre();
    };
    const Rgb fog = ToRgb8(BaseFrame().clearColor);
    // The measure below lies between 0 and 255, so -1 lets the first distance pass; each later one
    // must be strictly nearer to the fog colour.
    int previous = -1;
    for (float z : {1.0f, 4.0f, 9.0f, 16.0f, 22.0f}) {
        int towardsFog = 255 - Diff(centreAt(z, 25), fog);
        EXPECT_GT(towardsFog, previous) << "distance " << z;
        previous = towardsFog;
    }
    // A shorter render distance brings the fog closer.
    EXPECT_LT(Diff(centreAt(8, 10), fog), Diff(centreAt(8, 25), fog));
}

TEST_P(RenderTest, PointLightsLightFacingSurfacesWithinRange) {
    auto wallCentre = [&](const std::vector<PointLight>& lights) {
        FrameDesc f = BaseFrame();
        // With the headlight off and little ambient light, differences between the images come
        // from the point lights alone.
        f.headlight = {0, 0, 0};
        f.ambient = {0.05f, 0.05f, 0.05f};
        f.items.push_back(Box({0, 0, 4}, {20, 20, 0.2f}, {0.8f, 0.8f, 0.8f}));
        f.lights = lights;
        return Draw(f).Centre();
    };
    const Rgb dark = wallCentre({});
    EXPECT_LT(dark.g, 30);

    // The lamp sits at z = 2.9, 1 unit in front of the wall's near face at 3.9 and well inside its
    // range of 4.
    const Rgb lit = wallCentre({{{0, 0, 2.9f}, {1, 1, 1}, 4, 1}});
    EXPECT_GT(lit.g, dark.g + 80);
    const Rgb brighter = wallCentre({{{0, 0, 2.9f}, {1, 1, 1}, 4, 2}});
    EXPECT_GT(brighter.g, lit.g + 20) << "intensity scales the light";
    const Rgb tinted = wallCentre({{{0, 0, 2.9f}, {1, 0, 0}, 4, 1}});
    EXPECT_GT(tinted.r, tinted.g + 60);

    struct NoEffect { const char* why; PointLight light; };
    // The wall is 1 unit from the lamp, so a range of 0.8 falls short of it. The lamp at 5.5 is
    // behind the wall's far face at 4.1, and the visible face is turned away from it. Each case
    // must match the unlit wall to within one level.
    const NoEffect cases[] = {
        {"wall beyond the light's range", {{0, 0, 2.9f}, {1, 1, 1}, 0.8f, 1}},
        {"light behind the wall", {{0, 0, 5.5f}, {1, 1, 1}, 4, 1}},
        {"zero intensity", {{0, 0, 2.9f}, {1, 1, 1}, 4, 0}},
        {"zero range", {{0, 0, 2.9f}, {1, 1, 1}, 0, 1}},
    };
    for (const NoEffect& c : cases) EXPECT_LE(Diff(wallCentre({c.light}), dark), 1) << c.why;
}

TEST_P(RenderTest, HeadlightFollowsTheCamera) {
    FrameDesc f = BaseFrame();
    f.ambient = {0.02f, 0.02f, 0.02f};
    f.items.push_back(Box({0, 0, 3}, {20, 20, 0.2f}, {0.8f, 0.8f, 0.8f}));
    f.headlight = {0, 0, 0};
    const Rgb off = Draw(f).Centre();
    f.headlight = {1, 1, 1};
    // The near face is 2.9 away, inside the range of 6. From z = -6 it is 8.9 away, out of the
    // headlight's reach but still before the far clip.
    f.headlightRange = 6;
    const Rgb on = Draw(f).Centre();
    EXPECT_GT(on.g, off.g + 80);
    // Stepping back puts the wall past the headlight's range (fog grows too, so compare with the
    // headlight off at the same spot).
    f.camera.position = {0, 0, -6};
    const Rgb far = Draw(f).Centre();
    f.headlight = {0, 0, 0};
    EXPECT_LE(Diff(far, Draw(f).Centre()), 1);
}

// Edge pixels of a tilted bright square: without MSAA each pixel is inside or outside, with it
// many take in-between values.
int PartialEdgePixels(const Image& img) {
    int partial = 0;
    // Starting at byte 1 and stepping by 3 visits the green channel alone. Full green and black
    // both fall outside the 30 to 200 band, so only blended pixels count.
    for (size_t i = 1; i < img.rgb.size(); i += 3)
        if (img.rgb[i] > 30 && img.rgb[i] < 200) ++partial;
    return partial;
}

TEST_P(RenderTest, HighQualityAntialiasesEdgesAndUsesMoreLights) {
    FrameDesc f = BaseFrame();
    f.clearColor = {0, 0, 0};
    f.camera.farClip = 1000;  // keep fog out of the edge count
    // The 27 degree tilt makes the edges cut pixels at many different offsets. An upright square
    // could line up with the pixel grid and show no blended pixels even with smoothing on.
    f.items.push_back({Mat4::TRS({0, 0, 3}, Quat::AxisAngle({0, 0, 1}, 27), {1.5f, 1.5f, 0.1f}), Primitive::Box,
                       {0, 1, 0}, true});
    f.qualityLevel = 0;
    const int low = PartialEdgePixels(Draw(f));
    f.qualityLevel = 1;
    const int high = PartialEdgePixels(Draw(f));
    EXPECT_LE(low, 2);
    EXPECT_GT(high, 40);

    // Four small lights on a wall; the two reaching nearest the camera are kept at low quality.
    FrameDesc lights = BaseFrame();
    lights.headlight = {0, 0, 0};
    lights.ambient = {0, 0, 0};
    lights.clearColor = {0, 0, 0};  // fog towards black adds nothing
    lights.camera.fovY = 90;
    // The lamps are 0.4 to 0.6 from the wall face at z = 3.9 and reach 1.2. Their spots are at
    // least 3 apart, so no lamp lights another's spot, and a dark spot means its own lamp was
    // dropped.
    const Vec3 spots[] = {{-2, 1.5f, 3.5f}, {2, 1.5f, 3.5f}, {-2, -1.5f, 3.4f}, {2, -1.5f, 3.3f}};
    // A tile of wall behind each spot: low quality lights lamps at the corners of a mesh that
    // big boxes split finer, and a tile's middle is such a corner.
    for (Vec3 s : spots) lights.items.push_back(Box({s.x, s.y, 4}, {2, 2, 0.2f}, {1, 1, 1}));
    for (Vec3 s : spots) lights.lights.push_back({s, {1, 1, 1}, 1.2f, 1});
    auto brightnessAt = [&](const Image& img, Vec3 world) {
        // Project the spot on the wall (z = 3.9) to the image with the frame's camera.
        Mat4 vp = Mat4::Perspective(90, static_cast<float>(img.width) / img.height, 0.05f, 25) *
                  CameraViewMatrix({}, {});
        Vec3 p{world.x, world.y, 3.9f};
        Vec3 clip = vp.TransformPoint(p);
        // The camera stands at the origin looking along +Z, so eye depth is simply the world z.
        // For the spot at (-2, 1.5) in a 160 x 120 image this gives x = -1.5 / 3.9 and y = 1.5 /
        // 3.9, which is column 49, row 83.
        float w = p.z;  // perspective divide by eye depth
        int x = static_cast<int>((clip.x / w * 0.5f + 0.5f) * img.width);
        int y = static_cast<int>((clip.y / w * 0.5f + 0.5f) * img.height);
        return img.At(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1)).g;
    };
    lights.qualityLevel = 1;
    const Image all = Draw(lights, 160, 120);
    lights.qualityLevel = 0;
    const Image two = Draw(lights, 160, 120);
    for (Vec3 s : spots) EXPECT_GT(brightnessAt(all, s), 60) << "high quality lights every spot";
    // The last two reach nearest the camera (they sit closest to it).
    EXPECT_LT(brightnessAt(two, spots[0]), 5);
    EXPECT_LT(brightnessAt(two, spots[1]), 5);
    EXPECT_GT(brightnessAt(two, spots[2]), 60);
    EXPECT_GT(brightnessAt(two, spots[3]), 60);
}

TEST_P(RenderTest, AnySizeReadsBackTightlyPacked) {
    // Left half red, right half blue: a row stride that is off by any padding would shift the
    // seam from row to row and put the wrong colour at the row ends. Below full scale the picture
    // comes through the copy up, which must keep every channel in its place too (on whole tiles
    // the rasteriser runs it on a path of its own, so the sizes include big ones).
    struct Size { int w, h; };
    struct Look { int quality; float scale; };
    // At 333 pixels a row takes 999 bytes, which GL's default 4-byte pack alignment would pad to
    // 1000. That size comes twice, with smaller ones in between, so the same target has to shrink
    // and grow again.
    for (Size s : {Size{333, 217}, Size{1, 1}, Size{7, 401}, Size{64, 3}, Size{333, 217}, Size{640, 480}}) {
        for (Look look : {Look{0, 1}, Look{1, 1}, Look{0, 0.5f}, Look{1, 0.5f}}) {
            const int quality = look.quality;
            FrameDesc f = BaseFrame();
            f.qualityLevel = quality;
            f.settings.renderScale = look.scale;
            f.camera.farClip = 1000;
            // The two boxes are 100 wide and centred at -50 and 50, so they meet at x = 0, the
            // middle of the image, and leave no background in view.
            f.items.push_back(Box({-50, 0, 1}, {100, 100, 0.1f}, {1, 0, 0}, true));  // world -X: screen left
            f.items.push_back(Box({50, 0, 1}, {100, 100, 0.1f}, {0, 0, 1}, true));
            std::vector<uint8_t> out(5, 0xAB);  // wrong size on purpose
            std::string error;
            ASSERT_TRUE(renderer_->Render(f, s.w, s.h, target_.get(), &error)) << error;
            ASSERT_TRUE(target_->ReadRgb(out, &error)) << error;
            ASSERT_EQ(out.size(), static_cast<size_t>(s.w) * s.h * 3) << s.w << "x" << s.h;
            EXPECT_EQ(target_->Width(), s.w);
            EXPECT_EQ(target_->Height(), s.h);
            // A picture this narrow has no column clear of the seam, so only its sizes are
            // checked.
            if (s.w < 3) continue;
            Image img{s.w, s.h, out};
            int bad = 0;
            for (int y = 0; y < s.h; ++y) {
                Rgb left = img.At(0, y), right = img.At(s.w - 1, y);
                bad += !(left.r > 240 && left.b < 15 && right.b > 240 && right.r < 15);
            }
            EXPECT_EQ(bad, 0) << "rows with the wrong colours at their ends, " << s.w << "x" << s.h << " at quality "
                              << quality << ", scale " << look.scale;
            // Every pixel away from the seam, so a byte that lands in a neighbour's channel
            // anywhere along the row (not only at its ends) shows as green or a mixed colour.
            int wrong = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    // The expression is twice the distance from the pixel's centre to the seam, so
                    // pixels within 2 of it are left out. At width 64 that skips columns 30 to 33;
                    // at width 7 only columns 0 and 6 remain.
                    if (std::abs(2 * x + 1 - s.w) <= 4) continue;
                    const Rgb p = img.At(x, y);
                    const bool red = p.r > 240 && p.g < 15 && p.b < 15, blue = p.b > 240 && p.g < 15 && p.r < 15;
                    wrong += !(2 * x < s.w ? red : blue);
                }
            EXPECT_EQ(wrong, 0) << "pixels of the wrong colour, " << s.w << "x" << s.h << " at quality " << quality
                                << ", scale " << look.scale;

            // The capture's read (4 bytes a pixel, no copy) holds the same picture.
            std::vector<uint8_t> rgbx(3, 0xCD);
            ASSERT_TRUE(target_->ReadRgbx(rgbx, &error)) << error;
            ASSERT_EQ(rgbx.size(), static_cast<size_t>(s.w) * s.h * 4) << s.w << "x" << s.h;
            size_t differing = 0;
            // Only the first three bytes of each pixel are compared; the fourth has no counterpart
            // in the RGB read.
            for (size_t p = 0; p < static_cast<size_t>(s.w) * s.h; ++p)
                differing += std::memcmp(&rgbx[p * 4], &out[p * 3], 3) != 0;
            EXPECT_EQ(differing, 0u) << "pixels where the RGBX read differs, " << s.w << "x" << s.h;
        }
    }
}

TEST_P(RenderTest, DebugLinesShowOnlyWhenEnabledEvenBehindWalls) {
    FrameDesc f = BaseFrame();
    f.items.push_back(Box({0, 0, 2}, {1, 1, 0.1f}, {0.5f, 0.5f, 0.5f}));  // in front of the line
    f.debugLines.push_back({{-3, 0.1f, 4}, {3, 0.1f, 4}, {0, 1, 0}});
    // The line lands a row or two above the middle of the image.
    auto greenPixels = [](const Image& img, int fromX, int toX) {
        int n = 0;
        // A band of seven rows around the middle allows for small differences in how lines are
        // rasterised. By projection the line falls on row 33 of 64.
        for (int y = img.height / 2 - 3; y <= img.height / 2 + 3; ++y)
            for (int x = fromX; x < toX; ++x) {
                Rgb p = img.At(x, y);
                n += p.g > 200 && p.r < 60 && p.b < 60;
            }
        return n;
    };
    const Image hidden = Draw(f);
    EXPECT_EQ(greenPixels(hidden, 0, hidden.width), 0);
    f.drawDebug = true;
    const Image shown = Draw(f);
    EXPECT_GT(greenPixels(shown, 0, shown.width), shown.width / 2);
    // Where the wall is in front of the line.
    const int third = shown.width / 3;
    // The wall's near face covers about columns 34 to 62 of 96. The range checked, 36 up to 60,
    // lies wholly inside it, so green there can only come from a line drawn over the wall.
    EXPECT_GT(greenPixels(shown, third + 4, 2 * third - 4), third / 2) << "the line shows through the wall";
}

TEST_P(RenderTest, MirroredItemsAndBothSidesOfAPlaneAreLit) {
    auto centreOf = [&](DrawItem item) {
        FrameDesc f = BaseFrame();
        f.items.push_back(item);
        return Draw(f).Centre();
    };
    // The reference box's near face is at z = 2, where the planes below also stand, so distance,
    // light and fog are the same for each case.
    const Rgb reference = centreOf(Box({0, 0, 3}, {2, 2, 2}, {0.9f, 0.9f, 0.9f}));
    EXPECT_GT(reference.g, 150);
    struct Case { const char* name; DrawItem item; };
    // A negative scale on one axis reverses the triangles' winding, so the mirrored box loses its
    // near face if culling does not allow for it. The two planes are turned opposite ways, so one
    // of them shows its underside.
    const Case cases[] = {
        {"mirrored box", {Mat4::TRS({0, 0, 3}, {}, {-2, 2, 2}), Primitive::Box, {0.9f, 0.9f, 0.9f}}},
        {"plane facing the camera",
         {Mat4::TRS({0, 0, 2}, Quat::AxisAngle({1, 0, 0}, -90), {4, 1, 4}), Primitive::Plane, {0.9f, 0.9f, 0.9f}}},
        {"plane facing away",
         {Mat4::TRS({0, 0, 2}, Quat::AxisAngle({1, 0, 0}, 90), {4, 1, 4}), Primitive::Plane, {0.9f, 0.9f, 0.9f}}},
    };
    for (const Case& c : cases) EXPECT_LE(Diff(centreOf(c.item), reference), 4) << c.name;
}

TEST_P(RenderTest, EveryPrimitiveDraws) {
    for (int p = 0; p < kPrimitiveCount; ++p) {
        FrameDesc f = BaseFrame();
        // Untilted, the plane would be seen exactly edge-on from the origin and cover no pixels,
        // so it is turned to face the camera.
        Quat tilt = p == static_cast<int>(Primitive::Plane) ? Quat::AxisAngle({1, 0, 0}, -90) : Quat{};
        f.items.push_back({Mat4::TRS({0, 0, 3}, tilt, {1, 1, 1}), static_cast<Primitive>(p), {0, 0, 1}});
        Rgb c = Draw(f).Centre();
        EXPECT_GT(c.b, 150) << "primitive " << p;
        EXPECT_LT(c.r * 3, c.b) << "primitive " << p;
    }
}

// Items out of view are skipped before drawing; one whose corners all lie outside the view on
// different sides, or whose shape reaches further than a unit box, must still show.
TEST_P(RenderTest, ItemsCrossingTheViewDrawThoughTheirCornersAreOutside) {
    struct Case {
        const char* what;
        DrawItem item;
    };
    // At z = 3 the view reaches about 1.73 up and down. The cylinder's half-height is 4.1, so it
    // runs from y = -8.1 up to 0.1 and just covers the centre. Judged as a unit box it would end
    // at -1.95, below the view, and be skipped by mistake. The capsule mirrors this from above.
    const Case cases[] = {
        {"wall wider than the view", Box({0, 0, 3}, {40, 0.5f, 0.2f}, {0, 0, 1})},
        {"post taller than the view", Box({0, 0, 3}, {0.3f, 40, 0.3f}, {0, 0, 1})},
        {"cylinder reaching up from below", {Mat4::TRS({0, -4, 3}, {}, {0.3f, 4.1f, 0.3f}), Primitive::Cylinder, {0, 0, 1}}},
        {"capsule reaching down from above", {Mat4::TRS({0, 4, 3}, {}, {0.3f, 4.1f, 0.3f}), Primitive::Capsule, {0, 0, 1}}},
        {"floor under a camera looking down", {Mat4::TRS({0, -1, 0}, {}, {60, 1, 60}), Primitive::Plane, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        FrameDesc f = BaseFrame();
        if (c.item.primitive == Primitive::Plane) f.camera.rotation = Quat::LookRotation({0, -1, 0.3f});
        f.items.push_back(c.item);
        Rgb centre = Draw(f).Centre();
        EXPECT_GT(centre.b, 100) << c.what;
        EXPECT_LT(centre.r * 3, centre.b) << c.what;
    }
}

TEST_P(RenderTest, DrawsIntoTheBoundFramebufferWhenGivenNoTarget) {
    // Stands in for a window's default framebuffer.
    const int w = 40, h = 30;
    GLuint fbo = 0, rb[2] = {0, 0};
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    // Binding to GL_FRAMEBUFFER sets both the draw and the read binding, so the render without a
    // target and the read-back after it use this same framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    FrameDesc f = BaseFrame();
    f.items.push_back(Box({0, 0, 3}, {1, 1, 1}, {1, 0, 0}));
    std::string error;
    // An off-screen render in between must not steal the binding.
    ASSERT_TRUE(renderer_->Render(f, 16, 16, target_.get(), &error)) << error;
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // Render has to put the caller's binding back after drawing off-screen; otherwise the next
    // call, which passes no target, would draw somewhere else.
    EXPECT_EQ(static_cast<GLuint>(bound), fbo);
    ASSERT_TRUE(renderer_->Render(f, w, h, nullptr, &error)) << error;

    Image img{w, h, {}};
    std::vector<uint8_t> scratch;
    ASSERT_TRUE(ReadFramebufferRgb(w, h, img.rgb, scratch, &error)) << error;
    EXPECT_GT(img.Centre().r, 120);
    EXPECT_LE(Diff(img.At(0, 0), ToRgb8(f.clearColor)), 1);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, rb);
    // A surfaceless context has no usable default framebuffer: a clear failure, not a crash.
    EXPECT_FALSE(renderer_->Render(f, w, h, nullptr, &error));
    // The message has to mention the framebuffer, so a caller can tell this failure from a bad
    // size or camera.
    EXPECT_NE(error.find("framebuffer"), std::string::npos) << error;
}

// Whether every 2 x 2 block starting at even coordinates holds one colour.
bool InBlocksOfTwo(const Image& img) {
    // Blocks start at even coordinates, and an odd last row or column is ignored. The 64 x 48
    // images tested here are covered completely.
    for (int y = 0; y + 1 < img.height; y += 2)
        for (int x = 0; x + 1 < img.width; x += 2)
            if (img.At(x, y) != img.At(x + 1, y) || img.At(x, y) != img.At(x, y + 1) || img.At(x, y) != img.At(x + 1, y + 1))
                return false;
    return true;
}

TEST_P(RenderTest, RenderScaleShadesFewerPixelsAndFillsThePicture) {
    FrameDesc f = BaseFrame();
    f.qualityLevel = 0;
    f.items.push_back({Mat4::TRS({0, 0, 3}, Quat::AxisAngle({0, 0, 1}, 27), {1.5f, 1.5f, 0.1f}), Primitive::Box, {1, 0, 0}});
    // The tilted edges matter at full scale: they break up the 2 x 2 blocks, which shows that the
    // block check can fail before it is trusted on the scaled image.
    const Image full = Draw(f, 64, 48);
    // Half of 64 x 48 is 32 x 24 shaded pixels, each filling a 2 x 2 block of the output.
    f.settings.renderScale = 0.5f;
    const Image half = Draw(f, 64, 48);
    ASSERT_EQ(half.rgb.size(), full.rgb.size()) << "the picture keeps the output's size";
    EXPECT_FALSE(InBlocksOfTwo(full));
    EXPECT_TRUE(InBlocksOfTwo(half)) << "half the width and height shaded, each pixel shown twice each way";
    EXPECT_GT(half.Centre().r, 120);
    EXPECT_LE(Diff(half.At(0, 0), ToRgb8(f.clearColor)), 1);
    f.settings.renderScale = 0.1f;
    EXPECT_EQ(Draw(f, 64, 48).rgb, half.rgb) << "below the least scale it holds at 50 %";

    // A multisampled window's framebuffer cannot take the scaling copy; it gets a drawn pass.
    const int w = 64, h = 48;
    // The first framebuffer plays the multisampled window, with colour and depth. The second has a
    // single-sampled colour buffer and serves only to make the result readable.
    GLuint fbo[2] = {0, 0}, rb[3] = {0, 0, 0};
    glGenRenderbuffers(3, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(2, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[2]);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    f.settings.renderScale = 0.5f;
    std::string error;
    EXPECT_TRUE(renderer_->Render(f, w, h, nullptr, &error)) << error;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo[1]);
    // glReadPixels cannot read a multisampled framebuffer, so the samples are first resolved by a
    // blit, which needs source and destination of equal size.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The read-back takes its pixels from the read binding, which still points at the multisampled
    // buffer until this line.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo[1]);
    Image shown{w, h, {}};
    std::vector<uint8_t> scratch;
    ASSERT_TRUE(ReadFramebufferRgb(w, h, shown.rgb, scratch, &error)) << error;
    EXPECT_GT(shown.Centre().r, 120) << "the same picture, filtered";
    EXPECT_LE(Diff(shown.At(0, 0), ToRgb8(f.clearColor)), 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, fbo);
    glDeleteRenderbuffers(3, rb);
}

TEST_P(RenderTest, MaterialsPatternTheSurfaceAndFogStillCoversThem) {
    FrameDesc f = BaseFrame();
    f.qualityLevel = 0;
    f.camera.farClip = 100;
    // Ambient light alone gives the wall the same light everywhere, so variation across the
    // picture can only come from the material.
    f.ambient = {0.6f, 0.6f, 0.6f};
    f.headlight = {0, 0, 0};
    DrawItem wall = Box({0, 0, 3}, {6, 6, 0.2f}, {0.9f, 0.9f, 0.9f});
    f.items = {wall};
    auto spread = [](const Image& img) {
        int lo = 255, hi = 0;
        for (int y = 8; y < img.height - 8; ++y)
            for (int x = 8; x < img.width - 8; ++x) {
                lo = std::min(lo, img.At(x, y).g);
                hi = std::max(hi, img.At(x, y).g);
            }
        return hi - lo;
    };
    const Image plain = Draw(f, 96, 64);
    EXPECT_LE(spread(plain), 2) << "a plain wall under even light is one colour";
    std::vector<std::vector<uint8_t>> seen;
    for (int m = 1; m < kMaterialCount; ++m) {
        const auto material = static_cast<Material>(m);
        SCOPED_TRACE(MaterialName(material));
        f.items[0].material = material;
        f.items[0].uvScale = 1;
        const Image img = Draw(f, 96, 64);
        EXPECT_GE(spread(img), 8) << "the pattern shows";
        // Each image is compared with all the earlier ones, so by the end of the loop each pair of
        // materials has been compared.
        for (const auto& other : seen) EXPECT_NE(img.rgb, other) << "every material looks its own";
        seen.push_back(img.rgb);
        // Tinted: a red wall of the same material is red throughout.
        f.items[0].color = {0.9f, 0.1f, 0.1f};
        const Rgb red = Draw(f, 96, 64).Centre();
        EXPECT_GT(red.r, 2 * red.g + 5) << red.r << " " << red.g;
        // The colour goes back to the wall's own, so the next material is drawn under the same
        // conditions and a tint cannot pass for a different pattern.
        f.items[0].color = wall.color;
    }
    // The repeat size scales the pattern: half a metre a repeat fits twice the brick courses.
    f.items[0].material = Material::Brick;
    auto edgesDown = [](const Image& img) {
        int n = 0;
        // Jumps of more than 8 levels between neighbouring rows of the middle column count as
        // edges, so gentle shading within a brick is ignored.
        for (int y = 1; y < img.height; ++y) n += std::abs(img.At(img.width / 2, y).g - img.At(img.width / 2, y - 1).g) > 8;
        return n;
    };
    // A larger value stretches the pattern: at 2 one repeat covers twice the length it does at 1,
    // so fewer edges fall in the same view.
    f.items[0].uvScale = 2;
    const int coarse = edgesDown(Draw(f, 192, 128));
    f.items[0].uvScale = 1;
    const int fine = edgesDown(Draw(f, 192, 128));
    EXPECT_GT(fine, coarse + 4) << coarse << " vs " << fine;
    // Fog covers textured surfaces as it does plain ones: the same wall at the far clip is fog.
    f.camera.farClip = 3.05f;
    f.items[0].model = Mat4::TRS({0, 0, 3}, {}, {6, 6, 0.2f});
    const Image fogged = Draw(f, 96, 64);
    EXPECT_LE(spread(fogged), 6) << "the pattern has faded into the fog";
    EXPECT_LE(Diff(fogged.Centre(), ToRgb8(f.clearColor)), 6);
}

TEST_P(RenderTest, FlashlightLightsACone) {
    FrameDesc f = BaseFrame();
    f.qualityLevel = 0;
    f.ambient = {0, 0, 0};
    f.headlight = {0, 0, 0};
    f.clearColor = {0, 0, 0};
    f.camera.fovY = 90;
    f.items = {Box({0, 0, 3}, {20, 20, 0.2f}, {1, 1, 1})};
    f.flashlight.on = true;
    f.flashlight.direction = {0, 0, 1};
    f.flashlight.angle = 40;
    f.flashlight.range = 10;
    f.flashlight.color = {1, 1, 1};
    f.flashlight.intensity = 1;
    const Image on = Draw(f);
    EXPECT_GT(on.Centre().g, 100) << "bright where it points";
    // Column 4 looks about 54 degrees to the left of the axis, far outside the cone.
    EXPECT_LT(on.At(4, on.height / 2).g, 3) << "dark outside the cone (90 degrees of view, 40 of cone)";
    // This turns the beam about 27 degrees to the right. The column at three quarters of the width
    // looks about 37 degrees right, inside the cone, while the one at a quarter is over 60 degrees
    // from the beam's axis.
    f.flashlight.direction = Normalize(Vec3{0.5f, 0, 1});
    const Image turned = Draw(f);
    EXPECT_GT(turned.At(turned.width * 3 / 4, turned.height / 2).g, 100) << "the cone follows the direction";
    EXPECT_LT(turned.At(turned.width / 4, turned.height / 2).g, 3);
    f.flashlight.on = false;
    EXPECT_LT(Draw(f).Centre().g, 3) << "off, it gives no light";
}

TEST_P(RenderTest, VignetteDarkensTheCornersAndBrightnessIsAGain) {
    FrameDesc f = BaseFrame();
    f.qualityLevel = 0;
    f.ambient = {0.5f, 0.5f, 0.5f};
    f.headlight = {0, 0, 0};
    f.camera.farClip = 100;
    f.items = {Box({0, 0, 3}, {20, 20, 0.2f}, {0.8f, 0.8f, 0.8f})};
    // One plain image at quality 0 serves as the reference for both quality levels, which works
    // because the evenly lit wall fills the view and has no edges to smooth.
    const Image flat = Draw(f);
    f.vignette = 0.6f;
    for (int q : {0, 1}) {
        SCOPED_TRACE(q);
        f.qualityLevel = q;
        const Image v = Draw(f);
        EXPECT_LE(Diff(v.Centre(), flat.Centre()), 1) << "the middle stays as it was";
        EXPECT_LT(v.At(0, 0).g + 30, flat.At(0, 0).g) << "the corners darken";
    }
    f.vignette = 0;
    f.qualityLevel = 0;
    f.settings.brightness = 1.5f;
    const Image bright = Draw(f);
    // Brightness multiplies the finished colour and saturates: a level of 100 becomes 150, and
    // anything above 170 ends at 255.
    EXPECT_NEAR(bright.Centre().g, std::min(255, int(flat.Centre().g * 1.5f)), 2);
}

TEST_P(RenderTest, RejectsBadSizesAndCameras) {
    FrameDesc f = BaseFrame();
    std::string error;
    std::vector<uint8_t> out;
    // A fresh target has no picture yet, so both reads must fail and say why.
    EXPECT_FALSE(target_->ReadRgb(out, &error)) << "nothing rendered yet";
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(target_->ReadRgbx(out, &error)) << "nothing rendered yet";
    EXPECT_FALSE(error.empty());

    struct Case { const char* name; int w, h; CameraView camera; };
    const CameraView good = f.camera;
    // Each copy spoils one field. The far clip is set equal to the near clip, which leaves no
    // depth range at all.
    CameraView noFov = good, badClip = good, zeroNear = good;
    noFov.fovY = 0;
    badClip.farClip = good.nearClip;
    zeroNear.nearClip = 0;
    const Case cases[] = {{"zero width", 0, 10, good}, {"negative height", 10, -1, good},
                          {"beyond the driver limit", 100000, 8, good}, {"zero field of view", 8, 8, noFov},
                          {"far clip not past near clip", 8, 8, badClip}, {"zero near clip", 8, 8, zeroNear}};
    for (const Case& c : cases) {
        // Clearing the message first makes sure it was written by this case and not left over from
        // the one before.
        error.clear();
        f.camera = c.camera;
        EXPECT_FALSE(renderer_->Render(f, c.w, c.h, target_.get(), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // Still usable afterwards.
    f.camera = good;
    EXPECT_TRUE(renderer_->Render(f, 8, 8, target_.get(), &error)) << error;
    EXPECT_TRUE(target_->ReadRgb(out, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Apis, RenderTest, ::testing::Values(GlApi::Gl33Core, GlApi::Gles30),
                         [](const auto& info) { return std::string(GlApiName(info.param)); });

TEST(RenderQuality, OutOfRangeLevelsClamp) {
    // Levels outside the table take the nearest end: -3 acts as level 0, and 99 as the last one.
    EXPECT_EQ(QualityFor(-3).maxPointLights, QualityFor(0).maxPointLights);
    EXPECT_EQ(QualityFor(99).smoothEdges, QualityFor(kQualityLevelCount - 1).smoothEdges);
    EXPECT_LT(QualityFor(0).maxPointLights, QualityFor(1).maxPointLights);
    EXPECT_LE(QualityFor(kQualityLevelCount - 1).maxPointLights, kMaxPointLights);
}

TEST(RenderApis, DesktopAndEsProduceTheSameImage) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    FrameDesc f = BaseFrame();
    f.items.push_back(Box({0.3f, -0.2f, 3}, {1, 1, 1}, {0.8f, 0.4f, 0.2f}));
    f.items.push_back({Mat4::TRS({-1, 0, 5}, {}, {0.5f, 0.5f, 0.5f}), Primitive::Sphere, {0.2f, 0.6f, 0.9f}});
    f.lights.push_back({{0, 1, 2}, {1, 0.9f, 0.7f}, 5, 1});
    std::vector<uint8_t> images[2];
    for (GlApi api : {GlApi::Gl33Core, GlApi::Gles30}) {
        std::string error;
        // Each pass makes its own context. At the end of the pass the target, the renderer and the
        // context are destroyed in that order, so GL objects go before the context they belong to.
        auto ctx = GlContext::CreateHeadless(api, &error);
        if (!ctx) GTEST_SKIP() << "no headless " << GlApiName(api) << " context: " << error;
        auto renderer = Renderer::Create(&error);
        ASSERT_TRUE(renderer) << error;
        RenderTarget target;
        ASSERT_TRUE(renderer->Render(f, 80, 60, &target, &error)) << error;
        // The comparison serves as the index: the desktop image goes to slot 0 and the ES image to
        // slot 1.
        ASSERT_TRUE(target.ReadRgb(images[api == GlApi::Gles30], &error)) << error;
    }
    // The sizes must match before the loop below, which indexes both images by the length of the
    // first.
    ASSERT_EQ(images[0].size(), images[1].size());
    int worst = 0;
    // The bytes are promoted to int before subtracting, so 3 - 5 gives -2 and not a wrapped value.
    // A worst case of 1 allows for rounding alone.
    for (size_t i = 0; i < images[0].size(); ++i) worst = std::max(worst, std::abs(images[0][i] - images[1][i]));
    EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace hh::render
