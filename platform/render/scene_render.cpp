#include "platform/render/scene_render.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/render/debug_draw.h"

namespace hh {

void MeshRenderer::Describe(KindBuilder<MeshRenderer>& k) {
    // Names in the order of render::Primitive.
    k.enumField("primitive", &MeshRenderer::primitive, {"box", "plane", "sphere", "cylinder", "capsule"})
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive);
}

void Light::Describe(KindBuilder<Light>& k) {
    k.field("color", &Light::color).field("range", &Light::range).field("intensity", &Light::intensity);
}

void PointLight::Describe(KindBuilder<PointLight>& k) {
    // The members are Light's; name the type so they convert to members of PointLight.
    k.field<Vec3>("color", &Light::color)
        .field<float>("range", &Light::range)
        .field<float>("intensity", &Light::intensity)
        .satisfies("Light");
}

void RegisterRenderKinds(Registry& r) {
    r.Add<MeshRenderer>("platform/render");
    r.Add<Light>("platform/render");
    r.Add<PointLight>("platform/render");
}

namespace render {
namespace {
Color ToColor(Vec3 v) { return {v.x, v.y, v.z}; }
}  // namespace

void SceneRenderer::BuildFrame(const Camera& camera, FrameDesc& frame) const {
    frame.items.clear();
    frame.lights.clear();
    const GameObject* eye = camera.gameObject();
    frame.camera = {eye->position(), eye->rotation(), camera.fieldOfView, camera.nearClip, camera.farClip};
    frame.clearColor = ToColor(camera.background);
    frame.ambient = lighting.ambient;
    frame.headlight = lighting.headlight;
    frame.headlightRange = lighting.headlightRange;
    frame.qualityLevel = std::clamp(Quality::Level(), 0, kQualityLevelCount - 1);

    if (const Scene* scene = eye->scene()) {
        for (const auto& o : scene->objects()) {
            if (!o->activeInHierarchy()) continue;  // also false for dead objects
            for (const auto& c : o->components()) {
                if (!c->isAliveComponent() || !c->enabled) continue;
                if (auto* mesh = dynamic_cast<const MeshRenderer*>(c.get()))
                    frame.items.push_back({o->localToWorld(), mesh->primitive, ToColor(mesh->color), mesh->emissive});
                else if (auto* light = dynamic_cast<const Light*>(c.get()))
                    frame.lights.push_back({o->position(), ToColor(light->color), light->range, light->intensity});
            }
        }
    }

    Runtime* rt = Runtime::current();
    frame.debugLines = Debug::LinesFor(rt ? rt->frameCount() : 0);
    frame.drawDebug = Debug::OverlayOn();
}

}  // namespace render
}  // namespace hh
