#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace hh {

std::string SdlInput::KeyName(std::int32_t keycode) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    std::string s = name ? name : "";
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int SdlInput::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

void SdlInput::SyncTouches(InputState& in) const {
    in.touches.clear();
    for (const Finger& f : fingers_) in.touches.push_back({f.id, f.position});
    std::sort(in.touches.begin(), in.touches.end(), [](const Pointer& a, const Pointer& b) { return a.id < b.id; });
}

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
            if (name.empty()) break;
            bool down = e.type == SDL_KEYDOWN;
            in.SetKey(name, down);
            if (down && e.key.keysym.sym == SDLK_ESCAPE) signals->pause = true;
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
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
            mouse_ = toCanvas(float(e.button.x), float(e.button.y));
            in.mousePosition = mouse_;
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (button < 0) break;
            in.SetMouseButton(button, down);
            if (button == 0 && down != leftDown_) {
                leftDown_ = down;
                in.PushPointerEvent({down ? PointerEventType::Down : PointerEventType::Up, {-1, mouse_}});
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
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
                int id = it->id;
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
                SyncTouches(in);
                in.PushPointerEvent({e.type == SDL_FINGERUP ? PointerEventType::Up : PointerEventType::Move, {id, p}});
            }
            break;
        }
        default:
            break;
    }
}

void SdlInput::ReleaseAll(InputState& in) {
    if (leftDown_) in.PushPointerEvent({PointerEventType::Up, {-1, mouse_}});
    leftDown_ = false;
    for (const Finger& f : fingers_) in.PushPointerEvent({PointerEventType::Up, {f.id, f.position}});
    fingers_.clear();
    in.Clear();
}

}  // namespace hh
