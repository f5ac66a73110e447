#pragma once

// A real window with a GL renderer for render tests: SDL's offscreen driver where there is no
// display. Returns false with the reason when no OpenGL can be had, so the caller skips.
// The driver is asked for through the environment only while the window opens (SDL reads it
// then): left set, it would reach the programs later tests start under a virtual X display, and
// their windows would open offscreen where no window manager sees them.

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"

namespace testsupport {

inline bool OpenGlTestWindow(glm::ivec2 size, std::unique_ptr<platform::SdlWindow>& window,
                             std::unique_ptr<platform::GlRenderer>& renderer, std::string& error) {
    const bool offscreen = !std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
    if (offscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    platform::WindowOptions options;
    options.size = size;
    options.vsync = false;
    window = platform::SdlWindow::Open(options, &error);
    if (offscreen) {
        unsetenv("SDL_VIDEODRIVER");
    }
    renderer = window ? platform::GlRenderer::Create(&error) : nullptr;
    return renderer != nullptr;
}

}  // namespace testsupport
