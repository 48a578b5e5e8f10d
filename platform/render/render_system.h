// Rendering as a runtime service: where the GL context comes from, and drawing a camera.
//
//   // headless (tests, `house shot`, scripted runs): the process's one EGL context, made lazily
//   runtime.AddSystem(std::make_unique<hh::RenderSystem>(hh::render::HeadlessContext()));
//
//   // anyone who wants a picture of a camera:
//   hh::RenderSystem* rs = hh::RenderSystem::Current();           // nullptr: nothing renders
//   hh::render::OwnedTarget target = rs->NewTarget();
//   rs->RenderCamera(*camera, 640, 360, *target, &error);
//   rs->ReadRgb(*target, pixels, &error);                          // bottom row first
//
// The system does not care where its context comes from: a ContextSource makes it current and
// owns the renderer made for it. A window's source will also report a default framebuffer, and
// then the system draws the main camera into it at the end of every frame. A headless source has
// none, so a headless frame costs nothing until someone asks for a picture.
// Everything runs on the thread that steps the runtime.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_render.h"

namespace hh {
namespace render {

// A GL context and the renderer made for it.
class ContextSource {
public:
    virtual ~ContextSource() = default;
    // Makes the context current on the calling thread (creating it at the first call) and returns
    // its renderer; nullptr and a reason when there is no usable context. A failed creation is
    // remembered and not tried again.
    virtual Renderer* Acquire(std::string* error) = 0;
    // Pixels of the default framebuffer (a window's); 0 x 0 when there is none.
    virtual void DrawableSize(int* width, int* height) {
        *width = 0;
        *height = 0;
    }
    // Shows what was drawn into the default framebuffer (a window swaps its buffers).
    virtual void Present() {}
};

// The process's headless EGL context for `api`: one per API, made at the first Acquire and kept
// until the process ends, so every runtime of a test binary shares it.
std::shared_ptr<ContextSource> HeadlessContext(GlApi api = GlApi::Gl33Core);

// Releases a render target with its own context current (GL objects belong to a context).
struct TargetDeleter {
    std::shared_ptr<ContextSource> source;
    void operator()(RenderTarget* target) const;
};
using OwnedTarget = std::unique_ptr<RenderTarget, TargetDeleter>;

}  // namespace render

class RenderSystem : public RuntimeSystem {
public:
    explicit RenderSystem(std::shared_ptr<render::ContextSource> source);

    // The render system of the running runtime; nullptr when it renders nothing.
    static RenderSystem* Current();

    // An empty target (GL objects come with the first render into it), freed with this
    // system's context current, also after the system itself is gone.
    render::OwnedTarget NewTarget() const;
    // Draws `camera`'s view of its scene, as it stands now, at `width` x `height` pixels into
    // `target`. False with a reason when there is no context or the size is refused.
    bool RenderCamera(const Camera& camera, int width, int height, render::RenderTarget& target,
                      std::string* error);
    // `target`'s last picture as RGB8, bottom row first (see RenderTarget::ReadRgb).
    bool ReadRgb(render::RenderTarget& target, std::vector<uint8_t>& out, std::string* error);
    // The same as 4 bytes a pixel, the fourth to ignore (see RenderTarget::ReadRgbx).
    bool ReadRgbx(render::RenderTarget& target, std::vector<uint8_t>& out, std::string* error);

    // The lighting and frame building used for every picture.
    render::SceneRenderer& sceneRenderer() { return sceneRenderer_; }
    // What the last picture was made from.
    const render::FrameDesc& lastFrame() const { return frame_; }

    // With a default framebuffer: the main camera, drawn into it and presented.
    void RenderPhase() override;

private:
    std::shared_ptr<render::ContextSource> source_;
    render::SceneRenderer sceneRenderer_;
    render::FrameDesc frame_;      // reused from picture to picture
    std::set<std::string> warned_;  // window draw failures, each reported once
};

// The picture settings of the running runtime's render system, for options screens. Without a
// render system nothing is drawn: the setters do nothing and the getters give the defaults.
// Values are kept inside their bounds (see render::RenderSettings).
namespace Graphics {
float Brightness();
void SetBrightness(float gain);      // 1 = as lit; 0.25 .. 4
float RenderScale();
void SetRenderScale(float scale);    // share of the window's width and height shaded, 0.5 .. 1, then upscaled
}  // namespace Graphics

}  // namespace hh
