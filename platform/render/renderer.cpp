#include "platform/render/renderer.h"

#include "platform/render/gl.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>

#include "platform/io/pixels.h"
#include "platform/render/materials.h"
#include "platform/render/meshes.h"

namespace hh::render {
namespace {

std::string GlErrorText(const char* what, GLenum code) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s: GL error 0x%04X", what, static_cast<unsigned>(code));
    return buf;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Drains the GL error queue; returns the first error, or GL_NO_ERROR.
GLenum TakeGlError() {
    GLenum first = GL_NO_ERROR;
    for (GLenum e; (e = glGetError()) != GL_NO_ERROR;)
        if (first == GL_NO_ERROR) first = e;
    return first;
}

// Puts the caller's framebuffer bindings back when the scope ends, so a window's default
// framebuffer stays bound across our off-screen work.
class FramebufferBindingGuard {
public:
    FramebufferBindingGuard() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    }
    ~FramebufferBindingGuard() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
    }
    FramebufferBindingGuard(const FramebufferBindingGuard&) = delete;
    FramebufferBindingGuard& operator=(const FramebufferBindingGuard&) = delete;

private:
    GLint draw_ = 0, read_ = 0;
};

// Inverse transpose of the upper 3x3 of `m`, column-major, for transforming normals.
std::array<float, 9> NormalMatrix(const Mat4& m) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) return {a, d, g, b, e, h, c, f, i};  // flat item: any normal will do
    float s = 1.0f / det;
    // inverse(M) = adj(M)/det with adj = cofactor^T, so inverse^T = cofactor/det. The cofactor
    // matrix is [A B C; D E F; G H I] by rows; stored here by columns.
    return {A * s, D * s, G * s, B * s, E * s, H * s, C * s, F * s, I * s};
}

// Whether an item lies wholly outside the view: every corner of its primitive's box beyond one
// and the same side of the clip volume. Conservative, so nothing visible is dropped; it saves the
// rasteriser setting up and binning the many items of other rooms each frame.
bool OutsideView(const Mat4& viewProj, const Mat4& model, Primitive primitive) {
    const float hy = primitive == Primitive::Plane ? 0.0f
                     : (primitive == Primitive::Cylinder || primitive == Primitive::Capsule) ? 1.0f
                                                                                            : 0.5f;
    const Mat4 m = viewProj * model;
    unsigned all = 0x3F;  // one bit per clip plane, kept while every corner is beyond it
    for (int c = 0; c < 8 && all; ++c) {
        const float x = (c & 1) ? 0.5f : -0.5f, y = (c & 2) ? hy : -hy, z = (c & 4) ? 0.5f : -0.5f;
        float v[4];
        for (int r = 0; r < 4; ++r) v[r] = m.at(r, 0) * x + m.at(r, 1) * y + m.at(r, 2) * z + m.at(r, 3);
        unsigned out = 0;
        if (v[0] < -v[3]) out |= 1;
        if (v[0] > v[3]) out |= 2;
        if (v[1] < -v[3]) out |= 4;
        if (v[1] > v[3]) out |= 8;
        if (v[2] < -v[3]) out |= 16;
        if (v[2] > v[3]) out |= 32;
        all &= out;
    }
    return all != 0;
}

// The layout of the colour textures the frame is drawn and copied between. The software
// rasteriser copies a picture on a fast path of its own only between buffers of blue, green,
// red, alpha (its native order, and a window's) without depth, at about twice the speed of any
// other copy. Desktop GL gets that layout from an unsized RGBA texture given BGRA data; GLES
// (WebGL above all) keeps RGBA8.
struct ColorFormat {
    GLint internalFormat;
    GLenum format;
};
ColorFormat TextureColorFormat() {
#if defined(GL_BGRA)
    if (gl::IsDesktop()) return {GL_RGBA, GL_BGRA};
#endif
    return {GL_RGBA8, GL_RGBA};
}

// A colour texture of `w` x `h` in TextureColorFormat(), sampled as the nearest texel unless a
// sampler says otherwise; leaves it bound to GL_TEXTURE_2D.
GLuint MakeColorTexture(int w, int h) {
    const ColorFormat cf = TextureColorFormat();
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, cf.internalFormat, w, h, 0, cf.format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// `width` x `height` pixels of the bound read framebuffer, 4 bytes each in `format`'s order.
bool ReadPixels4(int width, int height, GLenum format, std::vector<uint8_t>& out, std::string* error);

float Determinant3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform float uInvUvScale;
uniform vec3 uCameraPos;
out vec3 vToCamera;
out vec3 vNormal;
#if TEXTURED
out vec2 vUv;
#endif
#if VERTEX_LIGHTS && LIGHT_COUNT > 0
uniform vec3 uLightPos[LIGHT_COUNT];
uniform vec3 uLightColor[LIGHT_COUNT];
uniform float uLightInvRange2[LIGHT_COUNT];
uniform vec3 uAmbient;
uniform vec3 uGlow;
out vec3 vLamps;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // Interpolates exactly as the world position would, and saves every pixel the subtraction.
    vToCamera = uCameraPos - world.xyz;
    // Unit length here, not per pixel: a box face's vertices share their normal, so it stays unit
    // across the face, and curved shapes barely notice.
    vec3 n = normalize(uNormalMatrix * aNormal);
    vNormal = n;
#if TEXTURED
    // World-space coordinates on the plane the surface faces most: patterns keep their size on
    // any item, line up across neighbouring walls, and run upright on walls.
    vec3 a = abs(n);
    vec2 uv = (a.y >= a.x && a.y >= a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
    vUv = uv * uInvUvScale;
#endif
#if VERTEX_LIGHTS && LIGHT_COUNT > 0
    // The house's lamps at the corners, blended across the face: a lamp's light spreads over
    // metres, so corners well under a metre apart (big boxes use a finer mesh) show no facets.
    vec3 lamps = uAmbient + uGlow;  // the same at every corner, so added once here, not per pixel
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 l = uLightPos[i] - world.xyz;
        float d2 = dot(l, l);
        float x = clamp(1.0 - d2 * uLightInvRange2[i], 0.0, 1.0);
        lamps += uLightColor[i] * (max(dot(n, l), 0.0) * inversesqrt(max(d2, 1e-8)) * x * x);
    }
    vLamps = lamps;
#endif
    gl_Position = uViewProj * world;
}
)";

// Lights fall off as (1 - (d/range)^2)^2: smooth, and exactly zero at the range, so a light can be
// dropped beyond its range without a visible seam.
//
// llvmpipe runs a loop with a run-time bound, and uniform arrays indexed by its counter, lane by
// lane; that cost most of a frame even with no lights at all. So LIGHT_COUNT is a compile-time
// constant (one program per count, made when first needed) and the loop unrolls into straight
// code. Branches are gone for the same reason: emissive items and textured ones have programs of
// their own, and an unlit headlight or flashlight is black with an inverse squared range of 0.
// Ranges arrive as 1/range^2 so a light needs one inverse square root and no division.
//
// The headlight and the flashlight both sit at the eye, so they are one light there: the
// flashlight while it is on, else the headlight as a cone that takes in everything. The cone's
// edge ramps linearly in the cosine and is squared, soft enough without a smoothstep.
constexpr const char* kLitFragment = R"(
in vec3 vToCamera;
in vec3 vNormal;
#if TEXTURED
in vec2 vUv;
uniform highp sampler2D uMaterial;
#endif
uniform vec3 uColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uInvFogDistance;
uniform vec3 uVignette;  // strength, 1 / width, 1 / height
#if !EMISSIVE
uniform vec3 uAmbient;
uniform vec3 uGlow;
uniform vec3 uEyeColor;
uniform float uEyeInvRange2;
uniform vec3 uEyeDir;
uniform vec2 uEyeCone;  // cosine at the edge, 1 / (cosine fully lit - cosine at the edge)
#endif
#if VERTEX_LIGHTS && LIGHT_COUNT > 0
in vec3 vLamps;
#elif LIGHT_COUNT > 0
uniform vec3 uLightPos[LIGHT_COUNT];
uniform vec3 uLightColor[LIGHT_COUNT];
uniform float uLightInvRange2[LIGHT_COUNT];
#endif
out vec4 fragColor;

float Falloff(float d2, float invRange2) {
    float x = clamp(1.0 - d2 * invRange2, 0.0, 1.0);
    return x * x;
}

void main() {
    vec3 toCamera = vToCamera;
    float cameraD2 = dot(toCamera, toCamera);
    float invCameraD = inversesqrt(max(cameraD2, 1e-8));
#if EMISSIVE
    vec3 lit = uColor;
#else
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
    float facing = max(dot(n, toCamera), 0.0) * invCameraD;
    float cone = clamp((-dot(toCamera, uEyeDir) * invCameraD - uEyeCone.x) * uEyeCone.y, 0.0, 1.0);
    vec3 eye = uEyeColor * (facing * cone * cone * Falloff(cameraD2, uEyeInvRange2));
#if VERTEX_LIGHTS && LIGHT_COUNT > 0
    vec3 light = vLamps + eye;  // ambient and glow included
#else
    vec3 light = uAmbient + uGlow + eye;
#endif
#if !VERTEX_LIGHTS && LIGHT_COUNT > 0
    vec3 worldPos = uCameraPos - toCamera;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 l = uLightPos[i] - worldPos;
        float d2 = dot(l, l);
        light += uLightColor[i] * (max(dot(n, l), 0.0) * inversesqrt(max(d2, 1e-8)) * Falloff(d2, uLightInvRange2[i]));
    }
#endif
#if TEXTURED
    vec3 lit = uColor * texture(uMaterial, vUv).rgb * light;
#else
    vec3 lit = uColor * light;
#endif
#endif
    float fog = clamp(cameraD2 * invCameraD * uInvFogDistance, 0.0, 1.0);
    vec3 c = mix(lit, uFogColor, fog);
#if VIGNETTE
    vec2 q = gl_FragCoord.xy * uVignette.yz - 0.5;
    c *= 1.0 - uVignette.x * clamp(dot(q, q) * 2.5 - 0.25, 0.0, 1.0);
#endif
    fragColor = vec4(c, 1.0);
}
)";

// The last pass when the scene was drawn into a texture first: scales it up to the output, smooths
// its edges at high quality, and darkens the corners. A single triangle covers the screen.
constexpr const char* kPostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing: two bilinear taps half a texel off on one diagonal each average a 2 x 2 block,
// so with the centre three fetches see seven of the 3 x 3 neighbours. Where their brightness
// differs, as along a polygon's edge, the pixel moves towards their average; flat areas and gentle
// texture are left alone. Far cheaper on a software rasteriser than multisampling, which
// multiplies every pixel's depth and colour work, or a wider filter.
//
// The plain copy (neither) passes the texel on whole, alpha included (the scene's alpha is 1):
// the software rasteriser's fast copy path swaps red and blue when a shader sets alpha itself.
constexpr const char* kPostFragment = R"(
in vec2 vUv;
uniform highp sampler2D uScene;
uniform vec2 uTexel;
uniform vec3 uVignette;
out vec4 fragColor;
void main() {
#if SMOOTH_EDGES || VIGNETTE
    vec3 c = texture(uScene, vUv).rgb;
#if SMOOTH_EDGES
    vec3 a = texture(uScene, vUv - uTexel * 0.5).rgb;
    vec3 b = texture(uScene, vUv + uTexel * 0.5).rgb;
    vec3 w = vec3(0.3, 0.59, 0.11);
    float la = dot(a, w), lb = dot(b, w), lc = dot(c, w);
    float contrast = max(max(la, lb), lc) - min(min(la, lb), lc);
    float edge = clamp(contrast * 6.0 - 0.1, 0.0, 0.7);
    c = mix(c, (a + b) * 0.5, edge);
#endif
#if VIGNETTE
    vec2 q = vUv - 0.5;
    c *= 1.0 - uVignette.x * clamp(dot(q, q) * 2.5 - 0.25, 0.0, 1.0);
#endif
    fragColor = vec4(c, 1.0);
#else
    fragColor = texture(uScene, vUv);
#endif
}
)";

constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProj;
out vec3 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

GLuint CompileShader(GLenum stage, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        SetError(error, std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const std::string& header, const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, header + vertex, error);
    if (!vs) return 0;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        SetError(error, std::string("shader link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

}  // namespace

const char* MaterialName(Material m) {
    static constexpr const char* kNames[kMaterialCount] = {"",      "wallpaper", "plaster", "wood",   "floorboards", "tiles",
                                                           "stone", "grass",     "metal",   "fabric", "brick"};
    const int i = static_cast<int>(m);
    return i >= 0 && i < kMaterialCount ? kNames[i] : "";
}

RenderSettings Clamped(RenderSettings s) {
    const RenderSettings d;
    s.brightness = s.brightness == s.brightness ? std::clamp(s.brightness, kMinBrightness, kMaxBrightness) : d.brightness;
    s.renderScale = s.renderScale == s.renderScale ? std::clamp(s.renderScale, kMinRenderScale, 1.0f) : d.renderScale;
    return s;
}

QualityLevel QualityFor(int level) {
    static constexpr QualityLevel kLevels[kQualityLevelCount] = {
        {"Low", 0, 2, false, false, false},
        {"High", 0, 4, true, false, true},
    };
    return kLevels[std::clamp(level, 0, kQualityLevelCount - 1)];
}

Mat4 CameraViewMatrix(Vec3 eye, Quat rotation) {
    // Rows of the world-to-eye rotation are the camera's axes in world space. GL eye space looks
    // down -Z with +X right. Our world keeps +X on the right of a camera looking along +Z with
    // +Y up (a positive yaw turns right), so the view is a mirror and triangle winding flips.
    Vec3 forward = rotation * Vec3{0, 0, 1};
    Vec3 up = rotation * Vec3{0, 1, 0};
    Vec3 right = rotation * Vec3{1, 0, 0};
    Mat4 v;
    const Vec3 rows[3] = {right, up, -forward};
    for (int r = 0; r < 3; ++r) {
        v.at(r, 0) = rows[r].x;
        v.at(r, 1) = rows[r].y;
        v.at(r, 2) = rows[r].z;
        v.at(r, 3) = -Dot(rows[r], eye);
    }
    return v;
}

// ---------------------------------------------------------------------------------------------
// RenderTarget

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (colorFbo_) glDeleteFramebuffers(1, &colorFbo_);
    colorFbo_ = readFormat_ = 0;
    GLuint fbos[2] = {resolveFbo_, msaaFbo_};
    GLuint rbs[4] = {resolveColor_, resolveDepth_, msaaColor_, msaaDepth_};
    if (resolveFbo_ || msaaFbo_) glDeleteFramebuffers(2, fbos);
    if (resolveColor_ || resolveDepth_ || msaaColor_ || msaaDepth_) glDeleteRenderbuffers(4, rbs);
    if (resolveTexture_) glDeleteTextures(1, &resolveTexture_);
    resolveFbo_ = resolveColor_ = resolveDepth_ = msaaFbo_ = msaaColor_ = msaaDepth_ = resolveTexture_ = 0;
    width_ = height_ = samples_ = 0;
    rendered_ = resolved_ = false;
}

bool RenderTarget::Resize(int width, int height, int samples, std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "render target size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive");
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = samples <= 1 ? 0 : std::min(samples, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    if (resolveFbo_ && width == width_ && height == height_ && samples == samples_) return true;

    GLint maxSize = 0, maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (samples == 0) {  // the colour is a texture then
        GLint maxTexture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        maxSize = std::min(maxSize, maxTexture);
    }
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    int limitW = std::min<int>(maxSize, maxViewport[0]), limitH = std::min<int>(maxSize, maxViewport[1]);
    if (width > limitW || height > limitH) {
        SetError(error, "render target size " + std::to_string(width) + "x" + std::to_string(height) +
                            " exceeds the driver's limit of " + std::to_string(limitW) + "x" + std::to_string(limitH));
        return false;
    }

    Release();
    TakeGlError();
    FramebufferBindingGuard guard;
    GLint previousRb = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRb);

    auto makeRb = [&](GLenum format, int rbSamples) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (rbSamples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, rbSamples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        return rb;
    };
    auto makeFbo = [&](GLuint color, GLuint colorTexture, GLuint depth) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (colorTexture)
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        else
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return fbo;
    };

    // With MSAA the single-sample buffer only receives the resolved colour, so it needs no depth,
    // and keeps the multisampled buffer's format (GLES resolves only between equal formats).
    // Without, the colour is a texture in the layout the scaling copy is fastest into.
    GLenum status = GL_FRAMEBUFFER_COMPLETE;
    if (samples == 0) {
        GLint previousTex = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTex);
        resolveTexture_ = MakeColorTexture(width, height);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTex));
        readFormat_ = TextureColorFormat().format;
        colorFbo_ = makeFbo(0, resolveTexture_, 0);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        resolveDepth_ = makeRb(GL_DEPTH_COMPONENT24, 0);
    } else {
        resolveColor_ = makeRb(GL_RGBA8, 0);
        readFormat_ = GL_RGBA;
    }
    resolveFbo_ = makeFbo(resolveColor_, resolveTexture_, resolveDepth_);
    if (status == GL_FRAMEBUFFER_COMPLETE) status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE && samples > 0) {
        msaaColor_ = makeRb(GL_RGBA8, samples);
        msaaDepth_ = makeRb(GL_DEPTH_COMPONENT24, samples);
        msaaFbo_ = makeFbo(msaaColor_, 0, msaaDepth_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRb));
    GLenum glError = TakeGlError();
    if (status != GL_FRAMEBUFFER_COMPLETE || glError != GL_NO_ERROR) {
        SetError(error, glError != GL_NO_ERROR ? GlErrorText("allocating render target", glError)
                                               : GlErrorText("render target framebuffer incomplete", status));
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

bool RenderTarget::Resolve() {
    if (resolved_) return true;
    FramebufferBindingGuard guard;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    resolved_ = TakeGlError() == GL_NO_ERROR;
    return resolved_;
}

// Reads the target in the order it keeps its colour (asking GL for another order makes the
// driver convert every pixel on its own, at about 3 ms a 1080p frame), then puts red first here.
bool RenderTarget::ReadRgb(std::vector<uint8_t>& out, std::string* error) {
    FramebufferBindingGuard guard;
    if (!BindForReading(error)) return false;
    if (readFormat_ == GL_RGBA) return ReadFramebufferRgb(width_, height_, out, rgba_, error);
    if (!ReadPixels4(width_, height_, readFormat_, rgba_, error)) return false;
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (out.size() != pixels * 3) out.resize(pixels * 3);
    BgrxToRgb(rgba_.data(), out.data(), pixels);
    return true;
}

bool RenderTarget::ReadRgbx(std::vector<uint8_t>& out, std::string* error) {
    FramebufferBindingGuard guard;
    if (!BindForReading(error)) return false;
    if (!ReadPixels4(width_, height_, readFormat_, out, error)) return false;
    if (readFormat_ != GL_RGBA) SwapRedBlue(out.data(), static_cast<size_t>(width_) * static_cast<size_t>(height_));
    return true;
}

// Resolves and binds the single-sampled picture for reading; the caller keeps the bindings.
bool RenderTarget::BindForReading(std::string* error) {
    if (!rendered_) {
        SetError(error, "nothing has been rendered into this target");
        return false;
    }
    if (!Resolve()) {
        SetError(error, "resolving the multisampled target failed");
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    return true;
}

bool ReadFramebufferRgbx(int width, int height, std::vector<uint8_t>& out, std::string* error) {
    return ReadPixels4(width, height, GL_RGBA, out, error);
}

namespace {

bool ReadPixels4(int width, int height, GLenum format, std::vector<uint8_t>& out, std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "read-back size is not positive");
        return false;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (out.size() != bytes) out.resize(bytes);
    TakeGlError();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, out.data());
    if (GLenum e = TakeGlError(); e != GL_NO_ERROR) {
        SetError(error, GlErrorText("glReadPixels", e));
        return false;
    }
    return true;
}

}  // namespace

bool ReadFramebufferRgb(int width, int height, std::vector<uint8_t>& out, std::vector<uint8_t>& scratch,
                        std::string* error) {
    if (!ReadFramebufferRgbx(width, height, scratch, error)) return false;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (out.size() != pixels * 3) out.resize(pixels * 3);
    RgbxToRgb(scratch.data(), out.data(), pixels);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Renderer

// One program of the scene shader and where its uniforms are.
struct LitProgram {
    GLuint program = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, invUvScale = -1, color = -1, ambient = -1, glow = -1,
          cameraPos = -1, eyeColor = -1, eyeInvRange2 = -1, eyeDir = -1, eyeCone = -1, lightPos = -1, lightColor = -1, lightInvRange2 = -1, fogColor = -1,
          invFogDistance = -1, vignette = -1, material = -1;
    bool emissive = false;
    uint64_t frameSet = 0;  // the frame whose shared uniforms it holds
};

struct PostProgram {
    GLuint program = 0;
    GLint scene = -1, texel = -1, vignette = -1;
};

// Which scene program draws an item.
struct ProgramKey {
    bool emissive = false;
    bool textured = false;
    bool vignette = false;  // in the scene pass; else the last pass does it
    bool vertexLights = false;  // the lamps per vertex, not per pixel
    int lights = 0;
    size_t Index() const {
        const size_t perKind = kMaxPointLights + 1;
        if (emissive) return 8 * perKind + (vignette ? 1 : 0);
        return ((vertexLights ? 4 : 0) + (vignette ? 2 : 0) + (textured ? 1 : 0)) * perKind +
               size_t(std::clamp(lights, 0, kMaxPointLights));
    }
    static constexpr size_t kCount = 8 * (kMaxPointLights + 1) + 2;
};

// Faces of big boxes and planes are split this many times a side when lamps are lit per vertex.
constexpr int kFineCells = 4;
// Items longer than this (metres) on any axis use the fine mesh then.
constexpr float kFineFrom = 1.2f;

// The materials' texels, made once for the whole process (every context uploads the same).
const std::vector<uint8_t>& MaterialTexels() {
    static const std::vector<uint8_t> texels = [] {
        std::vector<uint8_t> all;
        for (int m = 0; m < kMaterialCount; ++m) {
            std::vector<uint8_t> one = BuildMaterialTexels(static_cast<Material>(m), kMaterialTextureSize);
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }();
    return texels;
}

struct Renderer::Impl {
    std::string header;                                 // #version line and precision
    std::array<LitProgram, ProgramKey::kCount> programs{};  // compiled when first used
    std::array<PostProgram, 2> post{};                  // plain copy, edge-smoothing
    GLuint lineProgram = 0;
    GLint lineViewProj = -1;
    std::array<GpuMesh, kPrimitiveCount + 2> meshes{};  // the primitives, then the fine box and plane
    GLuint lineVao = 0, lineVbo = 0, emptyVao = 0;
    // One 2D texture per Material (not an array: the software rasteriser samples plain 2D
    // textures of 8-bit RGBA on a fast path that arrays miss, at a third of the cost).
    std::array<GLuint, kMaterialCount> materials{};
    std::array<GLuint, 2> samplers{};                   // materials' filtering: nearest, filtered
    GLuint copySampler = 0;                             // the scene texture's nearest texel
    // The scene's own colour texture and depth, used when a last pass follows.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    std::vector<float> lineScratch;       // interleaved position + colour, reused every frame
    std::vector<uint32_t> lightOrder;     // reused every frame
    std::vector<std::pair<float, uint32_t>> drawOrder;  // reused every frame
    uint64_t frameNumber = 0;
    // The output of the last frame that was found drawable. Its state is asked of the driver
    // only when the output changes: in a browser each such question makes the page wait for the
    // GPU process, at a third of the frame or more.
    struct Output {
        GLint framebuffer = -1;
        int width = 0, height = 0, targetSamples = -1;
        bool operator==(const Output&) const = default;
    };
    Output checked;
    std::function<void(const char*)> stageHook;
    void Stage(const char* name) const {
        if (stageHook) stageHook(name);
    }

    ~Impl() {
        for (GpuMesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        glDeleteVertexArrays(1, &lineVao);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteBuffers(1, &lineVbo);
        for (LitProgram& p : programs) glDeleteProgram(p.program);
        for (PostProgram& p : post) glDeleteProgram(p.program);
        glDeleteProgram(lineProgram);
        glDeleteTextures(kMaterialCount, materials.data());
        glDeleteSamplers(2, samplers.data());
        glDeleteSamplers(1, &copySampler);
        ReleaseScene();
    }

    void ReleaseScene() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneW = sceneH = 0;
    }

    // The scene texture at `w` x `h`; false with a reason when the driver refuses it.
    bool SceneBuffer(int w, int h, std::string* error) {
        if (sceneFbo && w == sceneW && h == sceneH) return true;
        ReleaseScene();
        GLint previousRb = 0, previousTex = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRb);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTex);
        sceneColor = MakeColorTexture(w, h);
        // Filtered for the edge smoothing's taps between texels; the plain copy has a sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        const GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRb));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTex));
        const GLenum e = TakeGlError();
        if (status != GL_FRAMEBUFFER_COMPLETE || e != GL_NO_ERROR) {
            SetError(error, e != GL_NO_ERROR ? GlErrorText("allocating the scene buffer", e)
                                             : GlErrorText("scene buffer incomplete", status));
            ReleaseScene();
            return false;
        }
        sceneW = w;
        sceneH = h;
        return true;
    }

    bool Build(LitProgram& p, const ProgramKey& key, std::string* error) {
        const std::string defines = "#define LIGHT_COUNT " + std::to_string(key.emissive ? 0 : key.lights) +
                                    "\n#define TEXTURED " + (key.textured && !key.emissive ? "1" : "0") +
                                    "\n#define EMISSIVE " + (key.emissive ? "1" : "0") +
                                    "\n#define VIGNETTE " + (key.vignette ? "1" : "0") +
                                    "\n#define VERTEX_LIGHTS " + (key.vertexLights && !key.emissive ? "1" : "0") + "\n";
        p.program = LinkProgram(header + defines, kLitVertex, kLitFragment, error);
        if (!p.program) return false;
        auto loc = [&](const char* name) { return glGetUniformLocation(p.program, name); };
        p.model = loc("uModel");
        p.viewProj = loc("uViewProj");
        p.normalMatrix = loc("uNormalMatrix");
        p.invUvScale = loc("uInvUvScale");
        p.color = loc("uColor");
        p.ambient = loc("uAmbient");
        p.glow = loc("uGlow");
        p.cameraPos = loc("uCameraPos");
        p.eyeColor = loc("uEyeColor");
        p.eyeInvRange2 = loc("uEyeInvRange2");
        p.eyeDir = loc("uEyeDir");
        p.eyeCone = loc("uEyeCone");
        p.lightPos = loc("uLightPos");
        p.lightColor = loc("uLightColor");
        p.lightInvRange2 = loc("uLightInvRange2");
        p.fogColor = loc("uFogColor");
        p.invFogDistance = loc("uInvFogDistance");
        p.vignette = loc("uVignette");
        p.material = loc("uMaterial");
        p.emissive = key.emissive;
        if (p.material >= 0) {
            glUseProgram(p.program);
            glUniform1i(p.material, 0);
        }
        return true;
    }

    LitProgram* Program(const ProgramKey& key, std::string* error) {
        LitProgram& p = programs[key.Index()];
        if (!p.program && !Build(p, key, error)) return nullptr;
        return &p;
    }

    // The last pass: the edge smoothing with the vignette, or the plain copy (its vignette was
    // drawn with the scene, so it stays a bare copy the rasteriser can run on its fast path).
    PostProgram* Post(bool smooth, std::string* error) {
        PostProgram& p = post[smooth ? 1 : 0];
        if (p.program) return &p;
        const char* defines = smooth ? "#define SMOOTH_EDGES 1\n#define VIGNETTE 1\n" : "#define SMOOTH_EDGES 0\n#define VIGNETTE 0\n";
        p.program = LinkProgram(header + defines, kPostVertex, kPostFragment, error);
        if (!p.program) return nullptr;
        p.scene = glGetUniformLocation(p.program, "uScene");
        p.texel = glGetUniformLocation(p.program, "uTexel");
        p.vignette = glGetUniformLocation(p.program, "uVignette");
        glUseProgram(p.program);
        glUniform1i(p.scene, 0);
        return &p;
    }
};

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    const GLubyte* versionText = glGetString(GL_VERSION);
    if (!versionText) {
        SetError(error, "no OpenGL context is current");
        return nullptr;
    }
    const bool gles = !gl::IsDesktop();
    const int version = gl::Version();
    if (version < (gles ? 30 : 33)) {
        SetError(error, std::string("OpenGL 3.3 or OpenGL ES 3.0 needed, the context is ") +
                            reinterpret_cast<const char*>(versionText));
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer);
    r->gles_ = gles;
    r->impl_ = std::make_unique<Impl>();
    Impl& im = *r->impl_;
    TakeGlError();

    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
    im.header = header;
    // The programs every frame needs are made now; others when first used.
    if (!im.Program({true, false, true, false, 0}, error) || !im.Program({false, false, true, false, 0}, error))
        return nullptr;
    im.lineProgram = LinkProgram(header, kLineVertex, kLineFragment, error);
    if (!im.lineProgram) return nullptr;
    im.lineViewProj = glGetUniformLocation(im.lineProgram, "uViewProj");

    for (int p = 0; p < kPrimitiveCount + 2; ++p) {
        MeshData data = p < kPrimitiveCount ? BuildPrimitiveMesh(static_cast<Primitive>(p))
                                            : BuildFineMesh(p == kPrimitiveCount ? Primitive::Box : Primitive::Plane, kFineCells);
        GpuMesh& m = im.meshes[p];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glGenVertexArrays(1, &im.lineVao);
    glBindVertexArray(im.lineVao);
    glGenBuffers(1, &im.lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, im.lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenVertexArrays(1, &im.emptyVao);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Mipmaps keep distant patterns from shimmering; the nearest mip level, filtered within it,
    // costs the software rasteriser far less than blending two levels and looks the same here.
    GLint previousTex = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTex);
    glGenTextures(kMaterialCount, im.materials.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const size_t layerBytes = size_t(kMaterialTextureSize) * kMaterialTextureSize * 4;
    for (int m = 0; m < kMaterialCount; ++m) {
        glBindTexture(GL_TEXTURE_2D, im.materials[size_t(m)]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMaterialTextureSize, kMaterialTextureSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, MaterialTexels().data() + layerBytes * size_t(m));
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // How the materials are filtered is the quality level's choice (a sampler each): mipmaps
    // always, so distant patterns do not shimmer; within a mip level, nearest texels at low
    // quality (on the software rasteriser filtering costs about a fifth of the frame) and
    // filtered ones at high quality. The nearest mip level either way: blending two levels costs
    // as much again and looks the same in these dim rooms.
    glGenSamplers(2, im.samplers.data());
    for (int q = 0; q < 2; ++q) {
        const GLuint sm = im.samplers[size_t(q)];
        glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, q ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
        glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, q ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glGenSamplers(1, &im.copySampler);
    glSamplerParameteri(im.copySampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(im.copySampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(im.copySampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(im.copySampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTex));

    if (GLenum e = TakeGlError(); e != GL_NO_ERROR) {
        SetError(error, GlErrorText("creating renderer resources", e));
        return nullptr;
    }
    return r;
}

Renderer::~Renderer() = default;

void Renderer::SetStageHook(std::function<void(const char* stage)> hook) { impl_->stageHook = std::move(hook); }

bool Renderer::Render(const FrameDesc& frame, int width, int height, RenderTarget* target, std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "frame size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive");
        return false;
    }
    const CameraView& cam = frame.camera;
    if (!(cam.fovY > 0 && cam.fovY < 180) || !(cam.nearClip > 0) || !(cam.farClip > cam.nearClip)) {
        SetError(error, "camera needs 0 < fovY < 180 and 0 < nearClip < farClip");
        return false;
    }
    const QualityLevel quality = QualityFor(frame.qualityLevel);
    const RenderSettings settings = Clamped(frame.settings);
    Impl& im = *impl_;
    FramebufferBindingGuard guard;

    GLint output = 0;  // the framebuffer the picture ends in
    if (target) {
        if (!target->Resize(width, height, quality.msaaSamples, error)) return false;
        output = static_cast<GLint>(target->samples_ > 0 ? target->msaaFbo_ : target->resolveFbo_);
    } else {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    }
    // A new output is checked, and the frame's GL errors with it (others' errors are drained
    // first, so that what is reported is ours). Frames into an output already found drawable
    // skip both: nothing they do can newly fail but for a fault in this code.
    const Impl::Output current{output, width, height, target ? target->samples_ : -1};
    const bool newOutput = !(current == im.checked);
    if (newOutput) {
        im.checked = {};
        TakeGlError();
        if (!target) {
            if (GLenum status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
                SetError(error, GlErrorText("the bound framebuffer cannot be drawn to", status));
                return false;
            }
        }
    }

    // Below full scale, or to smooth edges, the scene goes into a texture first and a last pass
    // brings it to the output.
    const int sceneW = std::max(1, static_cast<int>(std::lround(float(width) * settings.renderScale)));
    const int sceneH = std::max(1, static_cast<int>(std::lround(float(height) * settings.renderScale)));
    const bool lastPass = quality.smoothEdges || sceneW != width || sceneH != height;
    if (lastPass) {
        if (!im.SceneBuffer(sceneW, sceneH, error)) return false;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, im.sceneFbo);
    } else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(output));
    }

    // Other passes (a HUD, a window toolkit) may have left any of this state behind.
    glViewport(0, 0, sceneW, sceneH);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    im.Stage("clear");

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 viewProj = Mat4::Perspective(cam.fovY, aspect, cam.nearClip, cam.farClip) *
                          CameraViewMatrix(cam.position, cam.rotation);

    // Lights whose sphere of influence comes nearest the camera matter most to what is on screen.
    im.lightOrder.clear();
    for (uint32_t i = 0; i < frame.lights.size(); ++i)
        if (frame.lights[i].range > 0 && frame.lights[i].intensity > 0) im.lightOrder.push_back(i);
    const size_t lightCount = std::min<size_t>(im.lightOrder.size(), static_cast<size_t>(quality.maxPointLights));
    auto reach = [&](uint32_t i) { return Length(frame.lights[i].position - cam.position) - frame.lights[i].range; };
    std::partial_sort(im.lightOrder.begin(), im.lightOrder.begin() + static_cast<std::ptrdiff_t>(lightCount),
                      im.lightOrder.end(), [&](uint32_t a, uint32_t b) { return reach(a) < reach(b); });
    float lightPos[kMaxPointLights * 3], lightColor[kMaxPointLights * 3], lightInvRange2[kMaxPointLights];
    for (size_t k = 0; k < lightCount; ++k) {
        const PointLight& l = frame.lights[im.lightOrder[k]];
        lightPos[k * 3 + 0] = l.position.x;
        lightPos[k * 3 + 1] = l.position.y;
        lightPos[k * 3 + 2] = l.position.z;
        lightColor[k * 3 + 0] = l.color.r * l.intensity;
        lightColor[k * 3 + 1] = l.color.g * l.intensity;
        lightColor[k * 3 + 2] = l.color.b * l.intensity;
        lightInvRange2[k] = 1.0f / (l.range * l.range);
    }

    ++im.frameNumber;
    const bool headlightOn = frame.headlightRange > 0;
    const SpotLight& spot = frame.flashlight;
    const bool spotOn = spot.on && spot.range > 0 && spot.intensity > 0;
    // The cone is fully lit within 60 % of its half-angle and fades out to its edge.
    const float halfAngle = std::clamp(spot.angle, 1.0f, 170.0f) * 0.5f * 3.14159265f / 180.0f;
    const float cosEdge = std::cos(halfAngle), cosFull = std::cos(halfAngle * 0.6f);
    const Vec3 spotDir = Normalize(spot.direction);
    const float vignette = std::clamp(frame.vignette, 0.0f, 1.0f);
    // Uniforms the whole frame shares, set once a frame in each program that draws.
    auto setFrameUniforms = [&](LitProgram& p) {
        if (p.frameSet == im.frameNumber) return;
        p.frameSet = im.frameNumber;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m.data());
        glUniform3f(p.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        glUniform3f(p.fogColor, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b);
        glUniform1f(p.invFogDistance, 1.0f / cam.farClip);
        glUniform3f(p.vignette, vignette, 1.0f / float(sceneW), 1.0f / float(sceneH));
        if (p.emissive) return;
        glUniform3f(p.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
        if (spotOn) {
            const float k = spot.intensity;
            glUniform3f(p.eyeColor, spot.color.r * k, spot.color.g * k, spot.color.b * k);
            glUniform1f(p.eyeInvRange2, 1.0f / (spot.range * spot.range));
            glUniform3f(p.eyeDir, spotDir.x, spotDir.y, spotDir.z);
            glUniform2f(p.eyeCone, cosEdge, 1.0f / std::max(cosFull - cosEdge, 1e-4f));
        } else {
            const Color head = headlightOn ? frame.headlight : Color{0, 0, 0};
            glUniform3f(p.eyeColor, head.r, head.g, head.b);
            glUniform1f(p.eyeInvRange2, headlightOn ? 1.0f / (frame.headlightRange * frame.headlightRange) : 0.0f);
            glUniform3f(p.eyeDir, 0, 0, 1);
            glUniform2f(p.eyeCone, -2, 1);  // every direction fully lit
        }
        if (lightCount > 0) {
            glUniform3fv(p.lightPos, static_cast<GLsizei>(lightCount), lightPos);
            glUniform3fv(p.lightColor, static_cast<GLsizei>(lightCount), lightColor);
            glUniform1fv(p.lightInvRange2, static_cast<GLsizei>(lightCount), lightInvRange2);
        }
    };

    // Nearest first: the depth test then turns away hidden pixels before they are shaded, which
    // is most of the saving on a software rasteriser.
    im.drawOrder.clear();
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const Mat4& m = frame.items[i].model;
        if (OutsideView(viewProj, m, frame.items[i].primitive)) continue;
        const Vec3 at{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
        const Vec3 d = at - cam.position;
        im.drawOrder.push_back({Dot(d, d), i});
    }
    std::stable_sort(im.drawOrder.begin(), im.drawOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    GLint previousTex = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTex);
    glBindSampler(0, im.samplers[quality.filterTextures ? 1 : 0]);
    int boundMaterial = -1;

    const float gain = settings.brightness;
    const LitProgram* bound = nullptr;
    int boundMesh = -1;
    for (const auto& [distance, index] : im.drawOrder) {
        const DrawItem& item = frame.items[index];
        const int p = static_cast<int>(item.primitive);
        if (p < 0 || p >= kPrimitiveCount) continue;
        const int material = static_cast<int>(item.material);
        const bool textured = !item.emissive && material > 0 && material < kMaterialCount;
        LitProgram* program = im.Program(
            {item.emissive, textured, !quality.smoothEdges, !quality.pixelLights, static_cast<int>(lightCount)}, error);
        if (!program) return false;
        if (program != bound) {
            glUseProgram(program->program);
            setFrameUniforms(*program);
            bound = program;
        }
        int mesh = p;
        if (!quality.pixelLights && !item.emissive && lightCount > 0 &&
            (item.primitive == Primitive::Box || item.primitive == Primitive::Plane)) {
            const float sx = Length(Vec3{item.model.at(0, 0), item.model.at(1, 0), item.model.at(2, 0)});
            const float sy = Length(Vec3{item.model.at(0, 1), item.model.at(1, 1), item.model.at(2, 1)});
            const float sz = Length(Vec3{item.model.at(0, 2), item.model.at(1, 2), item.model.at(2, 2)});
            if (std::max({sx, sy, sz}) > kFineFrom) mesh = item.primitive == Primitive::Box ? kPrimitiveCount : kPrimitiveCount + 1;
        }
        if (mesh != boundMesh) {
            glBindVertexArray(im.meshes[mesh].vao);
            boundMesh = mesh;
            // The plane is a single sheet, so it must show from both sides.
            if (item.primitive == Primitive::Plane) glDisable(GL_CULL_FACE); else glEnable(GL_CULL_FACE);
        }
        // The view mirrors (see CameraViewMatrix); a mirroring model matrix mirrors back.
        glFrontFace(Determinant3(item.model) < 0 ? GL_CCW : GL_CW);
        glUniformMatrix4fv(program->model, 1, GL_FALSE, item.model.m.data());
        if (!item.emissive) {
            const std::array<float, 9> nm = NormalMatrix(item.model);
            glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, nm.data());
            // The looked-at object holds a little light of its own, so it can be found in the dark.
            const Color glow = item.highlight ? Color{0.09f, 0.08f, 0.06f} : Color{0, 0, 0};
            glUniform3f(program->glow, glow.r, glow.g, glow.b);
        }
        if (textured) {
            if (material != boundMaterial) {
                glBindTexture(GL_TEXTURE_2D, im.materials[size_t(material)]);
                boundMaterial = material;
            }
            glUniform1f(program->invUvScale, 1.0f / (item.uvScale > 1e-3f ? item.uvScale : 1.0f));
        }
        glUniform3f(program->color, item.color.r * gain, item.color.g * gain, item.color.b * gain);
        glDrawElements(GL_TRIANGLES, im.meshes[mesh].indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    glFrontFace(GL_CCW);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTex));
    im.Stage("scene");

    if (lastPass) {
        // Scaling alone is a copy of the nearest texel (filtering costs the software rasteriser a
        // third more, and in a dark room nobody sees it) as a pass of our own: between buffers of
        // its native layout (see TextureColorFormat) the rasteriser runs such a pass on its fast
        // copy path, which glBlitFramebuffer's own shader never reaches. A multisampled window
        // takes the pass as well, where a blit would be refused.
        PostProgram* post = im.Post(quality.smoothEdges, error);
        if (!post) return false;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target && target->colorFbo_ ? target->colorFbo_ : static_cast<GLuint>(output));
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(post->program);
        if (quality.smoothEdges) {
            glUniform2f(post->texel, 1.0f / float(sceneW), 1.0f / float(sceneH));
            glUniform3f(post->vignette, vignette, 0, 0);  // else the scene pass did it
        } else {
            glBindSampler(0, im.copySampler);
        }
        GLint previous2d = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous2d);
        glBindTexture(GL_TEXTURE_2D, im.sceneColor);
        glBindVertexArray(im.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous2d));
        glBindSampler(0, 0);
        glEnable(GL_DEPTH_TEST);
    }
    if (lastPass) im.Stage("last pass");
    if (frame.drawDebug && !frame.debugLines.empty()) {
        im.lineScratch.clear();
        for (const DebugLine& l : frame.debugLines)
            im.lineScratch.insert(im.lineScratch.end(), {l.from.x, l.from.y, l.from.z, l.color.r, l.color.g, l.color.b,
                                                         l.to.x, l.to.y, l.to.z, l.color.r, l.color.g, l.color.b});
        // On the finished picture at the output's full size, so no pass blurs or scales them.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(output));
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(im.lineProgram);
        glUniformMatrix4fv(im.lineViewProj, 1, GL_FALSE, viewProj.m.data());
        glBindVertexArray(im.lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, im.lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(im.lineScratch.size() * sizeof(float)),
                     im.lineScratch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(frame.debugLines.size() * 2));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnable(GL_DEPTH_TEST);
    }

    glBindVertexArray(0);
    glUseProgram(0);

    if (target) {
        target->rendered_ = true;
        target->resolved_ = target->samples_ == 0;
    }
    if (newOutput) {
        if (GLenum e = TakeGlError(); e != GL_NO_ERROR) {
            SetError(error, GlErrorText("rendering the frame", e));
            return false;
        }
        im.checked = current;
    }
    return true;
}

}  // namespace hh::render
