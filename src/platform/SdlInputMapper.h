#pragma once
// Turns the window's raw device events into engine::Input feeds. SdlWindow translates each SDL
// event into one call here; keeping SDL's types out of this class lets tests drive it directly.
//
// Contract:
// - Positions arrive in window points, origin top-left (fingers: normalized 0..1); the engine gets
//   drawable pixels, origin bottom-left, so HiDPI windows and the renderer agree.
// - The left mouse button is the primary touch (id 0); the middle and right buttons are only held
//   buttons. Mouse motion with the button up moves the pointer only.
// - Fingers of a real touch screen take the lowest free touch id, so the first finger is the
//   primary touch; the mouse does not press while a finger holds id 0.
// - Losing focus releases everything held, so nothing stays pressed while the game is paused.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace platform {

class SdlInputMapper {
public:
    // Window size in points and the drawable (framebuffer) size in pixels.
    void SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    glm::ivec2 ScreenSize() const { return _drawable; }

    // Window point (origin top-left) to engine screen pixel (origin bottom-left).
    glm::vec2 ToScreen(glm::vec2 windowPoint) const;

    void MouseButton(engine::Input& input, engine::MouseButton button, bool down,
                     glm::vec2 windowPoint);
    void MouseMove(engine::Input& input, glm::vec2 windowPoint);
    void Wheel(engine::Input& input, float amount);
    void Key(engine::Input& input, engine::Key key, bool down);

    enum class FingerAction { Down, Move, Up };
    void Finger(engine::Input& input, int64_t fingerId, FingerAction action, glm::vec2 normalized);

    void FocusLost(engine::Input& input);

    // The engine touch id a finger holds, or -1.
    int TouchIdOf(int64_t fingerId) const;

private:
    struct FingerSlot {
        int64_t finger;
        int touchId;
    };
    bool FingerHolds(int touchId) const;
    int FreeTouchId() const;

    glm::ivec2 _window{1280, 720};
    glm::ivec2 _drawable{1280, 720};
    bool _mousePressing = false;  // the left button holds touch 0
    std::vector<FingerSlot> _fingers;
};

}  // namespace platform
