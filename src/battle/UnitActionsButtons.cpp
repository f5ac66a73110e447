#include "battle/UnitActionsButtons.h"

#include "audio/GameSounds.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"

namespace game {

namespace {

bool LocationWantsDarkBackdrop() {
    // No location (the formation battle) means no backdrop. A location set after this start (the
    // castle battle's default) leaves it off, as that default asks.
    return GameModel::LocationInfo && GameModel::LocationInfo->ShowUnitActionsDarkBackground();
}

void PlayButtonSound() {
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlayButtonSound();
    }
}

}  // namespace

void UnitActionsButtons::OnStart() {
    if (engine::Object* backdrop = _showUnitActionsBackground.Get()) {
        backdrop->SetActive(LocationWantsDarkBackdrop());
    }
    UpdateButtons();
}

void UnitActionsButtons::UpdateButtons() {
    SetButton(GameModel::PlayerTactic == TacticTypes::Attack, _imageAttack.Get(),
              _buttonAttack.Get(), _circleAttack.Get());
    SetButton(GameModel::PlayerTactic == TacticTypes::Defend, _imageDefense.Get(),
              _buttonDefnse.Get(), _circleDefense.Get());
}

void UnitActionsButtons::SetButton(bool isSelected, engine::UiImage* image,
                                   engine::UiButton* button, engine::Object* ring) {
    if (ring) {
        ring->SetActive(isSelected);
    }
    if (image) {
        image->SetColor(isSelected ? _colorSelected : _colorSelectable);
    }
    // Switching the button behaviour off (not the interactable flag) keeps the colour just set
    // free of the disabled tint.
    if (button) {
        button->SetEnabled(!isSelected);
    }
}

void UnitActionsButtons::OnSelectAttack() {
    PlayButtonSound();
    GameModel::OnPlayerSelectAttackInvoke();
    UpdateButtons();
}

void UnitActionsButtons::OnSelectDefense() {
    PlayButtonSound();
    GameModel::OnPlayerSelectDefenseInvoke();
    UpdateButtons();
}

void UnitActionsButtons::DescribeMethods(engine::MethodTable<UnitActionsButtons> m) {
    m.Add("OnSelectAttack", &UnitActionsButtons::OnSelectAttack);
    m.Add("OnSelectDefense", &UnitActionsButtons::OnSelectDefense);
    m.Add("UpdateButtons", &UnitActionsButtons::UpdateButtons);
}

}  // namespace game
