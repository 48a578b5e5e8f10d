// What the window does to the game on its own: Esc steps back out of the pause menu one panel at
// a time and otherwise presses the pause button, and a window that goes to the background pauses
// the game, as players expect.
//
// Both go through the scene's own buttons (the pause button is a Button bound to
// Pause.OnButtonPress), so the game cannot tell them from a press on the screen. In scenes without
// a pause component (the main menu) Esc only steps back out of the options and controls panels.
#pragma once

namespace hh {

class Button;
class Component;
class Runtime;

// The running scene's button bound to Pause.OnButtonPress that a press reaches now (shown and
// interactable): the pause button while playing, the resume button while paused; nullptr if none.
Button* FindPauseButton(Runtime& runtime);
// The running scene's Pause component, or nullptr.
Component* FindPause(Runtime& runtime);
// Whether that Pause says the game is paused (its private isPaused).
bool IsPaused(Runtime& runtime);

// Presses the pause button in the next input phase (as a click would). False when there is none
// to press.
bool PressPauseButton(Runtime& runtime);
// The back button of the panel that sits over the pause panel (the layout editor, the desktop
// options, the options panel) or over the main menu (its options and controls panels) that a
// press reaches now; nullptr when no such panel is up.
Button* FindBackButton(Runtime& runtime);
// Esc: with a panel over the pause panel or the main menu up, presses its back button, so the
// game stays paused and the player lands one panel back; otherwise presses the pause button
// (pause or resume), where the scene has one.
// While the desktop options wait for a key, Esc is that panel's own (it keeps the old key) and
// nothing is pressed. False when nothing was pressed.
bool PressEscape(Runtime& runtime);
// Whether the mouse should be captured for looking now: a player walks the scene, time runs, the
// game is not paused and no menu or panel is shown (a shown button without an action).
bool WantsCapturedMouse(Runtime& runtime);

// Focus lost: pauses through the pause handler unless the game is paused already or time stands
// still (the caught screen). True when it asked for the pause.
bool PauseForFocusLoss(Runtime& runtime);

}  // namespace hh
