// Forward renderer for the house: lit primitives, point lights, a camera headlight and fog.
//
//   hh::render::FrameDesc frame;                 // plain data, filled by the game each frame
//   frame.camera = {eyePosition, eyeRotation};   // looks along rotation * (0,0,1), +Y up
//   frame.items.push_back({hh::Mat4::TRS(pos, rot, size), hh::render::Primitive::Box, {0.6f, 0.5f, 0.4f}});
//   auto renderer = hh::render::Renderer::Create(&error);   // with a GL context current
//   hh::render::RenderTarget target;             // off-screen: any size, read back as RGB
//   renderer->Render(frame, 1920, 1080, &target);
//   target.ReadRgb(pixels);                      // bottom row first
//   renderer->Render(frame, windowW, windowH, nullptr);   // into the bound (window) framebuffer
//
// Works on OpenGL 3.3 core and OpenGL ES 3.0 alike; the shading language version is picked from
// the current context. Renderer and RenderTarget own GL objects of the context that was current
// when they were made: use and destroy them with that context current, before the context goes.
//
// Shading: colour * (ambient + headlight + point lights), per pixel, Lambert only. Each light
// falls off smoothly to zero at its range. Distance fog blends towards the clear colour and is
// complete at the camera's far clip distance, so anything the far plane cuts away was already
// fog-coloured and the render distance reads as fog, not as a hard edge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hh::render {

// Unit meshes centred on the origin:
//   Box      1 x 1 x 1 (extends +-0.5 on every axis)
//   Plane    1 x 1 in XZ, facing +Y (lit from both sides)
//   Sphere   diameter 1
//   Cylinder height 2 along Y (y in [-1, 1]), diameter 1, capped
//   Capsule  height 2 along Y including the round ends (y in [-1, 1]), diameter 1
// Scale them with the item's model matrix.
enum class Primitive { Box, Plane, Sphere, Cylinder, Capsule };
inline constexpr int kPrimitiveCount = 5;

// Linear RGB, 0..1 (values above 1 are allowed for lights).
struct Color {
    float r = 0, g = 0, b = 0;
};

// Surface patterns made in code at start-up (no image files), tinted by the item's colour.
// Plain is the flat colour alone.
enum class Material { Plain, Wallpaper, Plaster, Wood, Floorboards, Tiles, Stone, Grass, Metal, Fabric, Brick };
inline constexpr int kMaterialCount = 11;
// Scene-file names in the order of Material ("" for Plain).
const char* MaterialName(Material m);

struct DrawItem {
    Mat4 model;                       // object to world
    Primitive primitive = Primitive::Box;
    Color color{1, 1, 1};             // surface colour; tints the material
    bool emissive = false;            // shows `color` as is, unlit (fog still applies)
    Material material = Material::Plain;
    float uvScale = 1;                // metres of surface per repeat of the material's pattern
    bool highlight = false;           // the object the player looks at: a faint rim shows it in the dark
};

struct PointLight {
    Vec3 position;                    // world, metres
    Color color{1, 1, 1};
    float range = 5;                  // metres; no light at or beyond this distance
    float intensity = 1;              // multiplies colour
};

// A cone of light, such as the flashlight the player carries.
struct SpotLight {
    bool on = false;
    Vec3 position;                    // world, metres
    Vec3 direction{0, 0, 1};          // unit, where the cone points
    Color color{1, 0.93f, 0.8f};
    float range = 12;                 // metres; no light at or beyond it
    float intensity = 1.4f;           // multiplies colour
    float angle = 50;                 // full opening of the cone, degrees; soft towards its edge
};

// Picture-wide settings a player chooses.
struct RenderSettings {
    float brightness = 1;             // gain on the lit picture, kMinBrightness..kMaxBrightness
    float renderScale = 1;            // share of the output's pixels actually shaded, kMinRenderScale..1
};
inline constexpr float kMinBrightness = 0.25f, kMaxBrightness = 4;
inline constexpr float kMinRenderScale = 0.5f;
// `s` with both values inside their bounds (not-a-number becomes the default).
RenderSettings Clamped(RenderSettings s);

struct CameraView {
    Vec3 position;                    // world, metres
    Quat rotation;                    // looks along rotation * (0,0,1), up is rotation * (0,1,0)
    float fovY = 60;                  // vertical field of view, degrees
    float nearClip = 0.05f;           // metres
    float farClip = 25;               // metres; fog is complete here
};

// A line segment in world space, drawn unlit and on top of everything (no depth test), so
// triggers and colliders inside walls still show.
struct DebugLine {
    Vec3 from, to;
    Color color{0, 1, 0};
};

struct FrameDesc {
    CameraView camera;
    std::vector<DrawItem> items;
    std::vector<PointLight> lights;   // beyond the quality's limit, those reaching nearest the camera win
    Color ambient{0.03f, 0.03f, 0.035f};
    Color clearColor{0.01f, 0.01f, 0.012f};  // also the fog colour
    Color headlight{0.8f, 0.75f, 0.65f};     // light at the camera that moves with it; black = off
    float headlightRange = 8;                // metres
    SpotLight flashlight;                    // a cone from the camera; while on, it replaces the headlight
    float vignette = 0;                      // darkening of the picture's corners, 0 none .. 1 strong
    RenderSettings settings;
    int qualityLevel = 1;                    // see QualityFor(); out-of-range values are clamped
    std::vector<DebugLine> debugLines;
    bool drawDebug = false;                  // debugLines are drawn only when this is set
};

// What a quality level changes; settings screens can show `name`.
struct QualityLevel {
    const char* name;
    int msaaSamples;      // off-screen targets; a window picks its own samples when created
    int maxPointLights;   // per frame, not counting the headlight and the flashlight
    bool smoothEdges;     // a last pass softens polygon edges (far cheaper than multisampling)
    bool pixelLights;     // point lights worked out per pixel; else per vertex, on finer meshes
    bool filterTextures;  // materials filtered between texels; else the nearest texel
};
inline constexpr int kQualityLevelCount = 2;
inline constexpr int kMaxPointLights = 8;   // the most any level uses

// Description of quality level `level` (0 = low, 1 = high); clamps out-of-range levels.
QualityLevel QualityFor(int level);

// View matrix for a camera at `eye` looking along rotation * (0,0,1), +Y up (maps to GL eye space
// looking down -Z).
Mat4 CameraViewMatrix(Vec3 eye, Quat rotation);

// Colour + 24-bit depth off-screen buffer. GL objects are made lazily by Renderer::Render for the
// size and sample count it needs, and released by the destructor.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)allocates for `width` x `height` pixels with `samples` MSAA samples (0 or 1 = none,
    // clamped to the driver's maximum); a no-op when nothing changes. False with a reason when
    // the size is not positive or beyond the driver's limit, or the framebuffer is incomplete.
    bool Resize(int width, int height, int samples, std::string* error = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

    // 8-bit RGB of the last frame rendered here, width*3 bytes a row without padding, bottom row
    // first; `out` is resized only when its size differs. Resolves MSAA first. False (out
    // untouched) when nothing has been rendered.
    bool ReadRgb(std::vector<uint8_t>& out, std::string* error = nullptr);
    // The same picture as GL reads it fastest: 4 bytes a pixel (red, green, blue, then a byte to
    // ignore), width*4 bytes a row, bottom row first, straight into `out` (resized only when its
    // size differs). For a capture that drops the fourth byte later, off the frame.
    bool ReadRgbx(std::vector<uint8_t>& out, std::string* error = nullptr);

private:
    friend class Renderer;
    void Release();
    bool Resolve();
    bool BindForReading(std::string* error);

    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;  // single-sample, read back
    unsigned resolveTexture_ = 0;  // the colour instead of resolveColor_ when not multisampled
    unsigned colorFbo_ = 0;        // resolveTexture_ alone, for a last pass that needs no depth
    unsigned readFormat_ = 0;      // GL_RGBA, or GL_BGRA when the colour is kept that way
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;           // only when samples_ > 1
    bool rendered_ = false;
    bool resolved_ = false;
    std::vector<uint8_t> rgba_;  // read-back scratch, reused
};

// Reads `width` x `height` pixels of the currently bound read framebuffer (single-sampled) as
// 8-bit RGB, bottom row first, through an RGBA read (far faster than GL_RGB, and the only
// form GLES accepts). `scratch` holds the RGBA copy between calls.
bool ReadFramebufferRgb(int width, int height, std::vector<uint8_t>& out, std::vector<uint8_t>& scratch,
                        std::string* error = nullptr);
// The RGBA read itself, into `out` (see RenderTarget::ReadRgbx).
bool ReadFramebufferRgbx(int width, int height, std::vector<uint8_t>& out, std::string* error = nullptr);

class Renderer {
public:
    // Compiles shaders and uploads the primitive meshes for the current context; nullptr and a
    // reason when no context is current or it is older than GL 3.3 / GLES 3.0.
    static std::unique_ptr<Renderer> Create(std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `frame` at `width` x `height` pixels into `target` (resized to fit, with the MSAA of
    // the frame's quality level), or with target == nullptr into the framebuffer bound for
    // drawing when called (a window's default framebuffer). Restores that binding afterwards.
    // False with a reason for a non-positive size or an unusable framebuffer.
    bool Render(const FrameDesc& frame, int width, int height, RenderTarget* target, std::string* error = nullptr);

    // True when the current context is OpenGL ES.
    bool IsGles() const { return gles_; }

    // For measuring where a frame's time goes: called during Render as each stage's commands are
    // handed over ("clear", "scene", "last pass"); a benchmark waits for the driver there
    // (glFinish) to time the stages one by one. Empty (the default) for no calls.
    void SetStageHook(std::function<void(const char* stage)> hook);

private:
    Renderer() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool gles_ = false;
};

}  // namespace hh::render
