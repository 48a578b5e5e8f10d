// Headless OpenGL contexts for tests, benchmarks and off-screen captures.
//
//   std::string error;
//   auto ctx = hh::render::GlContext::CreateHeadless(hh::render::GlApi::Gl33Core, &error);
//   if (!ctx) { log(error); return; }          // no EGL / no driver: a message, never a crash
//   ctx->MakeCurrent();                         // only needed on another thread, or after a switch
//   auto renderer = hh::render::Renderer::Create(&error);
//
// The context has no window surface: render into a RenderTarget. A window (SDL2) creates its own
// context instead; the renderer works with either, it only needs some context current.
// Thread-safety: one context may be current on one thread at a time; create and destroy it on any
// thread, but destroy GL objects made with it (Renderer, RenderTarget) first, with it current.
// Setting LIBGL_ALWAYS_SOFTWARE=1 before the first context pins Mesa's llvmpipe, whose output is
// reproducible bit for bit.
#pragma once

#include <memory>
#include <string>

namespace hh::render {

// Client API and version a context provides.
enum class GlApi { Gl33Core, Gles30 };

// Short name of an API for logs and test names ("gl33core", "gles30").
const char* GlApiName(GlApi api);

class GlContext {
public:
    // Creates an EGL surfaceless context, current on the calling thread when it returns; nullptr
    // and a reason in *error when EGL, the surfaceless platform or the API version is unavailable.
    static std::unique_ptr<GlContext> CreateHeadless(GlApi api, std::string* error);

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes this context current on the calling thread; false (and a reason) on failure.
    bool MakeCurrent(std::string* error = nullptr);
    // Detaches whatever context is current on the calling thread.
    static void ReleaseCurrent();

    // API this context was created for.
    GlApi Api() const { return api_; }
    // GL_VERSION and GL_RENDERER of the context, read at creation.
    const std::string& Version() const { return version_; }
    const std::string& RendererName() const { return rendererName_; }

private:
    GlContext() = default;

    GlApi api_ = GlApi::Gl33Core;
    void* display_ = nullptr;  // EGLDisplay, shared by every headless context of the process
    void* context_ = nullptr;  // EGLContext
    std::string version_;
    std::string rendererName_;
};

}  // namespace hh::render
