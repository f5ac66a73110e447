#pragma once
// PremiumModeButton: one button of the battle UI's special-mode row. Its caption reads "Use" once
// it starts; a press asks the battle controller for the button's mode (refused unless a battle
// is running). Every mode button shows at every level.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "model/PremiumModes.h"

namespace engine {
class UiText;
}

namespace game {

class PremiumModeButton : public engine::Component {
public:
    PremiumModes _mode = PremiumModes::PistolMode;
    engine::Ref<engine::UiText> _text;

    void OnStart() override;
    void OnPress();

    static void DescribeMethods(engine::MethodTable<PremiumModeButton> m);
};

}  // namespace game
