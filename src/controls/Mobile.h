#pragma once
// Mobile: the castle battle's on-screen controls. Four held buttons move the main camera along its
// own right and up axes at CamController's move speed while `camEnabled`; a deploy-mode toggle
// (its "Deploy units button" turns red while on) and a selection-mode switch whose picture shows
// the mode. Deploy mode and the CharacterManager's selection mode exclude each other, and while
// either is on the camera buttons do not move the camera. The three flags belong to the world and
// keep their values across scene loads (ControlModes.h).
//
// The group of buttons ("Buttons") hides while the start panel, the victory or game-over state or
// the settings menu covers the battle. Everything it finds by name is optional: a scene without
// one of the objects does without what needs it.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "production/ControlModes.h"

namespace game {

class Mobile : public engine::Component {
public:
    static constexpr std::string_view kButtonsName = "Buttons";
    static constexpr std::string_view kSwitchSelectionModeName = "Switch selection mode button";
    static constexpr std::string_view kDeployButtonName = "Deploy units button";
    // The object whose CharacterManager the deploy toggle turns selection mode off on.
    static constexpr std::string_view kManagerName = "Manager";

    bool moveRight = false;
    bool moveLeft = false;
    bool moveUp = false;
    bool moveDown = false;
    // ---- found when the component starts ----
    engine::Ref<engine::Object> buttons;
    engine::Ref<engine::Object> switchSelectionModeButton;

    inline static thread_local bool& camEnabled = ControlModes::Live().camEnabled;
    inline static thread_local bool& deployMode = ControlModes::Live().deployMode;
    inline static thread_local bool& selectionModeMove = ControlModes::Live().selectionModeMove;

    // ---- set in the scene: the selection switch's two pictures ----
    engine::SpriteRef moveUnits;
    engine::SpriteRef selectUnits;

    void OnStart() override;
    void OnUpdate() override;

    // ---- bound to the buttons ----
    // `direction` is "right", "left", "up" or "down"; any other text changes nothing.
    void moveCameraButtonDown(std::string_view direction);
    void moveCameraButtonUp(std::string_view direction);
    void toggleDeployMode();
    void switchSelectionMode();

    // Whether a panel covers the battle now (the group is hidden then).
    static bool PanelCoversBattle();

    static void DescribeMethods(engine::MethodTable<Mobile> m);

private:
    bool* Held(std::string_view direction);
};

}  // namespace game
