/*
 * Creates off-screen OpenGL contexts through EGL without a window, and in browser builds swaps in
 * stubs that report failure. CreateHeadless works in a fixed order: fetch the shared display, bind
 * the client API, pick a config, create the context, make it current, then check what the driver
 * delivered. A step that fails leaves its reason in the error string and yields null. Each
 * GlContext owns its EGLContext, while the display belongs to the whole process.
 */
#include "platform/render/gl_context.h"

namespace hh::render {

const char* GlApiName(GlApi api) {
    return api == GlApi::Gles30 ? "gles30" : "gl33core";
}

}  // namespace hh::render

#if defined(__EMSCRIPTEN__)

// The browser has no headless contexts: its one context belongs to the page's canvas.
namespace hh::render {

std::unique_ptr<GlContext> GlContext::CreateHeadless(GlApi, std::string* error) {
    if (error) *error = "there are no headless OpenGL contexts in the browser";
    return nullptr;
}
// No context can be created in this build, so there is nothing to release.
GlContext::~GlContext() = default;
bool GlContext::MakeCurrent(std::string* error) {
    if (error) *error = "there are no headless OpenGL contexts in the browser";
    return false;
}
void GlContext::ReleaseCurrent() {}

}  // namespace hh::render

#else

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace hh::render {
namespace {

// True when the space-separated extension list `list` contains `name` as a whole word.
bool HasToken(const char* list, const char* name) {
    // eglQueryString returns null on failure; that counts as having no extensions.
    if (!list) return false;
    size_t n = std::strlen(name);
    // A bare strstr would accept a longer name. Looking for "EGL_EXT_platform_base" (21
    // characters), a hit inside "EGL_EXT_platform_base2" fails endOk on the '2', and the search
    // resumes 21 characters further on. The name must not be empty, or the step would be zero.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

std::string EglErrorText(const char* what) {
    char buf[96];
    // eglGetError reports the calling thread's latest EGL call and resets the code, so this must
    // run before any other EGL call follows the failed one.
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

// eglTerminate is not reference counted, so one display serves every headless context and stays
// initialised for the life of the process; terminating it under a live context would break it.
struct SharedDisplay {
    std::mutex mutex;
    // Set before the first attempt, so a failure is remembered too: later callers get the same
    // error text and nothing is retried.
    bool tried = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    std::string error;
};

SharedDisplay& Shared() {
    static SharedDisplay shared;
    return shared;
}

EGLDisplay AcquireDisplay(std::string* error) {
    SharedDisplay& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.tried) {
        s.tried = true;
        if (!epoxy_has_egl()) {
            s.error = "EGL is not available (libEGL could not be loaded)";
        } else {
            // Without a display this query lists the client extensions, which must be checked
            // before a platform display can be requested.
            const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
            if (!HasToken(clientExt, "EGL_EXT_platform_base") ||
                !HasToken(clientExt, "EGL_MESA_platform_surfaceless")) {
                s.error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing)";
            } else {
                // The EXT entry point, not EGL 1.5's eglGetPlatformDisplay: the latter aborts inside
                // libepoxy on this driver stack.
                EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
                EGLint major = 0, minor = 0;
                if (d == EGL_NO_DISPLAY) {
                    s.error = EglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
                } else if (!eglInitialize(d, &major, &minor)) {
                    s.error = EglErrorText("eglInitialize");
                } else if (!HasToken(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
                    s.error = "EGL display lacks EGL_KHR_surfaceless_context";
                } else {
                    // Stored only after every check has passed, so a display other than
                    // EGL_NO_DISPLAY is initialised and supports contexts without surfaces, which
                    // MakeCurrent relies on.
                    s.display = d;
                }
            }
        }
    }
    if (s.display == EGL_NO_DISPLAY && error) *error = s.error;
    return s.display;
}

EGLConfig ChooseConfig(EGLDisplay display, EGLint renderableBit) {
    // Pbuffer-capable RGBA8 first; any config of the right API second. We only ever render
    // into framebuffer objects, so the config's own buffers are never used.
    const EGLint preferred[] = {EGL_RENDERABLE_TYPE, renderableBit, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    // The surface type is spelled out because leaving it off means EGL's default, which demands
    // window support.
    const EGLint fallback[] = {EGL_RENDERABLE_TYPE, renderableBit, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
    for (const EGLint* attribs : {preferred, fallback}) {
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as
        // well.
        if (eglChooseConfig(display, attribs, &config, 1, &count) && count > 0) return config;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::CreateHeadless(GlApi api, std::string* error) {
    std::string localError;
    std::string* err = error ? error : &localError;
    EGLDisplay display = AcquireDisplay(err);
    if (display == EGL_NO_DISPLAY) return nullptr;

    const bool es = api == GlApi::Gles30;
    // eglCreateContext creates a context for whichever API is bound on this thread, so binding
    // comes first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        *err = EglErrorText(es ? "eglBindAPI(OpenGL ES)" : "eglBindAPI(OpenGL)");
        return nullptr;
    }
    EGLConfig config = ChooseConfig(display, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT);
    if (!config) {
        *err = std::string("no EGL config supports ") + (es ? "OpenGL ES 3" : "desktop OpenGL");
        return nullptr;
    }
    const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttribs : glAttribs);
    if (context == EGL_NO_CONTEXT) {
        *err = EglErrorText(es ? "eglCreateContext(OpenGL ES 3.0)" : "eglCreateContext(OpenGL 3.3 core)");
        return nullptr;
    }

    // From here the object owns the context, so each early return below destroys it. The fields
    // are filled before MakeCurrent, which reads all three.
    std::unique_ptr<GlContext> ctx(new GlContext);
    ctx->api_ = api;
    ctx->display_ = display;
    ctx->context_ = context;
    if (!ctx->MakeCurrent(err)) return nullptr;

    const int version = epoxy_gl_version();  // 10 * major + minor
    // The equality catches a mismatch either way: desktop GL when ES was asked for, or the
    // reverse. Newer versions pass, so ES 3.2 (32) satisfies 30, while desktop 3.2 fails against
    // 33.
    if (epoxy_is_desktop_gl() == es || version < (es ? 30 : 33)) {
        *err = std::string("driver returned a context of the wrong API or version: ") +
               reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return nullptr;
    }
    ctx->version_ = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ctx->rendererName_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return ctx;
}

GlContext::~GlContext() {
    auto display = static_cast<EGLDisplay>(display_);
    auto context = static_cast<EGLContext>(context_);
    if (context == EGL_NO_CONTEXT) return;
    // EGL puts off destroying a context that is still current, so it is detached first. This sees
    // only the calling thread; if current on another, the context lingers until released there.
    if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

bool GlContext::MakeCurrent(std::string* error) {
    // The bound API is per thread, and eglMakeCurrent consults it on some drivers.
    eglBindAPI(api_ == GlApi::Gles30 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_))) {
        if (error) *error = EglErrorText("eglMakeCurrent");
        return false;
    }
    return true;
}

void GlContext::ReleaseCurrent() {
    // The display is asked of EGL because this function is static and may be detaching a context
    // made elsewhere; with none current there is nothing to do.
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace hh::render

#endif  // __EMSCRIPTEN__
