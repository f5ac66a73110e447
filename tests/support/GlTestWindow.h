#pragma once

// A real window with a GL renderer for render tests: SDL's offscreen driver where there is no
// display. Returns false with the reason when no OpenGL can be had, so the caller skips.

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/GlRenderer.h"
#include "platform/SdlWindow.h"

namespace testsupport {

inline bool OpenGlTestWindow(glm::ivec2 size, std::unique_ptr<platform::SdlWindow>& window,
                             std::unique_ptr<platform::GlRenderer>& renderer, std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    platform::WindowOptions options;
    options.size = size;
    options.vsync = false;
    window = platform::SdlWindow::Open(options, &error);
    renderer = window ? platform::GlRenderer::Create(&error) : nullptr;
    return renderer != nullptr;
}

}  // namespace testsupport
