#pragma once
// CameraFraming: where the battle camera stands and how far it sees, on both screens of the
// formation battle. It moves the pan root (the camera hangs below it at CameraAspect's offset) and
// sets the field of view; the swipe pan keeps owning the root's x during the battle.
//   - Formation: the whole grid fits in the free part of the screen left of the unit panel (the
//     view is fitted again when the window changes size).
//   - Scouting (formation only): the view slides over the opponent's half, where the level's army
//     will stand, and back.
//   - Battle: the camera moves in over `_moveInSeconds` to `battleRoot` (y and z) and
//     `battleFieldOfView`; then the mouse wheel zooms between `minFieldOfView` and
//     `maxFieldOfView` and the arrow keys pan, inside the swipe pan's x bounds. Both only act while
//     the swipe pan is enabled (not paused, no special mode on).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class Camera;
class UiRect;
}  // namespace engine

namespace game {

class Inertia;

class CameraFraming : public engine::Component {
public:
    enum class Mode { Formation, Scouting, Battle };

    inline static thread_local engine::Ref<CameraFraming>& Instance =
        engine::PerWorld<CameraFraming, engine::Ref<CameraFraming>>();

    // ---- set in the scene ----
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Object> panRoot;
    engine::Ref<Inertia> inertia;
    // The unit panel the grid keeps clear of (none: the whole screen is free).
    engine::Ref<engine::UiRect> panel;
    // The grid's world box and the part of the field the opponent's army stands on.
    glm::vec3 gridMin{0.f};
    glm::vec3 gridMax{0.f};
    float opponentMinX = 0.f;
    float opponentMaxX = 0.f;
    // Screen pixels kept free above the grid (the gold and level boxes) and round it.
    float topMargin = 100.f;
    float margin = 16.f;
    // The pan root's y and z on the formation screen and in the battle.
    glm::vec3 formationRoot{0.f};
    glm::vec3 battleRoot{0.f};
    float battleFieldOfView = 40.f;
    // The view's x when the battle begins: between the two front lines.
    float battleViewX = 0.f;
    float minFieldOfView = 18.f;
    float maxFieldOfView = 50.f;
    // Degrees per wheel notch, world units per second for the arrow keys.
    float zoomStep = 3.f;
    float panSpeed = 60.f;
    float _moveInSeconds = 0.8f;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The battle button: move in and hand the view to the player.
    void MoveIn();
    // The scout button on the formation screen: look at the opponent's side, or come back.
    void ToggleScouting();
    void Scout(bool on);

    Mode CurrentMode() const { return _mode; }
    bool Moving() const { return _moveElapsed < _moveSeconds; }
    // The field of view the battle view has now (the special modes come back to it).
    float BattleFieldOfView() const { return _battleFov; }
    // Fits the grid beside the panel for the current screen size (at once, no slide).
    void FitFormation();

private:
    // The pan root's x that centres world x `x` at screen column `column` with the current view.
    float RootXShowing(const glm::vec3& point, float column) const;
    engine::Rect GridOnScreen() const;
    engine::Rect FreeArea() const;
    void SlideTo(const glm::vec3& root, float fov, float seconds, bool moveX);

    Mode _mode = Mode::Formation;
    glm::ivec2 _fittedFor{0, 0};
    glm::vec3 _formationPlace{0.f};
    float _formationFov = 60.f;
    float _battleFov = 40.f;
    // The slide in progress.
    glm::vec3 _fromRoot{0.f};
    glm::vec3 _toRoot{0.f};
    float _fromFov = 60.f;
    float _toFov = 60.f;
    bool _slideX = false;
    float _slideLastX = 0.f;
    float _moveElapsed = 0.f;
    float _moveSeconds = 0.f;
};

}  // namespace game
