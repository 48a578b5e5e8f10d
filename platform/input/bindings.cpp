/*
 * Resolves each player action to its chosen scancode or a fixed second key, with the defaults in
 * one table. Load starts from the defaults and takes stored keys only as a whole set, while SetKey
 * changes one action and swaps on a clash. Held and Down then ask the InputState about both keys.
 */
#include "platform/input/bindings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/input/input.h"
#include "platform/io/prefs.h"

namespace hh {

namespace {
// Indexed by int(Action), so the rows must follow the enum's order; the assert below checks only
// their number.
constexpr ActionInfo kActions[] = {
    {"Forward", "KeyForward", Scancode::kW, Scancode::kUp},
    {"Back", "KeyBack", Scancode::kS, Scancode::kDown},
    {"Left", "KeyLeft", Scancode::kA, Scancode::kLeft},
    {"Right", "KeyRight", Scancode::kD, Scancode::kRight},
    {"Run", "KeyRun", Scancode::kLeftShift, Scancode::kRightShift},
    {"Crouch", "KeyCrouch", Scancode::kC, Scancode::kLeftCtrl},
    {"Use", "KeyUse", Scancode::kF, Scancode::kNone},
};
static_assert(std::size(kActions) == size_t(Action::Count));

bool IsKey(int code) { return code > Scancode::kNone && code < Scancode::kCount; }
}  // namespace

const ActionInfo& ControlSettings::Info(Action a) { return kActions[int(a)]; }

void ControlSettings::ResetKeys() {
    for (int i = 0; i < int(Action::Count); ++i) keys[i] = kActions[i].defaultKey;
}

// With W on Forward and S on Back, giving Forward S moves W to Back and reports Back. Without a
// clash *swapped is left untouched.
bool ControlSettings::SetKey(Action a, int code, Action* swapped) {
    if (!IsKey(code)) return false;
    for (int i = 0; i < int(Action::Count); ++i)
        if (i != int(a) && keys[i] == code) {
            keys[i] = keys[int(a)];
            if (swapped) *swapped = Action(i);
        }
    keys[int(a)] = code;
    return true;
}

bool ControlSettings::Held(const InputState& in, Action a) const {
    return in.GetScancode(Key(a)) || in.GetScancode(Info(a).secondKey);
}

bool ControlSettings::Down(const InputState& in, Action a) const {
    return in.GetScancodeDown(Key(a)) || in.GetScancodeDown(Info(a).secondKey);
}

void ControlSettings::Load(const Prefs& prefs) {
    ResetKeys();
    int chosen[int(Action::Count)];
    for (int i = 0; i < int(Action::Count); ++i) {
        int code = prefs.GetInt(kActions[i].prefsKey, kActions[i].defaultKey);
        // A default filled in here can clash too: an invalid Forward becomes W, and if Back was
        // stored as W, all keys stay at their defaults.
        chosen[i] = IsKey(code) ? code : kActions[i].defaultKey;
    }
    // A file edited by hand may give two actions one key; then the stored keys are not trusted.
    bool distinct = true;
    for (int i = 0; i < int(Action::Count); ++i)
        for (int j = i + 1; j < int(Action::Count); ++j) distinct &= chosen[i] != chosen[j];
    if (distinct) std::copy(std::begin(chosen), std::end(chosen), keys);

    float s = prefs.GetFloat("MouseSensitivity", kDefaultSensitivity);
    // Finiteness is tested first because a NaN would pass through std::clamp; a stored 9 becomes
    // 5.
    mouseSensitivity = std::isfinite(s) ? std::clamp(s, kMinSensitivity, kMaxSensitivity) : kDefaultSensitivity;
    invertY = prefs.GetInt("InvertY", 0) == 1;
}

}  // namespace hh
