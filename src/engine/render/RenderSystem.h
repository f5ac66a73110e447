#pragma once
// Per-World render state: the scene settings (ambient, fog, sky), the quality values, the screen
// values, and the lists of enabled cameras, lights and renderers that the render description
// walks instead of every object. Components join the lists when enabled and leave them when
// disabled (which always happens before they are destroyed).
//     world.GetSystem<engine::RenderSystem>().Settings().ambientLight = {b, b, b, 1};

#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class StickFigureRenderer;

class RenderSystem : public System {
public:
    explicit RenderSystem(World&) {}

    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }
    QualitySettings& Quality() { return _quality; }
    const QualitySettings& Quality() const { return _quality; }
    ScreenSettings& Screen() { return _screen; }
    const ScreenSettings& Screen() const { return _screen; }

    // In the order they were enabled, except that leaving a list moves its last entry into the gap.
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<Light*>& Lights() const { return _lights; }
    const std::vector<MeshRenderer*>& Meshes() const { return _meshes; }
    const std::vector<SpriteRenderer*>& Sprites() const { return _sprites; }
    const std::vector<StickFigureRenderer*>& Figures() const { return _figures; }

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(SpriteRenderer& r);
    void Remove(SpriteRenderer& r);
    void Add(StickFigureRenderer& r);
    void Remove(StickFigureRenderer& r);

private:
    template <class T>
    static void Insert(std::vector<T*>& list, T& item);
    template <class T>
    static void Erase(std::vector<T*>& list, T& item);

    RenderSettings _settings;
    QualitySettings _quality;
    ScreenSettings _screen;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<MeshRenderer*> _meshes;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<StickFigureRenderer*> _figures;
};

}  // namespace engine
