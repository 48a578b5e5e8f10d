/*
 * Translates SDL events into changes on an InputState that the caller passes in, and raises flags
 * in InputSignals for what concerns the window. Handle is the entry point; between events the
 * object remembers the fingers that are down, the raw stick values of the open pads, the last
 * pointer position and whether the left button currently acts as a pointer. Finger changes are
 * made in that private list first and then copied to the touch list, before the matching pointer
 * event is queued. Capturing the mouse and losing focus both end held pointers with Up events, so
 * the real release arriving later finds nothing to end.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hh {

// The cast matters: key names are UTF-8, and tolower is undefined for the negative values that
// bytes above 127 have where char is signed.
std::string SdlInput::KeyName(std::int32_t keycode) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    std::string s = name ? name : "";
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace {

// Works on the stick's length rather than on each axis, so the direction is kept. A push of {0.6,
// 0} gives (0.6 - 0.2) / 0.8 = 0.5, so {0.5, 0}. A corner reading of {1, 1} has length 1.41 and is
// cut back to length 1. The early return also keeps a centred stick from dividing by zero.
Vec2 DeadZone(Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len <= SdlInput::kDeadZone) return {};
    float scaled = std::min(1.0f, (len - SdlInput::kDeadZone) / (1 - SdlInput::kDeadZone));
    return {v.x / len * scaled, v.y / len * scaled};
}

// Returns false and leaves *out unset for buttons the game does not read, so the result must be
// checked before using it.
bool PadButtonOf(Uint8 sdl, PadButton* out) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A: *out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: *out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: *out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: *out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: *out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: *out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: *out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: *out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: *out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: *out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: *out = PadButton::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *out = PadButton::Down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *out = PadButton::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *out = PadButton::Right; return true;
        default: return false;
    }
}

}  // namespace

// Goes from position to keycode under the current layout, then to that keycode's name, so the
// answer can change when the player switches layout.
std::string SdlInput::LayoutLabel(int scancode) {
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return "";
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
    return name ? name : "";
}

// The loop ends because n fingers cannot occupy all of the ids 0 to n. With 0 and 1 down, lifting
// 0 makes 0 the next id handed out.
int SdlInput::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

// The fingers are stored in the order they went down, which differs from id order once an id is
// reused: lift 0 while 1 stays, touch again, and the list holds 1, 0. Hence the sort.
void SdlInput::SyncTouches(InputState& in) const {
    in.touches.clear();
    for (const Finger& f : fingers_) in.touches.push_back({f.id, f.position});
    std::sort(in.touches.begin(), in.touches.end(), [](const Pointer& a, const Pointer& b) { return a.id < b.id; });
}

// Signals must not be null. Flags are only raised here, so the caller has to reset them between
// rounds.
void SdlInput::Handle(const SDL_Event& e, InputState& in, const PointerSpace& space, InputSignals* signals) {
    auto toCanvas = [&](float x, float y) { return space.toCanvas ? space.toCanvas({x, y}) : Vec2{x, y}; };
    switch (e.type) {
        case SDL_QUIT:
            signals->quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) signals->focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                signals->resized = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            std::string name = KeyName(e.key.keysym.sym);
            int scancode = int(e.key.keysym.scancode);
            // A key with only a name or only a position is still passed on; only one with neither
            // is dropped.
            if (name.empty() && scancode == SDL_SCANCODE_UNKNOWN) break;
            bool down = e.type == SDL_KEYDOWN;
            in.SetKey(name, scancode, down);
            if (down && e.key.keysym.sym == SDLK_ESCAPE) signals->pause = true;
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (captured_) {
                // SDL counts y downwards, so it is negated: an upward move of 5 pixels has yrel -5
                // and adds 5 to lookDelta and 0.5 to "Mouse Y". Values are added because several
                // motions can arrive within one frame.
                in.lookDelta = in.lookDelta + Vec2{float(e.motion.xrel), -float(e.motion.yrel)};
                in.AddAxis("Mouse X", float(e.motion.xrel) * kMouseAxisPerPixel);
                in.AddAxis("Mouse Y", -float(e.motion.yrel) * kMouseAxisPerPixel);
                break;
            }
            mouse_ = toCanvas(float(e.motion.x), float(e.motion.y));
            in.mousePosition = mouse_;
            in.AddAxis("Mouse X", float(e.motion.xrel) * kMouseAxisPerPixel);
            in.AddAxis("Mouse Y", -float(e.motion.yrel) * kMouseAxisPerPixel);
            if (leftDown_) in.PushPointerEvent({PointerEventType::Move, {-1, mouse_}});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) signals->clicked = true;
            mouse_ = toCanvas(float(e.button.x), float(e.button.y));
            in.mousePosition = mouse_;
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (button < 0) break;
            // Set before the capture check below, so button state keeps working while the mouse is
            // no pointer.
            in.SetMouseButton(button, down);
            if (captured_) break;  // no pointer: the left button uses, the right one inspects
            // Keeps Down and Up paired. A button pressed while captured and released afterwards
            // was never a pointer, so its release queues no Up.
            if (button == 0 && down != leftDown_) {
                leftDown_ = down;
                in.PushPointerEvent({down ? PointerEventType::Down : PointerEventType::Up, {-1, mouse_}});
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL reports finger positions as fractions of the window, so 0.5 across a window 800
            // wide becomes 400 before the mapping.
            Vec2 p = toCanvas(e.tfinger.x * float(space.windowWidth), e.tfinger.y * float(space.windowHeight));
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.sdlId == std::int64_t(e.tfinger.fingerId); });
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers_.end()) break;  // a repeated down of a finger already down
                Finger f{std::int64_t(e.tfinger.fingerId), FreeFingerId(), p};
                fingers_.push_back(f);
                SyncTouches(in);
                in.PushPointerEvent({PointerEventType::Down, {f.id, p}});
            } else if (it != fingers_.end()) {
                it->position = p;
                // Copied out because the erase below invalidates the iterator, and the event still
                // needs the id.
                int id = it->id;
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
                SyncTouches(in);
                in.PushPointerEvent({e.type == SDL_FINGERUP ? PointerEventType::Up : PointerEventType::Move, {id, p}});
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL's "which" is a device index, while for a removed one and for
            // the axis and button events it is an instance id. The two must not be mixed.
            OpenPad(e.cdevice.which);
            signals->padChanged = true;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(e.cdevice.which, in);
            signals->padChanged = true;
            break;
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = FindPad(e.caxis.which);
            if (!pad) break;
            // The raw range is -32768 to 32767, so the lowest value would land just below -1
            // without the clamp.
            float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: pad->move.x = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: pad->move.y = -v; break;
                case SDL_CONTROLLER_AXIS_RIGHTX: pad->look.x = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: pad->look.y = -v; break;
                // Other axes, such as the triggers, leave at once so that they do not change which
                // pad is active.
                default: return;
            }
            activePad_ = pad->instance;
            // One event carries one axis, but the dead zone needs both, which is why raw values
            // are kept per pad. Writing both sticks makes a change of pad replace the previous
            // pad's values completely.
            in.padMove = DeadZone(pad->move);
            in.padLook = DeadZone(pad->look);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!FindPad(e.cbutton.which)) break;
            PadButton b;
            if (!PadButtonOf(e.cbutton.button, &b)) break;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            in.SetPadButton(b, down);
            if (down && b == PadButton::Start) signals->pause = true;
            break;
        }
        default:
            break;
    }
}

SdlInput::~SdlInput() { CloseControllers(); }

void SdlInput::SetMouseCaptured(bool captured, InputState& in) {
    if (captured && leftDown_) {
        // The Up goes out at the last known position, and clearing leftDown_ stops the physical
        // release from queuing a second one.
        in.PushPointerEvent({PointerEventType::Up, {-1, mouse_}});
        leftDown_ = false;
    }
    captured_ = captured;
    in.mouseCaptured = captured;
}

// The pointer leads into pads_, so it is good only until a pad is opened or closed.
SdlInput::Pad* SdlInput::FindPad(std::int32_t instance) {
    for (Pad& p : pads_)
        if (p.instance == instance) return &p;
    return nullptr;
}

void SdlInput::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || FindPad(id)) return;  // the startup scan may have opened it already
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    pads_.push_back({c, id, {}, {}});
}

void SdlInput::ClosePad(std::int32_t instance, InputState& in) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
    pads_.erase(it);
    // A pad pulled out mid-walk must not leave the player walking or a button held.
    if (activePad_ == instance) {
        in.padMove = in.padLook = {};
        activePad_ = -1;
    }
    // Which pad holds which button is not recorded, so the full set is released.
    for (int b = 0; b < int(PadButton::Count); ++b) in.SetPadButton(PadButton(b), false);
}

void SdlInput::OpenControllers() {
    // The count includes plain joysticks, which OpenPad skips.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

void SdlInput::CloseControllers() {
    for (Pad& p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
    pads_.clear();
    activePad_ = -1;
}

void SdlInput::ReleaseAll(InputState& in) {
    // Without this, the next event on one axis would bring back the old value of the other.
    for (Pad& p : pads_) p.move = p.look = {};
    if (leftDown_) in.PushPointerEvent({PointerEventType::Up, {-1, mouse_}});
    leftDown_ = false;
    for (const Finger& f : fingers_) in.PushPointerEvent({PointerEventType::Up, {f.id, f.position}});
    // Fingers still on the glass are forgotten: their later motion and up events match no entry
    // and are ignored until they touch again.
    fingers_.clear();
    in.Clear();
}

}  // namespace hh
