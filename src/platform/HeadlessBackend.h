#pragma once
// The backend with no devices: tests, simulation and benchmarks run on it. It is a full backend:
// it reports a screen size, takes scripted input, records the web addresses the game opens, and
// renders by counting frames.

#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/World.h"

namespace platform {

class HeadlessBackend : public engine::InputSource,
                        public engine::RenderBackend,
                        public engine::PlatformServices {
public:
    explicit HeadlessBackend(glm::ivec2 screenSize = {1280, 720}) : _screen(screenSize) {}

    // Connects itself to the world's input, rendering and platform services.
    void Attach(engine::World& world);

    void Poll(engine::Input&) override {}
    glm::ivec2 ScreenSize() const override { return _screen; }
    void SetScreenSize(glm::ivec2 size) { _screen = size; }
    void Render(engine::World&) override { ++_framesRendered; }
    void OpenUrl(std::string_view url) override { _openedUrls.emplace_back(url); }

    uint64_t FramesRendered() const { return _framesRendered; }
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

private:
    glm::ivec2 _screen;
    uint64_t _framesRendered = 0;
    std::vector<std::string> _openedUrls;
};

}  // namespace platform
