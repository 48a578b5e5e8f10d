#include "platform/input/input.h"

namespace hh {

void InputState::SetKey(const std::string& name, bool down) {
    if (down) {
        if (held_.insert(name).second) downThisFrame_.insert(name);
    } else if (held_.erase(name)) {
        upThisFrame_.insert(name);
    }
}

void InputState::SetMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    if (down && !mouse_[button]) mouseDown_[button] = true;
    mouse_[button] = down;
}

bool InputState::GetMouseButton(int button) const { return button >= 0 && button <= 2 && mouse_[button]; }
bool InputState::GetMouseButtonDown(int button) const { return button >= 0 && button <= 2 && mouseDown_[button]; }

float InputState::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputState::EndFrame() {
    downThisFrame_.clear();
    upThisFrame_.clear();
    for (bool& b : mouseDown_) b = false;
    pointerEvents_.clear();
    axes_["Mouse X"] = 0;
    axes_["Mouse Y"] = 0;
}

void InputState::Clear() {
    for (auto& k : held_) upThisFrame_.insert(k);
    held_.clear();
    for (bool& b : mouse_) b = false;
    axes_.clear();
    touches.clear();
}

}  // namespace hh
