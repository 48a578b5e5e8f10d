#include "platform/render/render_system.h"

#include <cstdlib>
#include <mutex>

#include "platform/core/camera.h"
#include "platform/io/log.h"

namespace hh {
namespace render {
namespace {

class HeadlessSource : public ContextSource {
public:
    explicit HeadlessSource(GlApi api) : api_(api) {}

    Renderer* Acquire(std::string* error) override {
        std::lock_guard lock(mutex_);
        if (!failure_.empty()) return Fail(error);
        if (!context_) {
            std::string why;
            context_ = GlContext::CreateHeadless(api_, &why);
            if (!context_) {
                failure_ = "no headless " + std::string(GlApiName(api_)) + " context: " + why;
                return Fail(error);
            }
            CloseAtExit();
            renderer_ = Renderer::Create(&why);
            if (!renderer_) {
                failure_ = "no renderer on the headless " + std::string(GlApiName(api_)) + " context: " + why;
                return Fail(error);
            }
        } else if (std::string why; !context_->MakeCurrent(&why)) {
            // Another context of this thread may have been current; a failure here is not final.
            if (error) *error = "cannot make the headless context current: " + why;
            return nullptr;
        }
        return renderer_.get();
    }

    // Frees the renderer and the context; every later Acquire fails.
    void Close() {
        std::lock_guard lock(mutex_);
        if (context_ && context_->MakeCurrent(nullptr)) renderer_.reset();
        else renderer_.release();  // its GL objects cannot be reached any more: do not touch them
        context_.reset();
        failure_ = "headless rendering has ended with the process";
    }

private:
    // The driver keeps state for a live context that only destroying the context frees. At exit
    // this handler runs before the driver's own (registered later runs first), so the context
    // still has a working driver under it.
    static void CloseAtExit();

    Renderer* Fail(std::string* error) {
        if (error) *error = failure_;
        return nullptr;
    }

    GlApi api_;
    std::mutex mutex_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::string failure_;
};

// One per API. Never freed themselves, so a render target freed during the process's exit still
// finds its source (which then refuses, and the target is left alone).
HeadlessSource* Sources() {
    static auto* sources = new HeadlessSource[2]{HeadlessSource(GlApi::Gl33Core), HeadlessSource(GlApi::Gles30)};
    return sources;
}

void HeadlessSource::CloseAtExit() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit([] {
            for (int i = 0; i < 2; ++i) Sources()[i].Close();
        });
    });
}

}  // namespace

std::shared_ptr<ContextSource> HeadlessContext(GlApi api) {
    HeadlessSource* source = &Sources()[api == GlApi::Gles30 ? 1 : 0];
    return std::shared_ptr<ContextSource>(source, [](ContextSource*) {});  // lives for the process
}

void TargetDeleter::operator()(RenderTarget* target) const {
    // A target that was rendered into owns GL objects of its source's context, which must be
    // current to free them. If it cannot be made current, those objects went with the context:
    // keep the small C++ object rather than make GL calls with no context.
    if (target->Width() == 0 || (source && source->Acquire(nullptr))) delete target;
}

}  // namespace render

RenderSystem::RenderSystem(std::shared_ptr<render::ContextSource> source) : source_(std::move(source)) {}

RenderSystem* RenderSystem::Current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->system<RenderSystem>() : nullptr;
}

render::OwnedTarget RenderSystem::NewTarget() const {
    return render::OwnedTarget(new render::RenderTarget, render::TargetDeleter{source_});
}

bool RenderSystem::RenderCamera(const Camera& camera, int width, int height, render::RenderTarget& target,
                                std::string* error) {
    render::Renderer* renderer = source_ ? source_->Acquire(error) : nullptr;
    if (!renderer) {
        if (!source_ && error) *error = "the render system has no context";
        return false;
    }
    sceneRenderer_.BuildFrame(camera, frame_);
    return renderer->Render(frame_, width, height, &target, error);
}

bool RenderSystem::ReadRgb(render::RenderTarget& target, std::vector<uint8_t>& out, std::string* error) {
    if (!source_ || !source_->Acquire(error)) return false;
    return target.ReadRgb(out, error);
}

bool RenderSystem::ReadRgbx(render::RenderTarget& target, std::vector<uint8_t>& out, std::string* error) {
    if (!source_ || !source_->Acquire(error)) return false;
    return target.ReadRgbx(out, error);
}

void RenderSystem::RenderPhase() {
    if (!source_) return;
    int width = 0, height = 0;
    source_->DrawableSize(&width, &height);
    if (width <= 0 || height <= 0) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    std::string error;
    render::Renderer* renderer = source_->Acquire(&error);
    if (renderer) {
        sceneRenderer_.BuildFrame(*camera, frame_);
        if (renderer->Render(frame_, width, height, nullptr, &error)) {
            source_->Present();
            return;
        }
    }
    if (warned_.insert(error).second) Log::Warning("cannot draw the frame: " + error);
}

namespace Graphics {
float Brightness() {
    RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->sceneRenderer().settings.brightness : render::RenderSettings{}.brightness;
}
void SetBrightness(float gain) {
    if (RenderSystem* rs = RenderSystem::Current()) rs->sceneRenderer().SetBrightness(gain);
}
float RenderScale() {
    RenderSystem* rs = RenderSystem::Current();
    return rs ? rs->sceneRenderer().settings.renderScale : render::RenderSettings{}.renderScale;
}
void SetRenderScale(float scale) {
    if (RenderSystem* rs = RenderSystem::Current()) rs->sceneRenderer().SetRenderScale(scale);
}
}  // namespace Graphics

}  // namespace hh
