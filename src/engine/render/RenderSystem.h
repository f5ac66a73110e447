#pragma once
// Per-World render state: the scene settings (ambient, fog, sky), the quality values, the screen
// values, and the lists of enabled cameras, lights and renderers that the render description
// walks instead of every object. Components join the lists when enabled and leave them when
// disabled (which always happens before they are destroyed).
//     world.GetSystem<engine::RenderSystem>().Settings().ambientLight = {b, b, b, 1};

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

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

    // Smooth motion between fixed steps. A caller that steps the world in whole steps and shows
    // frames in between calls CapturePrevious() before each step and SetInterpolation(alpha)
    // before drawing: the frame description then places every drawn object, and the camera,
    // alpha of the way from where it stood before the last step to where it stands now. At 1 (the
    // default) frames show the current positions; objects new since the capture do too.
    void CapturePrevious();
    void SetInterpolation(float alpha);
    float Interpolation() const { return _alpha; }
    // Where the object stood at the last capture; false when it was not drawn then.
    bool PreviousPosition(const Object& object, glm::vec3& out) const;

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
    std::unordered_map<uint64_t, glm::vec3> _previous;
    float _alpha = 1.f;
};

}  // namespace engine
