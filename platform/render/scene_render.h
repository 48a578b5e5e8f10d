// The scene side of rendering: what objects look like, the lights, and how a camera's view of a
// running scene becomes a FrameDesc for the GL renderer.
//
// Scene files give an object a look and a light:
//   { "type": "MeshRenderer", "primitive": "box", "color": [0.6, 0.1, 0.1] }
//   { "type": "MeshRenderer", "primitive": "box", "color": [0.8, 0.7, 0.6], "material": "wallpaper", "uvScale": 0.5 }
//   { "type": "Light", "color": [1, 0.8, 0.6], "range": 6, "intensity": 1.2, "flicker": 0.5, "swing": 0.2 }
//   { "type": "Flashlight", "on": true, "range": 12, "angle": 50, "intensity": 1.4 }   // on the camera's object
// A MeshRenderer draws its unit primitive (see renderer.h for the sizes) at its object's world
// transform, scale included, with its material's pattern laid on in world space (`uvScale`
// metres a repeat) and tinted by its colour. Objects that are inactive in the scene or dead are
// not drawn and give no light; neither do disabled components.
//
//   hh::render::SceneRenderer sr;                    // house lighting by default: dim ambient + headlight
//   hh::render::FrameDesc frame;
//   sr.BuildFrame(*camera, frame);                   // the camera's own scene, as it stands now
//   renderer->Render(frame, 1920, 1080, &target);
#pragma once

#include "platform/core/camera.h"
#include "platform/core/registry.h"
#include "platform/render/renderer.h"

namespace hh {

class Scene;

// The look of an object: one lit (or glowing) primitive.
class MeshRenderer : public Component {
public:
    HH_KIND(MeshRenderer)
    render::Primitive primitive = render::Primitive::Box;  // "box", "plane", "sphere", "cylinder", "capsule"
    Vec3 color{0.7f, 0.7f, 0.7f};                          // surface RGB, 0..1
    bool emissive = false;                                 // shows `color` unlit (lamps, signs)
    render::Material material = render::Material::Plain;   // "", "wallpaper", "plaster", "wood", "floorboards",
                                                           // "tiles", "stone", "grass", "metal", "fabric", "brick"
    float uvScale = 1;                                     // metres per repeat of the pattern; > 0

    static void Describe(KindBuilder<MeshRenderer>& k);
};

// A point light at its object's world position.
class Light : public Component {
public:
    HH_KIND(Light)
    Vec3 color{1, 1, 1};   // RGB, 0..1 (above 1 for bright lamps)
    float range = 5;       // metres; no light at or beyond it
    float intensity = 1;   // multiplies `color`
    float flicker = 0;     // 0 steady .. 1 a failing bulb that keeps dropping out
    float swing = 0;       // metres a hanging lamp sways to each side of its object; 0 still

    static void Describe(KindBuilder<Light>& k);
};

// The lamp the player carries: a cone of light from its object (the camera's) along where it
// looks. L toggles it, and so does a HUD button bound to Toggle:
//   "onClick": ["Player/Camera", "Flashlight", "Toggle"]
// A camera whose object has an enabled Flashlight gets no other light of its own: when the
// flashlight is off, only the house's lamps and a trace of ambient light remain.
class Flashlight : public Component {
public:
    HH_KIND(Flashlight)
    bool on = true;
    float range = 12;        // metres
    float angle = 50;        // full opening of the cone, degrees (5..150)
    float intensity = 1.4f;  // multiplies `color`
    Vec3 color{1, 0.93f, 0.8f};

    void Toggle() { on = !on; }
    void Update() override;
    static void Describe(KindBuilder<Flashlight>& k);
};

// The key that toggles every flashlight, by the input's key name.
inline constexpr const char* kFlashlightKey = "l";

// The same light under the name the house's scene generator writes.
class PointLight : public Light {
public:
    HH_KIND(PointLight)
    static void Describe(KindBuilder<PointLight>& k);
};

// Registers MeshRenderer, Light, PointLight and Flashlight.
void RegisterRenderKinds(Registry& r);

namespace render {

// Light that belongs to the house rather than to any object: it is dark, and the player carries
// a lamp that points where the camera looks.
struct SceneLighting {
    Color ambient{0.03f, 0.03f, 0.035f};
    Color headlight{0.8f, 0.75f, 0.65f};  // black turns the headlight off
    float headlightRange = 8;             // metres
    float darkAdaptation = 0.12f;         // share of the headlight left when a flashlight is off
    float vignette = 0.45f;               // darkening of the picture's corners, 0..1
    float glintReach = 2;                 // metres: a tagged object this close ahead holds a faint glint
};

class SceneRenderer {
public:
    SceneLighting lighting;
    RenderSettings settings;  // brightness and render scale, kept inside their bounds by the setters below

    void SetBrightness(float gain) { settings = Clamped({gain, settings.renderScale}); }
    void SetRenderScale(float scale) { settings = Clamped({settings.brightness, scale}); }

    // Fills `frame` (its vectors are reused) with `camera`'s view of the scene it belongs to:
    // every drawn object and light, the camera's clip distances and background as clear and fog
    // colour, the quality level of hh::Quality::Level(), and the debug lines of this frame
    // (shown only while the debug overlay is on). When the camera carries a Flashlight (it is
    // the player's), the tagged object straight ahead within glintReach (a door, a key: what
    // the game lets a player use) is marked to glint, with every mesh under it.
    void BuildFrame(const Camera& camera, FrameDesc& frame) const;
};

}  // namespace render
}  // namespace hh
