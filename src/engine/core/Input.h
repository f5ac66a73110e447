#pragma once
// The input state of the current frame. A backend (SDL, or a test's script) feeds raw events in
// through the Feed… calls between frames; the frame loop's input phase turns them into this frame's
// state: touches with per-frame deltas, the pointer, primary press began/ended this frame, keys
// held and pressed this frame, and scroll. The mouse's left button is the primary touch (id 0).

#include <set>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    PageUp,
    PageDown,
    Home,
    End,
    Plus,
    Minus,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

// Mouse buttons as buttons; the left one also drives the primary touch.
enum class MouseButton { Left, Middle, Right };

struct Touch {
    int id = 0;
    glm::vec2 position{0.f};  // screen pixels, origin bottom-left
    glm::vec2 delta{0.f};     // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One raw event as a backend feeds it, for recording a session's input and feeding it again.
struct InputEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        PointerMove,
        KeyDown,
        KeyUp,
        Scroll,
        Mouse,
        Clear
    };
    Kind kind = Kind::Clear;
    int id = 0;  // touch id, key or mouse button (as ints), or for Mouse 2 × button + down
    glm::vec2 position{0.f};
    float amount = 0.f;  // scroll
    bool operator==(const InputEvent&) const = default;
};

// Told of every raw event fed, before it takes effect.
class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    virtual void Record(const InputEvent& event) = 0;
};

class Input {
public:
    // ---- this frame's state, read by the game ----
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch* GetTouch(int index) const {
        return index >= 0 && index < TouchCount() ? &_touches[index] : nullptr;
    }
    glm::vec2 PointerPosition() const { return _pointer; }
    glm::vec2 PointerDelta() const { return _pointerDelta; }
    bool PrimaryHeld() const { return _primaryHeld; }
    bool PrimaryPressedThisFrame() const { return _primaryBegan; }
    bool PrimaryReleasedThisFrame() const { return _primaryEnded; }
    bool KeyHeld(Key k) const { return _keysHeld.count(k) > 0; }
    bool KeyPressedThisFrame(Key k) const { return _keysPressed.count(k) > 0; }
    bool KeyReleasedThisFrame(Key k) const { return _keysReleased.count(k) > 0; }
    bool AnyKeyPressedThisFrame() const { return !_keysPressed.empty(); }
    float Scroll() const { return _scroll; }
    bool MouseButtonHeld(MouseButton b) const { return _mouseHeld[static_cast<int>(b)]; }

    // ---- raw events, fed by a backend or a test before the frame ----
    void FeedTouchDown(int id, glm::vec2 position);
    void FeedTouchMove(int id, glm::vec2 position);
    void FeedTouchUp(int id, glm::vec2 position);
    void FeedPointerMove(glm::vec2 position);  // mouse motion with no button down
    void FeedKeyDown(Key k);
    void FeedKeyUp(Key k);
    void FeedScroll(float amount);
    void FeedMouseButton(MouseButton b, bool down);

    // Any recorded event, fed again.
    void Feed(const InputEvent& event);
    // Null stops recording.
    void SetRecorder(InputRecorder* recorder) { _recorder = recorder; }

    // Input phase: makes the fed events this frame's state.
    void BeginFrame();
    // Forgets everything held (focus lost, scene tests).
    void Clear();

private:
    struct RawTouch {
        int id;
        glm::vec2 position;
        glm::vec2 lastFramePosition;
        bool began;  // went down since the last frame
        bool ended;  // went up since the last frame
    };

    std::vector<RawTouch> _raw;
    std::vector<Touch> _touches;
    glm::vec2 _pointer{0.f};
    glm::vec2 _lastPointer{0.f};
    glm::vec2 _pointerDelta{0.f};
    bool _primaryHeld = false;
    bool _primaryBegan = false;
    bool _primaryEnded = false;
    bool _pendingPrimaryBegan = false;
    bool _pendingPrimaryEnded = false;
    std::set<Key> _keysHeld;
    std::set<Key> _keysPressed;
    std::set<Key> _keysReleased;
    std::set<Key> _pendingPressed;
    std::set<Key> _pendingReleased;
    float _scroll = 0.f;
    float _pendingScroll = 0.f;
    bool _mouseHeld[3] = {false, false, false};
    InputRecorder* _recorder = nullptr;
};

}  // namespace engine
