// Live input from SDL2: turns window events into the game's InputState.
//
//   hh::SdlInput input;
//   hh::PointerSpace space{w, h, [&](hh::Vec2 p) { return view.EventToCanvas(p.x, p.y); }};
//   while (SDL_PollEvent(&e)) input.Handle(e, runtime.input(), space, &signals);
//
// Keys reach the game by lower-case name ("w", "k", "left", "escape", "left shift") and by
// position (their scancode: where the key sits, whatever the layout prints on it). The left
// mouse button is pointer -1 (down, move, up, at HUD canvas pixels), so it clicks buttons, drags
// sliders, the joystick and the touch field; mouse motion also feeds the axes "Mouse X" and
// "Mouse Y" (kMouseAxisPerPixel per pixel, y up), which the mouse-look camera reads while the
// right button is held. Fingers are pointers 0, 1, ... (the lowest free id when they go down) and
// make up InputState::touches, in id order. SDL's touch-made mouse events are ignored, so a
// finger is never seen twice.
//
// While the mouse is captured (SetMouseCaptured; the window puts SDL in relative mode), its
// motion goes to InputState::lookDelta and the left button is no pointer: it uses what the
// player looks at. Game controllers (SDL's game-controller API) are opened as they are plugged in
// and closed as they go: the left stick and the right stick (dead zone taken out), the buttons;
// Start pauses like Esc. The pad moved last is the one whose sticks count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input.h"

union SDL_Event;

namespace hh {

// Where pointer events land: the window size in the units of mouse events, and the mapping from
// a window position (origin top left, y down) to HUD canvas pixels (y up).
struct PointerSpace {
    int windowWidth = 1;
    int windowHeight = 1;
    std::function<Vec2(Vec2)> toCanvas;
};

// What an event means for the window beyond the game's input.
struct InputSignals {
    bool quit = false;       // the window was closed
    bool pause = false;      // Esc went down: press the pause button
    bool focusLost = false;  // the window went to the background
    bool resized = false;    // the drawable size may have changed
    bool padChanged = false; // a game controller came or went
    bool clicked = false;    // a mouse button went down in the window
};

class SdlInput {
public:
    static constexpr float kMouseAxisPerPixel = 0.1f;  // "Mouse X"/"Mouse Y" units per pixel moved

    // Feeds one event into `in` and raises `signals` it stands for.
    void Handle(const SDL_Event& e, InputState& in, const PointerSpace& space, InputSignals* signals);
    // Lets go of everything (focus lost): up events for the pointers held down, then every key,
    // button, axis and touch released.
    void ReleaseAll(InputState& in);
    // Pointers held down now (the mouse's left button, fingers).
    int pointersDown() const { return int(fingers_.size()) + (leftDown_ ? 1 : 0); }
    // Captures the mouse for looking, or gives it back as a pointer. A left button held as a
    // pointer lets go first, so no drag is left hanging.
    void SetMouseCaptured(bool captured, InputState& in);
    bool mouseCaptured() const { return captured_; }
    // Opens every game controller plugged in now (later ones arrive as events). Needs SDL's
    // game-controller subsystem.
    void OpenControllers();
    void CloseControllers();
    // Game controllers open now.
    int controllerCount() const { return int(pads_.size()); }
    ~SdlInput();

    // Stick values below this are noise; the rest is stretched back to 0..1.
    static constexpr float kDeadZone = 0.2f;

    // The game's name for an SDL keycode: SDL's key name in lower case ("" for unknown keys).
    static std::string KeyName(std::int32_t keycode);
    // What the current keyboard layout prints on the key at `scancode` ("Z" for W's place on
    // AZERTY); "" when SDL knows no name. For Scancode::SetLabeler.
    static std::string LayoutLabel(int scancode);

private:
    struct Finger {
        std::int64_t sdlId;
        int id;
        Vec2 position;  // canvas pixels
    };
    int FreeFingerId() const;
    void SyncTouches(InputState& in) const;

    struct Pad {
        void* controller;        // SDL_GameController*
        std::int32_t instance;   // SDL_JoystickID
        Vec2 move, look;
    };
    Pad* FindPad(std::int32_t instance);
    void OpenPad(int deviceIndex);
    void ClosePad(std::int32_t instance, InputState& in);

    bool captured_ = false;
    std::vector<Pad> pads_;
    std::int32_t activePad_ = -1;
    bool leftDown_ = false;
    Vec2 mouse_;  // canvas pixels
    std::vector<Finger> fingers_;
};

}  // namespace hh
