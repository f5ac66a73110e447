#pragma once
// CharacterFigure: hands a unit figure's current clip and time to its stick-figure renderer after
// every frame, so the drawn pose follows whatever the unit's clip player (or animator) plays. Clip
// names are short within their set; the renderer gets the library name "<set>/<clip>". Clip events
// that the unit answers (sword and mining sounds) are passed on to its Character.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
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

    static void DescribeMethods(engine::MethodTable<CharacterFigure> m);
    void OnSwordAttackSound();
    void OnGoldMinerAttack();

    void OnLateUpdate() override;

private:
    std::string _lastShort;
    std::string _lastLibraryName;
};

}  // namespace game
