#pragma once
// CharacterFigure: hands a unit figure's current clip and time to its stick-figure renderer after
// every frame, so the drawn pose follows whatever the unit's clip player (or animator) plays. Clip
// names are short within their set; the renderer gets the library name "<set>/<clip>". Clip events
// that the unit answers (sword and mining sounds) are passed on to its Character.
//
// Only drawing reads the pose, so a world that draws nothing (balance runs, benchmarks) sets
// PosesOnDemand before its units start: its figures skip the frame's hand-over, and whoever wants
// their poses after all calls SyncPoses, which hands over exactly what the frame would have.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"

namespace engine {
class World;
class ClipPlayer;
class Animator;
class StickFigureRenderer;
class AnimationClip;
}  // namespace engine

namespace game {

class Character;

class CharacterFigure : public engine::Component {
public:
    std::string clipSet;
    engine::Ref<engine::ClipPlayer> clips;
    engine::Ref<engine::Animator> animator;  // drives the pose when set and playing a state
    engine::Ref<engine::StickFigureRenderer> figure;
    engine::Ref<Character> character;

    // Per world: figures started while it is set hand their pose over only when asked.
    inline static thread_local bool& PosesOnDemand = engine::PerWorld<CharacterFigure, bool>();

    static void DescribeMethods(engine::MethodTable<CharacterFigure> m);
    void OnSwordAttackSound();
    void OnGoldMinerAttack();

    // Hands the current clip and time to the renderer (what every frame does unless on demand).
    void SyncPose();
    // SyncPose for every figure of the world.
    static void SyncPoses(engine::World& world);
    bool OnDemand() const { return _onDemand; }

    void OnStart() override;
    void OnLateUpdate() override;

private:
    bool _onDemand = false;
    std::string _lastShort;
    std::string _lastLibraryName;
};

}  // namespace game
