#include "platform/render/scene_render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_draw.h"

namespace hh {

void MeshRenderer::Describe(KindBuilder<MeshRenderer>& k) {
    // Names in the order of render::Primitive.
    k.enumField("primitive", &MeshRenderer::primitive, {"box", "plane", "sphere", "cylinder", "capsule"})
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .enumField("material", &MeshRenderer::material,
                   {"", "wallpaper", "plaster", "wood", "floorboards", "tiles", "stone", "grass", "metal", "fabric", "brick"})
        .field("uvScale", &MeshRenderer::uvScale);
}

void Light::Describe(KindBuilder<Light>& k) {
    k.field("color", &Light::color)
        .field("range", &Light::range)
        .field("intensity", &Light::intensity)
        .field("flicker", &Light::flicker)
        .field("swing", &Light::swing);
}

void PointLight::Describe(KindBuilder<PointLight>& k) {
    // The members are Light's; name the type so they convert to members of PointLight.
    k.field<Vec3>("color", &Light::color)
        .field<float>("range", &Light::range)
        .field<float>("intensity", &Light::intensity)
        .field<float>("flicker", &Light::flicker)
        .field<float>("swing", &Light::swing)
        .satisfies("Light");
}

void Flashlight::Describe(KindBuilder<Flashlight>& k) {
    k.field("on", &Flashlight::on)
        .field("range", &Flashlight::range)
        .field("angle", &Flashlight::angle)
        .field("intensity", &Flashlight::intensity)
        .field("color", &Flashlight::color)
        .handler("Toggle", &Flashlight::Toggle);
}

void Flashlight::Update() {
    if (Input::GetKeyDown(kFlashlightKey)) Toggle();
}

void RegisterRenderKinds(Registry& r) {
    r.Add<MeshRenderer>("platform/render",
                        "The look of its object: one lit or glowing primitive (box, sphere, capsule, plane) with a "
                        "colour or material.");
    r.Add<Light>("platform/render", "A point light at its object's world position.");
    r.Add<PointLight>("platform/render",
                      "A point light at its object's world position, under the name the scene generator writes.");
    r.Add<Flashlight>("platform/render",
                      "A spot light carried by the camera, toggled by a key or a bound button; with it on, the camera "
                      "gets no other light of its own.");
}

namespace render {
namespace {
Color ToColor(Vec3 v) { return {v.x, v.y, v.z}; }

float Clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // not-a-number gives 0

// A fixed pseudo-random value in [0, 1) for integer `n`.
float Hash01(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return float(n & 0xFFFFFFu) / float(0x1000000);
}

// Brightness of a flickering lamp at time `t`, 0..1: a quick uneven buzz, and now and then a
// short drop-out, deeper and more frequent as `amount` rises. `seed` keeps lamps out of step.
float FlickerFactor(float amount, double t, uint32_t seed) {
    amount = Clamp01(amount);
    if (amount <= 0) return 1;
    const double slots = t * 12.0;  // twelve chances a second for the current to falter
    const auto slot = static_cast<uint32_t>(static_cast<int64_t>(std::floor(slots)));
    const float frac = float(slots - std::floor(slots));
    // Smoothly between this slot's level and the next one's, so the light wavers rather than steps.
    const float a = Hash01(slot * 747796405u + seed), b = Hash01((slot + 1) * 747796405u + seed);
    const float level = a + (b - a) * frac * frac * (3 - 2 * frac);
    const float buzz = 1 - 0.25f * amount * level;
    // Drop-outs: a slot is dark when its own draw falls under the chance.
    const float dropChance = 0.12f * amount;
    const float drop = Hash01(slot * 2891336453u + seed * 7u + 1u) < dropChance ? 1 - 0.85f * amount : 1.0f;
    return buzz * drop;
}

// Multiplied as unsigned so the hash wraps instead of overflowing; the bits match the wrapped signed
// product, so every lamp keeps the seed (and the flicker) it had.
uint32_t SeedOf(const GameObject* o) {
    const Vec3 p = o->position();
    const auto cell = [](float v, float scale) { return static_cast<uint32_t>(int32_t(v * scale)); };
    return cell(p.x, 97.0f) * 73856093u ^ cell(p.y, 89.0f) * 19349663u ^ cell(p.z, 83.0f) * 83492791u;
}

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
    frame.settings = settings;
    frame.vignette = lighting.vignette;
    frame.flashlight = SpotLight{};
    bool playersEye = false;
    if (const Flashlight* torch = eye->GetComponent<Flashlight>(); torch && torch->enabled && torch->isAliveComponent()) {
        // The player's own lamp replaces the plain headlight; a trace of it stays as the eye's
        // adaptation to the dark, so the nearest walls never vanish entirely.
        const float keep = torch->on ? 0.0f : lighting.darkAdaptation;
        frame.headlight = {lighting.headlight.r * keep, lighting.headlight.g * keep, lighting.headlight.b * keep};
        frame.headlightRange = lighting.headlightRange * 0.5f;
        SpotLight& f = frame.flashlight;
        f.on = torch->on && torch->range > 0 && torch->intensity > 0;
        f.position = eye->position();
        f.direction = Normalize(eye->rotation() * Vec3{0, 0, 1});
        f.color = ToColor(torch->color);
        f.range = std::max(0.0f, torch->range);
        f.intensity = std::max(0.0f, torch->intensity);
        f.angle = std::clamp(torch->angle, 5.0f, 150.0f);
        playersEye = true;
    }
    Runtime* rt = Runtime::current();
    const double now = rt ? rt->time() : 0.0;

    // What the player looks at, if it is something the game gives a tag to.
    const GameObject* glinting = nullptr;
    if (playersEye && lighting.glintReach > 0) {
        RaycastHit hit;
        if (Physics::Raycast(eye->position(), eye->forward(), hit, lighting.glintReach) && hit.collider) {
            const GameObject* o = hit.gameObject();
            if (o && !o->tag.empty() && o->tag != "Untagged" && o->tag != "Player") glinting = o;
        }
    }
    auto underGlint = [&](const GameObject* o) {
        for (const GameObject* p = o; glinting && p; p = p->parent())
            if (p == glinting) return true;
        return false;
    };

    if (const Scene* scene = eye->scene()) {
        for (const auto& o : scene->objects()) {
            if (!o->activeInHierarchy()) continue;  // also false for dead objects
            for (const auto& c : o->components()) {
                if (!c->isAliveComponent() || !c->enabled) continue;
                if (auto* mesh = dynamic_cast<const MeshRenderer*>(c.get())) {
                    DrawItem item{o->localToWorld(), mesh->primitive, ToColor(mesh->color), mesh->emissive};
                    item.material = mesh->material;
                    item.uvScale = mesh->uvScale > 1e-3f ? mesh->uvScale : 1.0f;
                    item.highlight = underGlint(o.get());
                    frame.items.push_back(item);
                } else if (auto* light = dynamic_cast<const Light*>(c.get())) {
                    PointLight pl{o->position(), ToColor(light->color), light->range, light->intensity};
                    if (light->flicker > 0 || light->swing != 0) {
                        const uint32_t seed = SeedOf(o.get());
                        pl.intensity *= FlickerFactor(light->flicker, now, seed);
                        if (light->swing != 0) {
                            // A pendulum of about 1.6 s, with a slower drift across its plane.
                            const double phase = Hash01(seed) * 6.2831853;
                            const float s = light->swing;
                            pl.position.x += s * float(std::sin(now * 3.9 + phase));
                            pl.position.z += 0.35f * s * float(std::sin(now * 1.3 + phase * 0.5));
                        }
                    }
                    frame.lights.push_back(pl);
                }
            }
        }
    }

    frame.debugLines = Debug::LinesFor(rt ? rt->frameCount() : 0);
    frame.drawDebug = Debug::OverlayOn();
}

}  // namespace render
}  // namespace hh
