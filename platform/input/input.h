// Input as the game reads it: keys by name, mouse buttons and axes, pointers and touches.
//
// A source (the SDL window, or a script in tests) feeds an InputState between frames; the
// runtime ends each frame with EndFrame(), which clears what happened "this frame".
//
//   if (hh::Input::GetKeyDown("k")) ...          // went down in this frame
//   if (hh::Input::GetKey("v")) ...              // held
//   float dx = hh::Input::GetAxis("Mouse X");
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/bindings.h"
#include "platform/input/keys.h"

namespace hh {

// One pointer: the mouse (id -1) or a finger (id 0, 1, ...). Positions are HUD pixels,
// origin at the bottom left, y up.
struct Pointer {
    int id = -1;
    Vec2 position;
};

enum class PointerEventType { Down, Up, Move };
struct PointerEvent {
    PointerEventType type;
    Pointer pointer;
};

class InputState {
public:
    // Keys by lower-case name: "k", "v", "e", "u", "w", "left", "escape"... A key set by name
    // alone is also held at the place the US layout gives that name (see Scancode::FromName).
    void SetKey(const std::string& name, bool down) { SetKey(name, Scancode::FromName(name), down); }
    // A key event that knows both: the layout's name for it and where it sits (kNone: unknown).
    void SetKey(const std::string& name, int scancode, bool down);
    bool GetKey(const std::string& name) const { return held_.count(name) > 0; }
    bool GetKeyDown(const std::string& name) const { return downThisFrame_.count(name) > 0; }
    bool GetKeyUp(const std::string& name) const { return upThisFrame_.count(name) > 0; }

    // Keys by position.
    bool GetScancode(int code) const { return InRange(code) && scan_[code]; }
    bool GetScancodeDown(int code) const { return InRange(code) && scanDown_[code]; }
    // The first key (by position) that went down in this frame, kNone if none did.
    int firstScancodeDown() const { return firstScanDown_; }

    // Gamepad: buttons held and went down in this frame; the sticks, each axis -1..1 (y up),
    // dead zone already taken out.
    void SetPadButton(PadButton b, bool down);
    bool GetPadButton(PadButton b) const { return pad_[int(b)]; }
    bool GetPadButtonDown(PadButton b) const { return padDown_[int(b)]; }
    Vec2 padMove;  // left stick: walks
    Vec2 padLook;  // right stick: looks

    // The mouse is captured (hidden, relative): its motion turns the player instead of moving a
    // pointer, and the left button uses what the player looks at.
    bool mouseCaptured = false;
    // This frame's captured mouse motion in pixels, y up; cleared at the end of each frame.
    Vec2 lookDelta;

    // The player's keys, sensitivity and invert-Y (the options set them; Clear keeps them).
    ControlSettings settings;

    // Mouse buttons 0 (left), 1 (right), 2 (middle).
    void SetMouseButton(int button, bool down);
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;

    // Axes: "Mouse X", "Mouse Y" (this frame's mouse motion, already scaled), "Horizontal",
    // "Vertical" (-1..1). Joysticks and keys add into the movement axes.
    void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    void AddAxis(const std::string& name, float value) { axes_[name] += value; }
    float GetAxis(const std::string& name) const;

    // The mouse pointer position and the list of current touches.
    Vec2 mousePosition;
    std::vector<Pointer> touches;

    // Pointer events of this frame, in order; the HUD routes them.
    void PushPointerEvent(PointerEvent e) { pointerEvents_.push_back(e); }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

    // Clears this frame's downs and ups, pointer events and mouse motion.
    void EndFrame();
    // Releases everything (focus lost, scene change).
    void Clear();

private:
    static bool InRange(int code) { return code > 0 && code < Scancode::kCount; }

    std::set<std::string> held_, downThisFrame_, upThisFrame_;
    bool scan_[Scancode::kCount] = {};
    bool scanDown_[Scancode::kCount] = {};
    int firstScanDown_ = 0;
    bool pad_[int(PadButton::Count)] = {};
    bool padDown_[int(PadButton::Count)] = {};
    bool mouse_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    std::map<std::string, float> axes_;
    std::vector<PointerEvent> pointerEvents_;
};

// Facade over the running runtime's input.
namespace Input {
bool GetKey(const std::string& name);
bool GetKeyDown(const std::string& name);
bool GetMouseButton(int button);
float GetAxis(const std::string& name);
Vec2 MousePosition();
const std::vector<Pointer>& Touches();
InputState& State();
}  // namespace Input

}  // namespace hh
