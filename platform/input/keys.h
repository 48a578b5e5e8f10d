// Keys by position and gamepad buttons, as every input source reports them.
#pragma once

#include <string>

namespace hh {

// Keys by position: USB HID usage codes, which are also SDL's scancodes. They name where a key
// sits, not what is printed on it, so W A S D are the same four keys on every layout.
namespace Scancode {
inline constexpr int kNone = 0;
inline constexpr int kA = 4;           // kA + n is the n-th letter of the US layout
inline constexpr int kC = 6;
inline constexpr int kD = 7;
inline constexpr int kF = 9;
inline constexpr int kS = 22;
inline constexpr int kW = 26;
inline constexpr int kEscape = 41;
inline constexpr int kSpace = 44;
inline constexpr int kRight = 79;
inline constexpr int kLeft = 80;
inline constexpr int kDown = 81;
inline constexpr int kUp = 82;
inline constexpr int kLeftCtrl = 224;
inline constexpr int kLeftShift = 225;
inline constexpr int kRightCtrl = 228;
inline constexpr int kRightShift = 229;
inline constexpr int kCount = 512;     // every code is below this
// The key at the place where the US layout prints `name` ("w", "left shift", "up", "f1"...),
// kNone for names it does not know. Scripts and tests name keys; this gives them a position.
int FromName(const std::string& name);
// A short label for `code`: what the player's layout prints on that key when a labeler is set
// (the window sets one), else as the US layout prints it ("W", "Left Shift"); "?" when unknown.
std::string Label(int code);
// The layout's name for a key by position, "" when it has none; nullptr to go back to US labels.
using Labeler = std::string (*)(int code);
void SetLabeler(Labeler labeler);
}  // namespace Scancode

// Gamepad buttons as the game reads them (the usual layout: A at the bottom of the four).
enum class PadButton { A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
                       Up, Down, Left, Right, Count };

}  // namespace hh
