#pragma once
// MainMenu: the title screen's buttons. The formation battle goes through the colour screen
// (which forwards at once once a colour was confirmed) and first forgets any campaign location,
// so the Game scene builds a formation battle. The settings panel offers choosing the colour
// again. The campaign button opens the campaign map.
// BackOnEscape: Escape loads `_scene` (one step back from a screen to the menu).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class MainMenu : public engine::Component {
public:
    static constexpr const char* kColorScene = "CharacterCustomization";
    static constexpr const char* kMapScene = "Map";

    engine::Ref<engine::Object> _settingsPanel;

    void OnStart() override;
    void OnButtonFormationBattle();
    void OnButtonCampaign();
    void OnButtonSettings();
    void OnButtonCloseSettings();
    void OnButtonChooseColorAgain();
    void OnButtonQuit();
};

class BackOnEscape : public engine::Component {
public:
    std::string _scene = "MainMenu";
    void OnUpdate() override;
};

}  // namespace game
