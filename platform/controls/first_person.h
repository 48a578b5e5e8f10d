// The first-person controller: walks the player's CharacterController by the movement axes and
// turns the body (yaw) and its camera (pitch) by the look input.
//
//   Player            CharacterController, FirstPersonController { camera: "Player/Camera#Camera" }
//   └── Camera        Camera (isMain)
//
// Each frame (Update): the look input turns the body about world up by lookInput.x degrees times
// lookSensitivityX, and pitches the camera by lookInput.y times lookSensitivityY — a positive
// lookInput.y (finger or mouse dragged up) looks up. The captured mouse and the gamepad's right
// stick turn it too, on top of lookInput, at the player's sensitivity (InputState::settings);
// the mouse leaves the body alone while the right button's inspection camera is held. Pitch is
// the camera's local X angle, where positive looks down, kept within [minPitch, maxPitch]. Then
// the axes "Horizontal" and "Vertical", the player's movement keys (by position: W A S D unless
// changed), the arrows and the gamepad's left stick move the body in its yaw frame at runSpeed
// (walkSpeed in walking mode) and gravity pulls it down, all through Move(). While the time
// scale is 0 the player neither moves nor turns. Whoever feeds the look input (touch field,
// mouse) writes lookInput every frame; the controller never clears it.
#pragma once

#include <cstdint>

#include "platform/core/camera.h"
#include "platform/core/registry.h"

namespace hh {

class FirstPersonController : public Component {
public:
    HH_KIND(FirstPersonController)

    float walkSpeed = 2;         // units per second in walking mode
    float runSpeed = 3;          // units per second otherwise; the game writes it (run, crouch)
    bool isWalking = false;      // walking mode; the game keeps it off
    float gravity = 9.81f;       // units per second squared, downwards
    float lookSensitivityX = 1;  // degrees of yaw per unit of lookInput.x
    float lookSensitivityY = 1;  // degrees of pitch per unit of lookInput.y
    float minPitch = -80;        // degrees; the camera looks up at most this far
    float maxPitch = 80;         // degrees; the camera looks down at most this far
    Camera* camera = nullptr;    // the camera to pitch; without one, the first child camera

    Vec2 lookInput{};            // this frame's look delta, written by the game each frame

    void Start() override;
    void Update() override;

    // Falling speed at the moment, units per second (positive is down).
    float fallSpeed() const { return fallSpeed_; }

    static void Describe(KindBuilder<FirstPersonController>& k);

private:
    void Look();
    // This frame's turn from the captured mouse and the right stick, degrees (x yaw, y up).
    Vec2 DeskLookDegrees() const;
    void Walk();
    Camera* FindCamera() const;

    float fallSpeed_ = 0;
    bool warnedNoController_ = false;
    // A player standing still on the ground stays where it is while nothing in the scene moves
    // (no transform written, nothing added, removed or switched): its sweep is skipped then.
    bool resting_ = false;
    std::uint64_t restingEpoch_ = 0;
    std::uint64_t restingScene_ = 0;
    unsigned restingStructure_ = 0;
};

// Registers FirstPersonController.
void RegisterControlKinds(Registry& registry);

}  // namespace hh
