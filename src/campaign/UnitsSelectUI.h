#pragma once
// UnitsSelectUI: the level lock of the whole row of unit buttons, decided once at start from the
// player's level. A button below its unlock level loses its click, shows the locked sprite at
// half opacity and no price, but stays visible; the others are switched on. Up to level 9 buttons
// 8 and 9 are hidden whatever their unlock levels. `_unitUnlockLevel` holds one entry per button.
// Published in `Instance` when it starts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "engine/render/Sprite.h"

namespace game {

class UnitsSelectUI : public engine::Component {
public:
    // Up to this level buttons 8 and 9 stay hidden.
    static constexpr int kLateButtonsLevel = 9;

    inline static thread_local engine::Ref<UnitsSelectUI>& Instance =
        engine::PerWorld<UnitsSelectUI, engine::Ref<UnitsSelectUI>>();

    std::vector<engine::Ref<engine::Object>> _unitsSelect;
    std::vector<engine::Ref<engine::Object>> _unitsButtons;
    engine::SpriteRef _lockedSprite;
    std::vector<int> _unitUnlockLevel;

    void OnStart() override;
    void OnDestroy() override;

    // Hides every selection overlay.
    void DisableAllSelectUI();

    static void DescribeMethods(engine::MethodTable<UnitsSelectUI> m);
};

}  // namespace game
