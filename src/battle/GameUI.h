#pragma once
// GameUI: the screen UI of the Game scene as whole panels — formation setup, battle, pause,
// victory, defeat, the two black covers, the special-mode panels and the healing meter — switched
// on and off at the request of the battle controller and the special modes; it also shows the gold
// and the level. One per scene; it publishes itself in `Instance` when it starts.
//
// Every field is set by the scene builder. Each Set… operation is a fixed list of switches applied
// in order; `SetBlackOverlay` skips a missing overlay, the others expect their panels to be set
// (a missing one is skipped too, never a crash). The black covers hide themselves (content gives
// them their own fade); nothing here switches the start cover off.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class UiSlider;
class UiText;
}  // namespace engine

namespace game {

class GameUI : public engine::Component {
public:
    inline static thread_local engine::Ref<GameUI>& Instance =
        engine::PerWorld<GameUI, engine::Ref<GameUI>>();

    engine::Ref<engine::Object> _gameUI;
    engine::Ref<engine::UiText> _goldText;
    engine::Ref<engine::Object> _victoryUI;
    engine::Ref<engine::Object> _youLostUI;
    engine::Ref<engine::Object> _battleUI;
    engine::Ref<engine::Object> _pauseUI;
    engine::Ref<engine::Object> _blackLoadingOverlay;
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::Object> _blackLoadingTemp;
    // Not switched by any code.
    engine::Ref<engine::Object> NewFeaturesImg;
    engine::Ref<engine::Object> _sniperUI;
    engine::Ref<engine::Object> _rocketUI;
    engine::Ref<engine::Object> _airstrikeUI;
    // Not switched by any code.
    engine::Ref<engine::Object> _joystickUI;
    engine::Ref<engine::Object> _premiumButtons;
    engine::Ref<engine::Object> _healingTutorial;
    engine::Ref<engine::UiSlider> HealthSlider;
    engine::Ref<engine::Object> HealthBarGlow;
    engine::Ref<engine::Object> _canvasUI;
    engine::Ref<engine::Object> _mainCamera;

    // Black cover on, temporary cover off, publish, "Level N".
    void OnStart() override;
    void OnDestroy() override;

    void SetBattleUI();
    void SetVictoryUI();
    void SetYouLostUI();
    void SetPausedUI();
    void SetBlackOverlay();
    void SetBlackLoadingTemp();
    void ReturnToBattleUI();
    void ActivatePremiumButtons();
    void SetSniperMode();
    void SetRocketMode();
    void SetAirstrikeMode();
    void SetHealingBuffMode();
    void HideHealingBuffMode();
    void SetNoUIMode();
    // The gold label := Gold × GoldFakeMultiplier.
    void UpdateGold();

    static void DescribeMethods(engine::MethodTable<GameUI> m);

private:
    void DisableUI();
};

}  // namespace game
