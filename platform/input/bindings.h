// What the player's keys do, and how the mouse and the pad look: the desktop controls a player
// can change in the options, kept in the prefs under keys of their own.
//
//   const hh::ControlSettings& c = hh::Input::State().settings;
//   if (c.Held(hh::Input::State(), hh::Action::Forward)) ...   // its key, or the arrow up
//   c.Load(prefs);                                             // what the player chose
//
// Every action has one key the player picks (by position, see Scancode) and, for some, a fixed
// second key: the arrows walk, the right Shift runs, Ctrl crouches.
#pragma once

#include <string>

#include "platform/input/keys.h"

namespace hh {

class InputState;
class Prefs;

enum class Action { Forward, Back, Left, Right, Run, Crouch, Use, Count };

struct ActionInfo {
    const char* name;      // "Forward": the options' label and the prefs key's suffix
    const char* prefsKey;  // "KeyForward": holds the chosen key's scancode
    int defaultKey;        // scancode
    int secondKey;         // scancode that always does the same, or Scancode::kNone
};

struct ControlSettings {
    static constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 5.0f;
    static constexpr float kDefaultSensitivity = 1.0f;

    int keys[int(Action::Count)];  // scancodes, the player's choice
    float mouseSensitivity = kDefaultSensitivity;  // times the base turn rate, mouse and pad alike
    bool invertY = false;                          // mouse or stick up looks down

    ControlSettings() { ResetKeys(); }
    static const ActionInfo& Info(Action a);
    void ResetKeys();
    int Key(Action a) const { return keys[int(a)]; }
    // Gives `a` the key `code`; an action that had that key takes `a`'s old one, so no key does
    // two things and no action is left without a key. False for codes that are no key.
    bool SetKey(Action a, int code, Action* swapped = nullptr);
    bool Held(const InputState& in, Action a) const;
    bool Down(const InputState& in, Action a) const;
    // Reads every key, the sensitivity and invert-Y from the prefs; a stored value that is out
    // of range (or two actions on one key) is ignored and the default used.
    void Load(const Prefs& prefs);
};

}  // namespace hh
