#pragma once
// FormationButtonsVisuals: the formation grid of tappable markers on the player's half of the
// field. 0.15 s after it starts it builds `_buttonsX` × `_buttonsZ` markers
// ("Game/FormationButton") `buttonSpacing` apart around its own position, children of its
// transform; RestartButtons makes every surviving marker tappable again and HideButtons hides the
// whole grid. One per scene; published in `Instance` by LateInit (so it is empty before the grid
// exists).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class Transform;
}

namespace game {

class CharacterManager;

class FormationButtonsVisuals : public engine::Component {
public:
    static constexpr const char* kMarkerTemplate = "Game/FormationButton";
    static constexpr float kLateInitDelay = 0.15f;

    int _buttonsX = 14;
    int _buttonsZ = 14;
    inline static thread_local engine::Ref<FormationButtonsVisuals>& Instance =
        engine::PerWorld<FormationButtonsVisuals, engine::Ref<FormationButtonsVisuals>>();
    engine::Ref<CharacterManager> _characterManager;
    std::vector<engine::Ref<engine::Object>> Buttons;
    int buttonSpacing = 4;

    void OnStart() override;
    void OnDestroy() override;

    void LateInit();
    void RestartButtons();
    void HideButtons();
    void OnPressButton(engine::Transform& buttonPosition);

    static void DescribeMethods(engine::MethodTable<FormationButtonsVisuals> m);

private:
    void CreateButton(int x, int z);
};

}  // namespace game
