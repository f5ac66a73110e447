#pragma once
// CamController: a free camera on the object it sits on, for keys and mouse or for touch. The
// input kind follows two scene-object names, looked up every frame: neither "Mobile" nor
// "Mobile multiplayer" in the scene means keys and mouse; "Mobile" (the on-screen controls of a
// touch screen) means touch; "Mobile multiplayer" alone means no input at all.
//
//   keys and mouse: "a" / "d" move along the camera's right axis, "w" / "s" along its up axis, the
//     scroll wheel along its forward axis; holding the middle button turns it with the mouse.
//   touch: one finger turns it (at a fifth of the mouse's rate); two fingers move it forward when
//     they spread and back when they pinch.
//
// The pitch stays within `clampAngle` of level; the camera never rolls. The four speeds are
// shared by every free camera of the world and set by the settings menu (FreeCameraSpeeds.h);
// at 0 the camera stays put. Works in any scene with a camera: it needs nothing else.

#include <glm/vec3.hpp>

#include "battle/FreeCameraSpeeds.h"
#include "engine/core/Component.h"

namespace game {

class CamController : public engine::Component {
public:
    static constexpr const char* kTouchControlsName = "Mobile";
    static constexpr const char* kNoInputName = "Mobile multiplayer";
    // A one-finger turn's share of the mouse's rate for the same movement.
    static constexpr float kTouchTurnShare = 0.2f;
    // Units of forward movement per pixel of change in the fingers' distance, times zoomSpeed.
    static constexpr float kPinchStep = 0.005f;

    inline static thread_local float& movespeed = FreeCameraSpeeds::Live().movespeed;
    inline static thread_local float& zoomSpeed = FreeCameraSpeeds::Live().zoomSpeed;
    inline static thread_local float& mouseSensitivity = FreeCameraSpeeds::Live().mouseSensitivity;
    inline static thread_local float& clampAngle = FreeCameraSpeeds::Live().clampAngle;

    // Set in the scene: a camera on the low-x side starts turned half round.
    bool multiplayer = false;
    // Yaw and pitch in degrees; the camera's rotation is rebuilt from them at every turn.
    float rotationY = 0.f;
    float rotationX = 0.f;

    void OnStart() override;
    void OnUpdate() override;

    enum class InputKind { KeysAndMouse, Touch, None };
    // The kind the scene's object names choose right now.
    InputKind CurrentInput() const;

private:
    void KeysAndMouse(float dt);
    void Touch(float dt);
    void rotateCamera(float horizontal, float vertical);
    void Move(const glm::vec3& worldDelta);
};

}  // namespace game
