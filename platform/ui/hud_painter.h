// Draws the HUD mesh (hud_draw.h) over whatever the window shows, in one blended draw call.
//
//   auto painter = hh::HudPainter::Create(font.get(), &error);   // with a GL context current
//   painter->Draw(mesh, windowWidth, windowHeight);              // into the bound framebuffer
//
// The same shaders run on OpenGL 3.3 core and OpenGL ES 3.0 (the version line is picked from the
// current context). The painter owns GL objects of the context current at Create: draw and destroy
// it with that context current. The font's atlas is uploaded once, at Create.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/hud_draw.h"

namespace hh {

class HudPainter {
public:
    // Compiles the shaders and uploads the font atlas (a 1-texel white atlas without a font);
    // nullptr and a reason when no usable context is current.
    static std::unique_ptr<HudPainter> Create(const Font* font, std::string* error);
    ~HudPainter();
    HudPainter(const HudPainter&) = delete;
    HudPainter& operator=(const HudPainter&) = delete;

    // Draws `mesh` (window pixels, y up) over a `width` x `height` framebuffer, alpha blended,
    // without depth. Leaves blending off and the viewport at the full framebuffer.
    void Draw(const std::vector<HudVertex>& mesh, int width, int height);

private:
    HudPainter() = default;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
    int screenLocation_ = -1, atlasLocation_ = -1;
    size_t capacity_ = 0;  // vertices the buffer holds
};

}  // namespace hh
