#pragma once
// The small interfaces through which the engine reaches devices. The platform layer implements them
// (SDL window and input, OpenGL, OpenAL, or the headless backend); the engine never sees a device.

#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

class World;
class Input;

// Feeds the frame's raw input events (Input::Feed…) and reports the screen size.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(Input& input) = 0;
    virtual glm::ivec2 ScreenSize() const = 0;
    // The window was closed or the platform asked the program to stop.
    virtual bool CloseRequested() const { return false; }
};

// Draws the world's render description once per frame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(World& world) = 0;
    // The most samples per pixel it can draw with for anti-aliasing; 0 when it cannot
    // multisample (the headless backend draws nothing at all).
    virtual int MaxMultisamples() const { return 0; }
    // Whether it can smooth edges without multisampling (QualitySettings' kEdgeSmoothing).
    virtual bool SmoothsEdges() const { return false; }
    // The anti-aliasing the game draws with until the player chooses one: what looks best for
    // what it costs on this device.
    virtual int DefaultAntiAliasing() const { return 4; }
};

// Platform services the game calls: opening a web address, quitting.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace engine
