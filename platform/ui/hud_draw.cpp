/*
 * Turns the HUD widgets of a scene into triangles in two steps. CollectHud walks the active
 * objects under a canvas and appends plain HudItems, in canvas units, to a HudList, with the Add
 * functions choosing the colours and parts of each widget. BuildHudMesh then turns that list into
 * vertices in window pixels, using a HudViewport for the scale and offset and a Font for the text.
 * List order is kept all the way through, so a part that must lie on top has to be added later.
 */
#include "platform/ui/hud_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/touch.h"
#include "platform/core/scene.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"

namespace hh {

namespace {

// The look of the widgets: dark wood and bone, like the house.
constexpr Rgba kLabel{0.95f, 0.92f, 0.85f, 1};
constexpr Rgba kLabelGreyed{0.62f, 0.6f, 0.57f, 1};
// The empty track: lighter than the panels' near-black, with a frame that stands out from
// them, so a slider near its minimum still shows how far it could go.
constexpr Rgba kTrack{0.24f, 0.22f, 0.19f, 1};
constexpr Rgba kTrackRim{0.55f, 0.5f, 0.43f, 1};
constexpr Rgba kTrackFill{0.62f, 0.5f, 0.32f, 1};
constexpr Rgba kHandle{0.9f, 0.86f, 0.78f, 1};
constexpr Rgba kControlOutline{1, 1, 1, 0.16f};
constexpr Rgba kFocusRim{1.0f, 0.85f, 0.45f, 1};  // the pad's focus
constexpr Rgba kChosen{0.62f, 0.5f, 0.32f, 0.95f};    // the option in force: the slider's brass
constexpr Rgba kChosenInk{0.1f, 0.08f, 0.06f, 1};
constexpr Rgba kKnob{0.85f, 0.8f, 0.72f, 0.22f};
constexpr float kLineSpacing = 1.15f;  // line advance per pixel of font size

Rgba WithAlpha(Vec3 c, float a) { return {c.x, c.y, c.z, a}; }

// The weights add up to 1, so a grey of 0.7 has a luminance of 0.7. AddImage compares the result
// with a threshold to choose dark or light caption ink.
float Luminance(Vec3 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

// Towards a flat grey: what a widget looks like when it cannot be used.
Rgba Greyed(Rgba c) {
    // Mixes the luminance half and half with 0.3, which squeezes colours in 0..1 into greys from
    // 0.15 (black) to 0.65 (white). Disabled widgets therefore lose contrast as well as colour,
    // and the lower alpha fades them further.
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    float g = 0.5f * l + 0.5f * 0.3f;
    return {g, g, g, c.a * 0.6f};
}

// Caps each channel at 1 but leaves alpha alone, so brightening a face does not change how much
// shows through it.
Rgba Scaled(Rgba c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Starts at the object itself and stops at the nearest Canvas going up; `*canvas` is left
// untouched when there is none. It does not test activity, which CollectHud has already done for
// the object.
bool UnderActiveCanvas(const GameObject* o, const Canvas** canvas) {
    for (const GameObject* p = o; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) {
            *canvas = c;
            return true;
        }
    return false;
}

// The base of the other item builders: Outline and Label start from it and change the shape.
// Fields not set here keep the defaults of HudItem.
HudItem Fill(Vec2 centre, Vec2 size, Rgba color, const std::string& source) {
    HudItem i;
    i.shape = HudShape::Fill;
    i.centre = centre;
    i.size = size;
    i.color = color;
    i.source = source;
    return i;
}

HudItem Outline(Vec2 centre, Vec2 size, Rgba color, float thickness, const std::string& source) {
    HudItem i = Fill(centre, size, color, source);
    i.shape = HudShape::Outline;
    i.thickness = thickness;
    return i;
}

// `size` is the box the text is centred in, and its width is where BuildHudMesh wraps the lines.
HudItem Label(Vec2 centre, Vec2 size, const std::string& text, float fontSize, Rgba color, const std::string& source) {
    HudItem i = Fill(centre, size, color, source);
    i.shape = HudShape::Text;
    i.text = text;
    i.fontSize = fontSize;
    return i;
}

// The object's turn in the canvas plane, radians counter-clockwise.
float TurnOf(const GameObject* o) {
    // Follows where the object's x axis ends up and measures its angle in the canvas plane. If
    // that axis points straight out of the plane there is no angle to measure, and the picture
    // counts as unturned.
    const Vec3 x = o->rotation() * Vec3{1, 0, 0};
    return (std::fabs(x.x) + std::fabs(x.y) > 1e-6f) ? std::atan2(x.y, x.x) : 0.0f;
}

// How much of a full-canvas picture has come onto the canvas, 0..1; -1 for ordinary pictures.
float CurtainCover(Vec2 c, Vec2 s, const HudList& list) {
    const float w = list.referenceWidth, h = list.referenceHeight;
    // Half a unit of slack keeps a picture that is full size apart from rounding in the
    // full-canvas case.
    if (s.x + 0.5f < w || s.y + 0.5f < h) return -1;
    // The overlap with the canvas in x, then in y, each at least 0. On a 1920 x 1080 canvas, a
    // picture of that size centred at (960, 1350) spans y 810 to 1890, so 270 of 1080 rows overlap
    // and the cover is 0.25.
    const float ox = std::max(0.0f, std::min(c.x + s.x / 2, w) - std::max(c.x - s.x / 2, 0.0f));
    const float oy = std::max(0.0f, std::min(c.y + s.y / 2, h) - std::max(c.y - s.y / 2, 0.0f));
    return std::clamp(ox * oy / (w * h), 0.0f, 1.0f);
}

// A full-canvas picture that is not turned does not slide in: its position is converted to a fade,
// and it is drawn over the whole canvas at the resulting alpha. Other pictures stay where they are
// with their own alpha.
void AddImage(const Image& img, const GameObject* o, Vec2 c, Vec2 s, const std::string& path, HudList* out) {
    const float angle = TurnOf(o);
    float alpha = std::clamp(img.alpha, 0.0f, 1.0f);
    // A cover of 0.25 eases to 0.0625 * 2.5, about 0.16, while 0 and 1 stay as they are. The
    // overlap is computed for upright boxes, hence the test for no turn.
    if (const float cover = CurtainCover(c, s, *out); cover >= 0 && angle == 0) {
        // Eased, so the last light goes slowly.
        alpha *= cover * cover * (3 - 2 * cover);
        c = {out->referenceWidth / 2, out->referenceHeight / 2};
        s = {out->referenceWidth, out->referenceHeight};
    }
    if (alpha > 0) {
        HudItem face = Fill(c, s, WithAlpha(img.color, alpha), path);
        face.angle = angle;
        // The movement pad's knob is round.
        if (o->GetComponent<Joystick>()) face.shape = HudShape::Disc;
        out->items.push_back(face);
    }
    if (!img.label.empty()) {
        // Captions sit on the picture; pick the colour that reads on it.
        Rgba ink = Luminance(img.color) > 0.55f ? Rgba{0.08f, 0.07f, 0.06f, 1} : kLabel;
        // A fifth of the picture's height, within bounds: 100 high gives 20, 200 high is held at
        // 34.
        float size = std::clamp(s.y * 0.2f, 14.0f, 34.0f);
        HudItem label = Label(c, {s.x - 8, s.y}, img.label, size, ink, path);
        label.angle = angle;
        out->items.push_back(label);
    }
}

// The states are tested in order of rank, so a selected button keeps the chosen look even when it
// is disabled, pressed or focused. Face, rim, ink and position are settled first, and the shared
// code at the end draws them.
void AddButton(const Button& b, Vec2 c, Vec2 s, const std::string& path, HudList* out) {
    Rgba face = WithAlpha(b.color, 0.92f);
    Rgba rim = Scaled(face, 1.9f);
    Rgba ink = kLabel;
    Vec2 at = c;
    if (b.selected) {
        face = kChosen;
        rim = kHandle;
        ink = kChosenInk;
    } else if (!b.interactable) {
        face = Greyed(face);
        rim = Greyed(rim);
        ink = kLabelGreyed;
    } else if (b.pressedLook()) {
        // Held down: darker and nudged down, like a key pressed in.
        face = Scaled(face, 0.6f);
        rim = Scaled(rim, 0.75f);
        // Canvas y points up, so subtracting moves the button down. Face, rim and label all use
        // `at` and move together.
        at = {c.x, c.y - 3};
    } else if (b.focused) {
        // The pad's choice: a bright rim, the face a little lighter.
        face = Scaled(face, 1.35f);
        rim = kFocusRim;
    }
    out->items.push_back(Fill(at, s, face, path));
    // The thickness follows `focused` whichever branch set the colours, so focus still shows on a
    // selected or disabled button.
    out->items.push_back(Outline(at, s, rim, b.focused ? 5 : 3, path));
    if (!b.label.empty()) {
        float size = std::clamp(s.y * 0.42f, 14.0f, 44.0f);
        HudItem label = Label(at, {s.x - 16, s.y}, b.label, size, ink, path);
        // Button captions are scaled down to fit before they are wrapped, unlike picture captions,
        // which just wrap.
        label.shrinkToFit = true;
        out->items.push_back(label);
    }
}

// The parts are added from back to front: track, fill, rim, handle, focus frame. With limits 0 and
// 10, value 2.5 and a 400 wide track centred at x = 500, u is 0.25, the fill is 100 wide around x
// = 350 and the handle sits at x = 400.
void AddSlider(const Slider& sl, Vec2 c, Vec2 s, const std::string& path, HudList* out) {
    float range = sl.maxValue - sl.minValue;
    // Equal limits would divide by zero, so the handle then rests at the left end. Limits given in
    // reverse still work, since both differences change sign.
    float u = range != 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0.0f;
    float left = c.x - s.x / 2;
    float trackH = std::max(4.0f, s.y * 0.3f);
    Rgba fill = sl.interactable ? kTrackFill : Greyed(kTrackFill);
    Rgba handle = sl.interactable ? kHandle : Greyed(kHandle);
    out->items.push_back(Fill(c, {s.x, trackH}, kTrack, path));
    if (u > 0) out->items.push_back(Fill({left + s.x * u / 2, c.y}, {s.x * u, trackH}, fill, path));
    out->items.push_back(Outline(c, {s.x, trackH}, sl.interactable ? kTrackRim : Greyed(kTrackRim), 2, path));
    float hx = left + s.x * u;
    Vec2 handleSize{std::max(12.0f, s.y * 0.55f), s.y};
    out->items.push_back(Fill({hx, c.y}, handleSize, handle, path));
    out->items.push_back(Outline({hx, c.y}, handleSize, Rgba{0.2f, 0.18f, 0.15f, 1}, 2, path));
    if (sl.focused) out->items.push_back(Outline(c, {s.x + 16, s.y + 12}, kFocusRim, 4, path));
}

}  // namespace

// Scales the canvas evenly to fit the window and centres it, leaving bars on the longer side. A
// 1920 x 1080 canvas in a 1600 x 1200 window gets a scale of 0.833 and an offset of (0, 150).
HudViewport HudViewport::Fit(float refW, float refH, int windowWidth, int windowHeight) {
    HudViewport v;
    v.windowWidth = std::max(1, windowWidth);
    v.windowHeight = std::max(1, windowHeight);
    // Written as a negated test so that not-a-number is caught too. Both sizes are replaced
    // together, which keeps the aspect ratio sensible.
    if (!(refW > 0) || !(refH > 0)) {
        refW = 1920;
        refH = 1080;
    }
    v.scale = std::min(float(v.windowWidth) / refW, float(v.windowHeight) / refH);
    v.offset = {(float(v.windowWidth) - refW * v.scale) / 2, (float(v.windowHeight) - refH * v.scale) / 2};
    return v;
}

Vec2 HudViewport::WindowToCanvas(Vec2 w) const {
    // A scale that is not positive cannot be inverted, so the point is returned unchanged.
    if (!(scale > 0)) return w;
    return (w - offset) * (1.0f / scale);
}

// Appends to `out` without clearing it, so the caller supplies a fresh list for each frame. Items
// follow the order of the scene's objects and, within an object, of its components.
void CollectHud(const Scene& scene, HudList* out) {
    for (auto& obj : scene.objects()) {
        const GameObject* o = obj.get();
        if (!o->activeInHierarchy()) continue;
        const Canvas* canvas = nullptr;
        if (!UnderActiveCanvas(o, &canvas)) continue;
        // The first canvas met sets the reference size for the whole list. This has to happen
        // before any widget is added, because CurtainCover reads that size.
        if (!out->hasCanvas) {
            out->hasCanvas = true;
            out->referenceWidth = float(canvas->referenceWidth);
            out->referenceHeight = float(canvas->referenceHeight);
        }
        const std::string path = o->path();
        for (auto& comp : o->components()) {
            const Component* c = comp.get();
            if (!c->isAliveComponent()) continue;
            Vec2 centre, size;
            if (auto* img = dynamic_cast<const Image*>(c)) {
                if (HudSystem::RectOf(c, &centre, &size)) AddImage(*img, o, centre, size, path, out);
            } else if (auto* b = dynamic_cast<const Button*>(c)) {
                if (HudSystem::RectOf(c, &centre, &size)) AddButton(*b, centre, size, path, out);
            } else if (auto* sl = dynamic_cast<const Slider*>(c)) {
                if (HudSystem::RectOf(c, &centre, &size)) AddSlider(*sl, centre, size, path, out);
            } else if (auto* t = dynamic_cast<const Text*>(c)) {
                if (!t->text.empty() && HudSystem::RectOf(c, &centre, &size))
                    out->items.push_back(Label(centre, size, t->text, t->fontSize, WithAlpha(t->color, 1), path));
            } else if (auto* hold = dynamic_cast<const HoldButton*>(c)) {
                if (HudSystem::RectOf(c, &centre, &size)) {
                    Rgba rim = kControlOutline;
                    if (hold->pressed()) rim.a = 0.35f;  // answers the finger
                    out->items.push_back(Outline(centre, size, rim, 2, path));
                }
            } else if (auto* j = dynamic_cast<const Joystick*>(c)) {
                // The knob moves; the reach it can move in is a ring around the resting position.
                float r = float(std::max(1, j->movementRange));
                Vec2 rest{Joystick::restingPosition.x, Joystick::restingPosition.y};
                if (HudSystem::RectOf(c, &centre, &size)) {
                    // The diameter leaves room for the knob at full reach: a knob of 100 with a
                    // range of 50 gives 200, so the knob's edge just touches the ring's outer
                    // edge.
                    const float d = std::max(size.x, size.y) + 2 * r;
                    HudItem ring = Outline(rest, {d, d}, kControlOutline, 3, path);
                    ring.shape = HudShape::Ring;
                    out->items.push_back(ring);
                    // An Image on the same object is already drawn as a disc by AddImage, so a
                    // plain knob is added only when there is none.
                    if (!o->GetComponent<Image>()) {
                        HudItem knob = Fill(centre, {size.x, size.x}, kKnob, path);
                        knob.shape = HudShape::Disc;
                        out->items.push_back(knob);
                    }
                }
            }
        }
    }
}

namespace {

// Appends triangles to `out`, turning and scaling each point on the way. Turn has to be called for
// each item before anything is drawn, as the pivot and angle stay in force until the next call.
// Solid shapes use the atlas's covered texel, so they share one vertex list with the text.
struct MeshWriter {
    const HudViewport& view;
    Vec2 solid;
    std::vector<HudVertex>* out;
    Vec2 pivot;           // the shape's centre, canvas pixels
    float cosA = 1, sinA = 0;

    void Turn(Vec2 centre, float angle) {
        pivot = centre;
        cosA = std::cos(angle);
        sinA = std::sin(angle);
    }
    // A canvas point, turned about the pivot, in window pixels.
    Vec2 Place(Vec2 p) const {
        // The turn happens in canvas units, before the viewport's scale and offset are applied.
        const Vec2 d = p - pivot;
        return view.CanvasToWindow(pivot + Vec2{d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA});
    }
    HudVertex Vertex(Vec2 p, Vec2 uv, Rgba c) const {
        const Vec2 w = Place(p);
        return {w.x, w.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
    }
    void Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba c) {
        HudVertex v00 = Vertex(min, uvMin, c);
        HudVertex v10 = Vertex({max.x, min.y}, {uvMax.x, uvMin.y}, c);
        HudVertex v11 = Vertex(max, uvMax, c);
        HudVertex v01 = Vertex({min.x, max.y}, {uvMin.x, uvMax.y}, c);
        // Two triangles that share the diagonal from min to max; there is no index buffer, so
        // those two corners are repeated.
        out->insert(out->end(), {v00, v10, v11, v00, v11, v01});
    }
    void Solid(Vec2 min, Vec2 max, Rgba c) {
        // Drops empty or inverted boxes, which Outline can produce when its bars meet.
        if (max.x > min.x && max.y > min.y) Quad(min, max, solid, solid, c);
    }
    // A band between radii `inner` (0 for a disc) and `outer` around `centre`, in segments fine
    // enough that the edge looks round at its size on screen.
    void Annulus(Vec2 centre, float inner, float outer, Rgba c) {
        if (!(outer > inner)) return;
        // One segment for every two window pixels of radius, within bounds: a radius of 100 at a
        // scale of 0.833 gives 41.
        const int segments = std::clamp(int(outer * view.scale * 0.5f), 16, 96);
        Vec2 prevIn, prevOut;
        for (int k = 0; k <= segments; ++k) {
            const float t = 6.2831853f * float(k) / float(segments);
            const Vec2 dir{std::cos(t), std::sin(t)};
            const Vec2 pin = centre + dir * inner, pout = centre + dir * outer;
            // The first pass only records a starting point. The last one comes back to the full
            // angle and closes the shape.
            if (k > 0) {
                const HudVertex a = Vertex(prevIn, solid, c), b = Vertex(prevOut, solid, c), d = Vertex(pout, solid, c);
                out->insert(out->end(), {a, b, d});
                // A disc has no inner edge, so the second triangle of each segment would have no
                // area.
                if (inner > 0) out->insert(out->end(), {a, d, Vertex(pin, solid, c)});
            }
            prevIn = pin;
            prevOut = pout;
        }
    }
};

}  // namespace

void BuildHudMesh(const HudList& list, const Font* font, const HudViewport& view, std::vector<HudVertex>* out) {
    // Without a font, shapes are still built, with texture coordinates of zero, and text is
    // skipped.
    MeshWriter w{view, font ? font->solidUv() : Vec2{}, out, Vec2{}, 1, 0};
    for (const HudItem& it : list.items) {
        if (it.color.a <= 0) continue;
        Vec2 half = it.size * 0.5f;
        Vec2 min = it.centre - half, max = it.centre + half;
        w.Turn(it.centre, it.angle);
        switch (it.shape) {
            case HudShape::Disc:
                w.Annulus(it.centre, 0, half.x, it.color);
                break;
            case HudShape::Ring:
                w.Annulus(it.centre, std::max(0.0f, half.x - it.thickness), half.x, it.color);
                break;
            case HudShape::Fill:
                w.Solid(min, max, it.color);
                break;
            case HudShape::Outline: {
                // Limits the bars to half the box, so opposite ones meet in the middle instead of
                // crossing. The side bars fit between the top and bottom ones; overlapping corners
                // would show darker or brighter in translucent colours such as kControlOutline.
                float t = std::min({it.thickness, half.x, half.y});
                w.Solid(min, {max.x, min.y + t}, it.color);
                w.Solid({min.x, max.y - t}, max, it.color);
                w.Solid({min.x, min.y + t}, {min.x + t, max.y - t}, it.color);
                w.Solid({max.x - t, min.y + t}, {max.x, max.y - t}, it.color);
                break;
            }
            case HudShape::Text: {
                if (!font || it.text.empty() || !(it.fontSize > 0)) break;
                float size = it.fontSize;
                if (it.shrinkToFit && it.size.x > 0) {
                    // Text 300 wide in a box of 200 is scaled by 0.99 * 200 / 300 = 0.66. If
                    // kMinShrink is larger, it wins, and Wrap below breaks the line instead.
                    float width = font->Measure(it.text, size);
                    // A hair under the exact fit, so rounding cannot push the line into a wrap.
                    if (width > it.size.x) size *= std::max(kMinShrink, 0.99f * it.size.x / width);
                }
                std::vector<std::string> lines = font->Wrap(it.text, size, it.size.x);
                float lineH = size * kLineSpacing;
                // Centres the block of lines on the item. Two lines at size 40 advance by 46, so
                // the block starts 46 above the centre.
                float top = it.centre.y + lineH * float(lines.size()) / 2;
                for (size_t k = 0; k < lines.size(); ++k) {
                    float width = font->Measure(lines[k], size);
                    // Goes down to the line's top, past half of the extra spacing, then by the
                    // ascent. In that example, with an ascent of 32, the baselines lie 11 above
                    // and 35 below the centre.
                    float baseline = top - lineH * float(k) - (lineH - size) / 2 - font->Ascent(size);
                    font->Layout(lines[k], size, {it.centre.x - width / 2, baseline},
                                 [&](const GlyphQuad& q) { w.Quad(q.min, q.max, q.uvMin, q.uvMax, it.color); });
                }
                break;
            }
        }
    }
}

}  // namespace hh
