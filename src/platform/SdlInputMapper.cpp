/*
 * Converts mouse, key and finger events into engine feeds, scaling positions to drawable pixels
 * with the origin at the bottom left. Mouse and fingers draw on one set of touch ids:
 * _mousePressing and _fingers together record who holds which id, and the handlers consult them
 * before feeding a touch. Positions scale by the sizes last given to SetWindowSize, so it has to
 * run after each resize and before the events that follow.
 */
#include "platform/SdlInputMapper.h"

#include <algorithm>

#include <glm/common.hpp>

namespace platform {

void SdlInputMapper::SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 on each axis, so ToScreen never divides by zero when a size arrives as 0.
    _window = glm::max(windowPoints, glm::ivec2(1));
    _drawable = glm::max(drawablePixels, glm::ivec2(1));
}

glm::vec2 SdlInputMapper::ToScreen(glm::vec2 windowPoint) const {
    // A 1280x720 window with a 2560x1440 drawable has scale 2, so point (100, 20) becomes (200,
    // 1400).
    const glm::vec2 scale = glm::vec2(_drawable) / glm::vec2(_window);
    return {windowPoint.x * scale.x, (static_cast<float>(_window.y) - windowPoint.y) * scale.y};
}

void SdlInputMapper::MouseButton(engine::Input& input, engine::MouseButton button, bool down,
                                 glm::vec2 windowPoint) {
    const glm::vec2 at = ToScreen(windowPoint);
    // The button state is fed even when the touch below is refused because a finger holds id 0.
    input.FeedMouseButton(button, down);
    if (button != engine::MouseButton::Left) {
        return;
    }
    if (down) {
        if (_mousePressing || FingerHolds(0)) {
            return;
        }
        _mousePressing = true;
        input.FeedTouchDown(0, at);
    } else if (_mousePressing) {
        // Reached only if the press took touch 0; a release after FocusLost or a refused press
        // feeds no touch up.
        _mousePressing = false;
        input.FeedTouchUp(0, at);
    }
}

void SdlInputMapper::MouseMove(engine::Input& input, glm::vec2 windowPoint) {
    const glm::vec2 at = ToScreen(windowPoint);
    if (_mousePressing) {
        input.FeedTouchMove(0, at);
    } else if (!FingerHolds(0)) {
        input.FeedPointerMove(at);
    }
}

void SdlInputMapper::Wheel(engine::Input& input, float amount) {
    input.FeedScroll(amount);
}

void SdlInputMapper::Key(engine::Input& input, engine::Key key, bool down) {
    if (key == engine::Key::Unknown) {
        return;
    }
    if (down) {
        input.FeedKeyDown(key);
    } else {
        input.FeedKeyUp(key);
    }
}

void SdlInputMapper::Finger(engine::Input& input, int64_t fingerId, FingerAction action,
                            glm::vec2 normalized) {
    const glm::vec2 at = {normalized.x * static_cast<float>(_drawable.x),
                          (1.f - normalized.y) * static_cast<float>(_drawable.y)};
    auto slot = std::find_if(_fingers.begin(), _fingers.end(),
                             [fingerId](const FingerSlot& s) { return s.finger == fingerId; });
    switch (action) {
        case FingerAction::Down: {
            // A repeated Down for a finger that already has a slot counts as a move, so one finger
            // never takes two ids.
            if (slot != _fingers.end()) {
                input.FeedTouchMove(slot->touchId, at);
                return;
            }
            const int id = FreeTouchId();
            _fingers.push_back({fingerId, id});
            input.FeedTouchDown(id, at);
            return;
        }
        case FingerAction::Move:
            if (slot != _fingers.end()) {
                input.FeedTouchMove(slot->touchId, at);
            }
            return;
        case FingerAction::Up:
            if (slot != _fingers.end()) {
                input.FeedTouchUp(slot->touchId, at);
                _fingers.erase(slot);
            }
            return;
    }
}

void SdlInputMapper::FocusLost(engine::Input& input) {
    input.Clear();
    _mousePressing = false;
    // With the slots gone, a late Move or Up from a finger still on the glass finds no slot and is
    // ignored.
    _fingers.clear();
}

int SdlInputMapper::TouchIdOf(int64_t fingerId) const {
    for (const FingerSlot& s : _fingers) {
        if (s.finger == fingerId) {
            return s.touchId;
        }
    }
    return -1;
}

bool SdlInputMapper::FingerHolds(int touchId) const {
    return std::any_of(_fingers.begin(), _fingers.end(),
                       [touchId](const FingerSlot& s) { return s.touchId == touchId; });
}

int SdlInputMapper::FreeTouchId() const {
    // Ends because holders are finite: with the mouse on 0 and a finger on 1, the next finger gets
    // 2.
    for (int id = 0;; ++id) {
        if ((id == 0 && _mousePressing) || FingerHolds(id)) {
            continue;
        }
        return id;
    }
}

}  // namespace platform
