// What the HUD looks like: the running scene's widgets as a list of shapes, and those shapes as
// triangles for the painter (hud_painter.h). Nothing here touches OpenGL, so tests can read both.
//
//   hh::HudList list;
//   hh::CollectHud(*runtime.scene(), &list);           // active objects under a Canvas, scene order
//   auto view = hh::HudViewport::Fit(list.referenceWidth, list.referenceHeight, winW, winH);
//   std::vector<hh::HudVertex> mesh;
//   hh::BuildHudMesh(list, font.get(), view, &mesh);   // window pixels, y up
//
// The canvas is laid out in pixels of its reference resolution (y up from the bottom left) and
// shown scaled uniformly to fit the window, centred: the spare width or height stays empty on
// both sides. Pointer positions travel back through the same viewport (WindowToCanvas), so a
// click lands on the widget drawn under it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hh {

class Font;
class Scene;

// Colour with opacity, each 0..1.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// Maps canvas pixels to window pixels and back.
struct HudViewport {
    float scale = 1;        // window pixels per canvas pixel
    Vec2 offset;            // window position of the canvas's bottom left corner (y up)
    int windowWidth = 1;    // pixels
    int windowHeight = 1;   // pixels

    // The largest uniform scale at which a `refW` x `refH` canvas fits the window, centred.
    static HudViewport Fit(float refW, float refH, int windowWidth, int windowHeight);
    Vec2 CanvasToWindow(Vec2 canvas) const { return canvas * scale + offset; }
    // From window pixels with y up.
    Vec2 WindowToCanvas(Vec2 window) const;
    // From an event position as windows report it (origin top left, y down), in window pixels.
    Vec2 EventToCanvas(float x, float y) const { return WindowToCanvas({x, float(windowHeight) - y}); }
};

// Fill, Outline and Text are rectangles (Text wraps inside its box); Disc and Ring are circles
// of diameter size.x, a Ring `thickness` wide.
enum class HudShape { Fill, Outline, Text, Disc, Ring };

// One shape in canvas pixels.
struct HudItem {
    HudShape shape = HudShape::Fill;
    Vec2 centre;            // canvas pixels
    Vec2 size;              // canvas pixels; Text wraps at size.x and centres in the box
    Rgba color;
    float thickness = 2;    // Outline: line width, canvas pixels
    std::string text;       // Text only
    float fontSize = 32;    // Text only, canvas pixels
    bool shrinkToFit = false;  // Text only: a line wider than the box is set smaller (down to
                               // kMinShrink of fontSize) before it wraps
    float angle = 0;        // radians, counter-clockwise about `centre` (an image turned by its object)
    std::string source;     // object path it came from (tests, debugging)
};

// The smallest a label shrinks to fit its box, as a share of its font size.
inline constexpr float kMinShrink = 0.7f;

struct HudList {
    float referenceWidth = 1920;   // canvas pixels, from the first active Canvas
    float referenceHeight = 1080;
    bool hasCanvas = false;
    std::vector<HudItem> items;    // back to front
};

// Appends the shapes of every active object under a Canvas, in scene order (later objects on
// top): images (with their caption, turned with their object, so an animated wheel spins),
// buttons (pressed look while held, greyed when not interactable), sliders (track and handle at
// the value), text labels, and the touch controls where they are: the movement pad as a faint
// ring round its reach with a round knob, hold buttons as a faint rim. The look field covers half
// the screen and is drawn not at all.
//
// A picture as large as the canvas that moves onto it (a level's closing curtain) does not slide
// in as a hard-edged slab: it covers the whole canvas, its opacity rising with the share of the
// canvas it has reached, so the screen fades.
void CollectHud(const Scene& scene, HudList* out);

// A vertex of the HUD mesh: window pixels (y up), atlas coordinates, colour.
struct HudVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// Turns the shapes into triangles (three vertices each), back to front. Without a font, text is
// left out. Solid shapes sample the font's fully covered texel (uv (0, 0) without a font).
void BuildHudMesh(const HudList& list, const Font* font, const HudViewport& view, std::vector<HudVertex>* out);

}  // namespace hh
