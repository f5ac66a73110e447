#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, the engine's input source
// (its events go through SdlInputMapper) and its platform services (opening web addresses).
//
// Open() initialises SDL's video. Where there is no display SDL falls back to its offscreen driver
// (EGL, no X server); HasDisplay() then reads false, which the play command uses to decide between
// a window and a headless run. Setting SDL_VIDEODRIVER=offscreen asks for that driver on purpose,
// and counts as having a display. One window per process.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Backend.h"
#include "platform/SdlInputMapper.h"

namespace platform {

struct WindowOptions {
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Battlestrip";
    // The name desktops match the window to its menu entry by (X11 class, Wayland app id), unless
    // the SDL_VIDEO_*_WMCLASS variables say otherwise.
    std::string x11Class = "battlestrip";
    std::string waylandAppId;
};

class SdlWindow : public engine::InputSource, public engine::PlatformServices {
public:
    // The window, or nothing with the reason in error.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A real screen (or an offscreen driver asked for by name) is behind the window.
    bool HasDisplay() const { return _hasDisplay; }
    const std::string& VideoDriver() const { return _driver; }
    std::string GlRendererName() const;

    // engine::InputSource
    void Poll(engine::Input& input) override;
    glm::ivec2 ScreenSize() const override { return _mapper.ScreenSize(); }
    bool CloseRequested() const override { return _closeRequested; }

    // engine::PlatformServices
    void OpenUrl(std::string_view url) override;

    // Shows the frame just drawn.
    void Swap();
    // 0 swaps at once, 1 waits for every vertical blank, 2 for every second one. Returns whether
    // the driver took it.
    bool SetSwapInterval(int interval);
    // False from a focus loss until the window has focus again.
    bool Focused() const { return _focused; }
    // Sleeps on the event queue while the window has no focus; returns when it has focus again or
    // a close was asked for. Events that arrive meanwhile still reach the input.
    void WaitForFocus(engine::Input& input);
    void SetTitle(const std::string& title);
    // The title bar's and task switcher's icon: width × height RGBA pixels, top row first.
    void SetIcon(int width, int height, const std::vector<std::uint8_t>& rgba);

private:
    SdlWindow() = default;
    void HandleEvent(const void* sdlEvent, engine::Input& input);
    void UpdateSize();

    struct Sdl;
    std::unique_ptr<Sdl> _sdl;
    SdlInputMapper _mapper;
    std::string _driver;
    bool _hasDisplay = false;
    bool _closeRequested = false;
    bool _focused = true;
};

}  // namespace platform
