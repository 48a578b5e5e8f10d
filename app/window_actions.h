// What the window does to the game on its own: Esc presses the pause button, and a window that
// goes to the background pauses the game, as players expect.
//
// Both go through the scene's pause button (a Button bound to Pause.OnButtonPress), so the game
// cannot tell them from a press on the screen. Scenes without a pause component (the main menu)
// are left alone.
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

// Esc: presses the pause button in the next input phase (as a click would). False when there is
// none to press.
bool PressPauseButton(Runtime& runtime);
// Whether the mouse should be captured for looking now: a player walks the scene, time runs, the
// game is not paused and no menu or panel is shown (a shown button without an action).
bool WantsCapturedMouse(Runtime& runtime);

// Focus lost: pauses through the pause handler unless the game is paused already or time stands
// still (the caught screen). True when it asked for the pause.
bool PauseForFocusLoss(Runtime& runtime);

}  // namespace hh
