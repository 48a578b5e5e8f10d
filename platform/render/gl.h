// OpenGL for the renderer, the HUD and the window: libepoxy on desktops (GL 3.3 core or GLES 3.0,
// whichever the context is), the OpenGL ES 3.0 headers in the browser, where WebGL 2 is GLES 3.0.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hh::gl {

// True for desktop OpenGL, false for OpenGL ES, in the current context.
inline bool IsDesktop() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The current context's version as 10 * major + minor (33, 30, ...).
inline int Version() {
#if defined(__EMSCRIPTEN__)
    return 30;  // the page asks for WebGL 2 and nothing else
#else
    return epoxy_gl_version();
#endif
}

}  // namespace hh::gl
