#pragma once
// LeaveBattleDialog: Escape in a battle (formation or castle) goes back to the main menu. While a
// battle is being fought it first asks (the battle freezes under the question); Escape again, or
// "Leave", goes, "Stay" carries on. A castle battle is being fought until it is won or lost.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class LeaveBattleDialog : public engine::Component {
public:
    static constexpr const char* kMenuScene = "MainMenu";

    engine::Ref<engine::Object> _dialog;

    void OnStart() override;
    void OnUpdate() override;
    bool IsAsking() const;
    static bool BattleBeingFought();
    void OnButtonLeave();
    void OnButtonStay();

private:
    float _timeScaleBefore = 1.f;
};

}  // namespace game
