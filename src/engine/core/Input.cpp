/*
 * Collects raw input as it arrives and turns it into one steady picture per frame. The Feed
 * methods hand each event to the recorder, if one is set, before acting on it. Touches gather in
 * _raw, while presses, releases and scroll wait in pending fields until BeginFrame publishes and
 * resets them. Held keys, mouse buttons and the pointer position change at once, without waiting
 * for BeginFrame. Touch id 0 is the primary touch and sets extra flags of its own.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::FeedTouchDown(int id, glm::vec2 position) {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::TouchDown, id, position});
    }
    auto it =
        std::find_if(_raw.begin(), _raw.end(), [id](const RawTouch& t) { return t.id == id; });
    // A repeated down for a touch that is still down counts as a move, so it cannot begin twice.
    if (it != _raw.end() && !it->ended) {
        it->position = position;
        return;
    }
    // The id went up and down again before BeginFrame ran. The old entry is replaced so that _raw
    // holds one touch per id, and for id 0 the pending release flag still stands.
    if (it != _raw.end()) {
        _raw.erase(it);
    }
    _raw.push_back(RawTouch{id, position, position, true, false});
    _pointer = position;
    if (id == 0) {
        _pendingPrimaryBegan = true;
    }
}

void Input::FeedTouchMove(int id, glm::vec2 position) {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::TouchMove, id, position});
    }
    for (auto& t : _raw) {
        if (t.id == id && !t.ended) {
            t.position = position;
        }
    }
    if (id == 0) {
        _pointer = position;
    }
}

void Input::FeedTouchUp(int id, glm::vec2 position) {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::TouchUp, id, position});
    }
    for (auto& t : _raw) {
        if (t.id == id && !t.ended) {
            t.position = position;
            t.ended = true;
        }
    }
    if (id == 0) {
        _pointer = position;
        _pendingPrimaryEnded = true;
    }
}

void Input::FeedPointerMove(glm::vec2 position) {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::PointerMove, 0, position});
    }
    _pointer = position;
}

void Input::FeedKeyDown(Key k) {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::KeyDown, static_cast<int>(k)});
    }
    // insert reports true only when the key was not held yet, so auto-repeated downs give a single
    // press.
    if (_keysHeld.insert(k).second) {
        _pendingPressed.insert(k);
    }
}

void Input::FeedKeyUp(Key k) {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::KeyUp, static_cast<int>(k)});
    }
    // An up for a key not held, such as one let go after Clear, reports no release.
    if (_keysHeld.erase(k) > 0) {
        _pendingReleased.insert(k);
    }
}

void Input::FeedScroll(float amount) {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::Scroll, 0, {}, amount});
    }
    // Several scroll events between two frames add up: 1, 1 and -0.5 give 1.5.
    _pendingScroll += amount;
}

void Input::FeedMouseButton(MouseButton b, bool down) {
    if (_recorder) {
        // Button and state share the id field: Right (2) going down is 2 * 2 + 1 = 5, which Feed
        // splits again into 5 / 2 = 2 and 5 % 2 = 1.
        _recorder->Record({InputEvent::Kind::Mouse, 2 * static_cast<int>(b) + (down ? 1 : 0)});
    }
    _mouseHeld[static_cast<int>(b)] = down;
}

// Replays through the same methods a backend calls, so a recorder that is set while replaying
// records the events again.
void Input::Feed(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
            FeedTouchDown(e.id, e.position);
            break;
        case InputEvent::Kind::TouchMove:
            FeedTouchMove(e.id, e.position);
            break;
        case InputEvent::Kind::TouchUp:
            FeedTouchUp(e.id, e.position);
            break;
        case InputEvent::Kind::PointerMove:
            FeedPointerMove(e.position);
            break;
        case InputEvent::Kind::KeyDown:
            FeedKeyDown(static_cast<Key>(e.id));
            break;
        case InputEvent::Kind::KeyUp:
            FeedKeyUp(static_cast<Key>(e.id));
            break;
        case InputEvent::Kind::Scroll:
            FeedScroll(e.amount);
            break;
        case InputEvent::Kind::Mouse:
            FeedMouseButton(static_cast<MouseButton>(e.id / 2), e.id % 2 == 1);
            break;
        case InputEvent::Kind::Clear:
            Clear();
            break;
    }
}

void Input::BeginFrame() {
    // Touches that ended last frame are gone now.
    _touches.clear();
    for (auto& t : _raw) {
        Touch out;
        out.id = t.id;
        out.position = t.position;
        // A new touch has no previous frame to compare with, so its delta is zero even if it
        // already moved after going down.
        out.delta = t.began ? glm::vec2(0.f) : t.position - t.lastFramePosition;
        // Began is tested first, so a touch with both flags set shows as Began and not as Ended.
        if (t.began) {
            out.phase = TouchPhase::Began;
        } else if (t.ended) {
            out.phase = TouchPhase::Ended;
        } else if (out.delta != glm::vec2(0.f)) {
            out.phase = TouchPhase::Moved;
        } else {
            out.phase = TouchPhase::Stationary;
        }
        _touches.push_back(out);
        t.lastFramePosition = t.position;
        t.began = false;
    }
    // A touch that went down and up between two frames shows once, as began; release is reported
    // through PrimaryReleasedThisFrame.
    _raw.erase(std::remove_if(_raw.begin(), _raw.end(), [](const RawTouch& t) { return t.ended; }),
               _raw.end());

    _pointerDelta = _pointer - _lastPointer;
    _lastPointer = _pointer;
    // A quick tap sets both flags in the same frame, while _primaryHeld stays false.
    _primaryBegan = _pendingPrimaryBegan;
    _primaryEnded = _pendingPrimaryEnded;
    _pendingPrimaryBegan = _pendingPrimaryEnded = false;
    // Runs after the ended touches are erased, so the primary is no longer held in the frame that
    // shows it as Ended.
    _primaryHeld =
        std::any_of(_raw.begin(), _raw.end(), [](const RawTouch& t) { return t.id == 0; });
    _keysPressed = std::move(_pendingPressed);
    _keysReleased = std::move(_pendingReleased);
    // A moved-from set has unspecified contents, so both are emptied explicitly before the next
    // events arrive.
    _pendingPressed.clear();
    _pendingReleased.clear();
    _scroll = _pendingScroll;
    _pendingScroll = 0.f;
}

void Input::Clear() {
    if (_recorder) {
        _recorder->Record({InputEvent::Kind::Clear});
    }
    // Everything held is dropped without a release being reported. The pointer position is kept.
    _raw.clear();
    _touches.clear();
    _pointerDelta = {};
    _primaryHeld = _primaryBegan = _primaryEnded = false;
    _pendingPrimaryBegan = _pendingPrimaryEnded = false;
    _keysHeld.clear();
    _keysPressed.clear();
    _keysReleased.clear();
    _pendingPressed.clear();
    _pendingReleased.clear();
    _scroll = _pendingScroll = 0.f;
    _mouseHeld[0] = _mouseHeld[1] = _mouseHeld[2] = false;
}

}  // namespace engine
