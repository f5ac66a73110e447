#pragma once
// Components that put something on screen: procedural meshes, sprites and posed figures. They hold
// data only; the render description (RenderFrame.h) reads the enabled ones on active objects.
//
// Meshes are unit shapes fitting the cube from -0.5 to 0.5 (Plane: the unit square on y = 0,
// facing up; Quad: the unit square on z = 0, facing -z), placed by the object's transform and the
// renderer's own center and size. Materials are shared: changing one changes every renderer using
// it, while MaterialInstance() gives a renderer its own copy first.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/FigureShape.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Material {
    std::string name;
    Color color = colors::kWhite;  // alpha below 1 shows only when transparent
    Color emission = colors::kBlack;
    bool transparent = false;
};
using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(const Color& color, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->transparent = color.a < 1.f;
    return m;
}

enum class MeshKind { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

class MeshRenderer final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    MeshKind Kind() const { return _kind; }
    void SetKind(MeshKind k) { _kind = k; }
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& c) { _center = c; }
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& s) { _size = s; }

    // Never null: a renderer starts with a white material of its own.
    const MaterialRef& SharedMaterial() const { return _material; }
    void SetSharedMaterial(MaterialRef m);
    // This renderer's own material, copied from the shared one on first use.
    Material& MaterialInstance();

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool on) { _receiveShadows = on; }

private:
    friend class RenderSystem;
    int _registryIndex = -1;
    MeshKind _kind = MeshKind::Box;
    glm::vec3 _center{0.f};
    glm::vec3 _size{1.f};
    MaterialRef _material = std::make_shared<Material>();
    bool _ownMaterial = true;
    bool _castShadows = true;
    bool _receiveShadows = true;
};

// A sprite standing in the world on the object's x/y plane, facing -z, sized by
// Sprite::WorldSize(). Higher sorting orders draw on top of lower ones.
class SpriteRenderer final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef s) { _sprite = std::move(s); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool on) { _flipX = on; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool on) { _flipY = on; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    friend class RenderSystem;
    int _registryIndex = -1;
    SpriteRef _sprite;
    Color _color = colors::kWhite;
    bool _flipX = false;
    bool _flipY = false;
    int _sortingOrder = 0;
};

// A figure drawn by the renderer from its shape and a pose. The shape (FigureShape.h) is content
// registered by name; a name that is not registered when the figure is drawn draws nothing. The
// unit's animation sets the pose by clip name and time every frame; the renderer poses the figure
// from the clip content. What the figure holds is its shape's choice for the clip (the default),
// or a prop it names (FigurePropMode).
class StickFigureRenderer final : public Component {
public:
    // Radius of the sphere, per unit of scale, that holds a figure in any pose (for culling).
    static constexpr float kBoundsRadius = 2.5f;

    void OnEnable() override;
    void OnDisable() override;

    const std::string& Shape() const { return _shapeName; }
    void SetShape(std::string_view name);
    // The registered shape, looked up again while none of that name was there.
    const FigureShapeRef& ResolvedShape() const;
    float Scale() const { return _scale; }
    void SetScale(float s) { _scale = s; }
    const Color& BodyColor() const { return _bodyColor; }
    void SetBodyColor(const Color& c) { _bodyColor = c; }

    FigurePropMode PropMode() const { return _propMode; }
    const std::string& Prop() const { return _propName; }
    // Holds `name` (FigurePropMode::Always or InAction); an empty name with Always: empty hands.
    void SetProp(std::string_view name, FigurePropMode mode = FigurePropMode::Always);
    // Back to the shape's own choice for the clip.
    void SetAutoProp() { SetProp({}, FigurePropMode::Auto); }

    const std::string& PoseName() const { return _poseName; }
    float PoseTime() const { return _poseTime; }
    void SetPose(std::string_view clip, float time) {
        if (_poseName != clip) {
            _poseName = clip;
        }
        _poseTime = time;
    }

private:
    friend class RenderSystem;
    int _registryIndex = -1;
    std::string _shapeName = "StickFigure";
    mutable FigureShapeRef _shape;
    float _scale = 1.f;
    Color _bodyColor = colors::kWhite;
    std::string _propName;
    FigurePropMode _propMode = FigurePropMode::Auto;
    std::string _poseName;
    float _poseTime = 0.f;
};

}  // namespace engine
