#pragma once
// The OpenGL 3.3 core renderer: draws the world's render description into the current GL
// framebuffer at the world's screen size. Create() needs a current context (SdlWindow makes one).
//
// Besides RenderBackend::Render it reads the frame back for screenshots and keeps the counts the
// frame-time overlay shows. The overlay itself is drawn on top of the UI when switched on.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "platform/Screenshot.h"

namespace platform {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int figures = 0;       // stick figures drawn
    int figuresAlive = 0;  // of those, not in a death pose
    int particles = 0;
    int samples = 0;  // multisampling of the frame (0: none; engine::kEdgeSmoothing: smoothed)
};

class GlRenderer : public engine::RenderBackend {
public:
    // Nothing, and the reason in error, when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create(std::string* error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(engine::World& world) override;
    // What the context offers for multisampled drawing (GL_MAX_SAMPLES; 0 without it).
    int MaxMultisamples() const override;
    bool SmoothsEdges() const override;
    int DefaultAntiAliasing() const override;
    // The GL draws on the processor (Mesa's llvmpipe or softpipe, or another software rasterizer
    // by its renderer string).
    bool Software() const;

    // Waits until the GPU has drawn everything asked of it (for timing).
    void Finish() const;
    // The frame just drawn (before the swap).
    Image ReadFrame() const;
    const RenderStats& Stats() const { return _stats; }

    // Lines drawn in a box in the top-left corner after everything else; empty hides it.
    void SetOverlay(std::vector<std::string> lines) { _overlay = std::move(lines); }

private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> _impl;
    RenderStats _stats;
    std::vector<std::string> _overlay;
    glm::ivec2 _size{0};
};

}  // namespace platform
