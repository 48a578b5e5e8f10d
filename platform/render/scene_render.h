// The scene side of rendering: what objects look like, the lights, and how a camera's view of a
// running scene becomes a FrameDesc for the GL renderer.
//
// Scene files give an object a look and a light:
//   { "type": "MeshRenderer", "primitive": "box", "color": [0.6, 0.1, 0.1] }
//   { "type": "Light", "color": [1, 0.8, 0.6], "range": 6, "intensity": 1.2 }
// A MeshRenderer draws its unit primitive (see renderer.h for the sizes) at its object's world
// transform, scale included. Objects that are inactive in the scene or dead are not drawn and
// give no light; neither do disabled components.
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

    static void Describe(KindBuilder<MeshRenderer>& k);
};

// A point light at its object's world position.
class Light : public Component {
public:
    HH_KIND(Light)
    Vec3 color{1, 1, 1};   // RGB, 0..1 (above 1 for bright lamps)
    float range = 5;       // metres; no light at or beyond it
    float intensity = 1;   // multiplies `color`

    static void Describe(KindBuilder<Light>& k);
};

// The same light under the name the house's scene generator writes.
class PointLight : public Light {
public:
    HH_KIND(PointLight)
    static void Describe(KindBuilder<PointLight>& k);
};

// Registers MeshRenderer, Light and PointLight.
void RegisterRenderKinds(Registry& r);

namespace render {

// Light that belongs to the house rather than to any object: it is dark, and the player carries
// a lamp that points where the camera looks.
struct SceneLighting {
    Color ambient{0.03f, 0.03f, 0.035f};
    Color headlight{0.8f, 0.75f, 0.65f};  // black turns the headlight off
    float headlightRange = 8;             // metres
};

class SceneRenderer {
public:
    SceneLighting lighting;

    // Fills `frame` (its vectors are reused) with `camera`'s view of the scene it belongs to:
    // every drawn object and light, the camera's clip distances and background as clear and fog
    // colour, the quality level of hh::Quality::Level(), and the debug lines of this frame
    // (shown only while the debug overlay is on).
    void BuildFrame(const Camera& camera, FrameDesc& frame) const;
};

}  // namespace render
}  // namespace hh
