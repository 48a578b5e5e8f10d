// The HUD painter on real contexts, desktop GL 3.3 and GLES 3.0: what lands in the framebuffer.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/gl_context.h"
#include "platform/ui/font.h"
#include "platform/ui/hud_draw.h"
#include "platform/ui/hud_painter.h"

namespace hh {
namespace {

constexpr int kW = 320, kH = 180;  // a 16:9 framebuffer: the canvas fills it

// A framebuffer of our own to draw into and read back.
struct Fbo {
    GLuint fbo = 0, color = 0;
    // The new framebuffer stays bound when the constructor returns. The completeness check, the
    // clear and the painter's draw in the test all depend on that binding.
    Fbo() {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    ~Fbo() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &color);
        glDeleteFramebuffers(1, &fbo);
    }
    // Rows come back bottom first, four bytes per pixel. A row is 320 * 4 = 1280 bytes, a multiple
    // of GL's default pack alignment of 4, so the rows sit in the vector without padding.
    std::vector<std::uint8_t> Read() const {
        std::vector<std::uint8_t> px(size_t(kW) * kH * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
};

// Gives the pixel's red byte, with green, blue and alpha after it. For (40, 90) the offset is (90
// * 320 + 40) * 4 = 115360. There is no bounds check, so x and y must lie inside the framebuffer.
const std::uint8_t* At(const std::vector<std::uint8_t>& px, int x, int y) { return &px[(size_t(y) * kW + size_t(x)) * 4]; }

class HudPainterTest : public ::testing::TestWithParam<render::GlApi> {};

TEST_P(HudPainterTest, DrawsShapesAndTextBlendedOverTheFrame) {
    std::string error;
    auto context = render::GlContext::CreateHeadless(GetParam(), &error);
    // A machine that can't supply this context skips the case, while a font that fails to load is
    // a real failure.
    if (!context) GTEST_SKIP() << "no headless " << render::GlApiName(GetParam()) << " context: " << error;
    auto font = Font::Load(Font::DefaultPath(), &error);
    ASSERT_NE(font, nullptr) << error;
    {
        auto painter = HudPainter::Create(font.get(), &error);
        ASSERT_NE(painter, nullptr) << error;
        Fbo target;
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 1, 1);  // the "scene": blue
        glClear(GL_COLOR_BUFFER_BIT);

        HudList l;
        HudItem red;  // opaque, left quarter
        // Items are placed in 1920x1080 canvas units, six to a framebuffer pixel. This one spans x
        // 0 to 480, which is pixels 0 to 80, so the sample at x = 40 is its middle.
        red.centre = {240, 540};
        red.size = {480, 1080};
        red.color = {1, 0, 0, 1};
        l.items.push_back(red);
        HudItem veil = red;  // half-transparent black, second quarter
        // Spans x 480 to 960, pixels 80 to 160, and is sampled at x = 120.
        veil.centre = {720, 540};
        veil.color = {0, 0, 0, 0.5f};
        l.items.push_back(veil);
        HudItem text;  // white text, right half
        text.shape = HudShape::Text;
        text.centre = {1440, 540};
        // The box runs from x 970 to 1910, so the text stays in the right half that the counting
        // loop scans.
        text.size = {940, 600};
        text.text = "HOUSE";
        text.fontSize = 250;
        text.color = {1, 1, 1, 1};
        l.items.push_back(text);
        std::vector<HudVertex> mesh;
        BuildHudMesh(l, font.get(), HudViewport::Fit(1920, 1080, kW, kH), &mesh);
        painter->Draw(mesh, kW, kH);
        std::vector<std::uint8_t> px = target.Read();

        const std::uint8_t* left = At(px, 40, 90);
        EXPECT_GT(left[0], 250);
        EXPECT_LT(left[2], 5) << "opaque red over blue";
        const std::uint8_t* veiled = At(px, 120, 90);
        // Black at alpha 0.5 leaves 255 * 0.5 = 127.5 of the blue; the tolerance of 3 absorbs
        // rounding.
        EXPECT_NEAR(veiled[2], 128, 3) << "half the blue shows through";
        EXPECT_LT(veiled[0], 5);
        // The right half holds 160 * 180 = 28800 pixels. Blended letter edges match neither test,
        // so the two counts need not add up to that.
        int white = 0, blue = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = kW / 2; x < kW; ++x) {
                const std::uint8_t* p = At(px, x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
                if (p[0] < 20 && p[2] > 230) ++blue;
            }
        EXPECT_GT(white, 500) << "the letters were drawn";
        EXPECT_GT(blue, 5000) << "between and around them the frame still shows";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

INSTANTIATE_TEST_SUITE_P(BothApis, HudPainterTest, ::testing::Values(render::GlApi::Gl33Core, render::GlApi::Gles30),
                         [](const auto& info) { return std::string(render::GlApiName(info.param)); });

}  // namespace
}  // namespace hh
