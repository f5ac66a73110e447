/*
 * Keeps one unit button in step with the player's level and with the manager's current selection.
 * Enabling decides the level state and schedules the subscription; from then on each selection
 * callback runs Refresh, which compares the manager's selected unit with this button's index and
 * passes the answer to SetSelected. A press goes the other way, handing the index to the manager.
 * Missing references are skipped one by one, so a partly wired button still works.
 */
#include "campaign/ButtonSelectCharacter.h"

#include <string>

#include "campaign/WeaponContainerUI.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"
#include "production/CharacterManager.h"

namespace game {

namespace {

constexpr engine::Color kGreyTint{1.f, 1.f, 1.f, 0.3f};

// Subscribing and unsubscribing both build their binding here, so the one removed is the same as
// the one added.
SelectAction RefreshAction(ButtonSelectCharacter& button) {
    return SelectAction::Bind(button, &ButtonSelectCharacter::Refresh);
}

}  // namespace

void ButtonSelectCharacter::GreyOut(engine::Object& button) {
    if (auto* control = button.GetComponent<engine::UiSelectable>()) {
        control->SetInteractable(false);
    }
    for (engine::UiImage* image : button.GetComponentsInChildren<engine::UiImage>()) {
        // The button's own image keeps its colour, as do images that are switched off; only
        // enabled images below it are tinted.
        if (&image->GetObject() != &button && image->Enabled()) {
            image->SetColor(kGreyTint);
        }
    }
    for (engine::UiText* text : button.GetComponentsInChildren<engine::UiText>()) {
        if (text->Enabled()) {
            text->SetColor(kGreyTint);
        }
    }
}

void ButtonSelectCharacter::OnStart() {
    Invoke("Init", kInitDelay);
}

void ButtonSelectCharacter::Init() {
    engine::Log("getUnitPrice " + std::to_string(index));
    CharacterManager* manager = CharacterManager::Instance.Get();
    if (!manager) {
        return;
    }
    if (engine::UiText* price = _priceText.Get()) {
        price->SetText(
            std::to_string(manager->GetUnitPrice(index) * GameModel::GoldFakeMultiplier));
    }
    Refresh();
}

void ButtonSelectCharacter::OnEnable() {
    const int level = GameModel::Level();
    // With a needed level of 25, level 14 hides the button (14 + 10 < 25), level 15 greys it and
    // level 25 leaves it live.
    if (level + kGreyedLevels < _neededLevel) {
        GetObject().SetActive(false);
    } else if (level < _neededLevel) {
        GreyOut(GetObject());
        if (engine::MeshRenderer* gun = _gunRenderer.Get()) {
            gun->SetSharedMaterial(_materialGrey);
        }
        if (engine::UiImage* portrait = _unitImage.Get()) {
            portrait->SetColor(kGreyTint);
        }
    }
    Invoke("LateEnable", kLateEnableDelay);
}

void ButtonSelectCharacter::LateEnable() {
    CharacterManager* manager = CharacterManager::Instance.Get();
    if (!manager) {
        return;
    }
    // The flag keeps a repeated call from adding a second callback, which a single Remove in
    // OnDisable might leave behind.
    if (!_subscribed) {
        manager->UnitSelectAction.Add(RefreshAction(*this));
        _subscribed = true;
    }
    // Selections made before the subscription raised no callback here, so the current one is read
    // once by hand.
    Refresh();
}

void ButtonSelectCharacter::OnDisable() {
    // Deactivating the object also cancels a pending LateEnable, so nothing subscribes late.
    CancelInvoke("LateEnable");
    if (CharacterManager* manager = CharacterManager::Instance.Get(); manager && _subscribed) {
        manager->UnitSelectAction.Remove(RefreshAction(*this));
    }
    _subscribed = false;
}

void ButtonSelectCharacter::Refresh() {
    if (CharacterManager* manager = CharacterManager::Instance.Get()) {
        SetSelected(manager->SelectedUnit() == index);
    }
}

// The first frame image is required: without it the second frame and the weapon are left as they
// are too.
void ButtonSelectCharacter::SetSelected(bool selected) {
    engine::UiImage* square = _unitSelectSquare.Get();
    if (!square) {
        return;
    }
    square->SetEnabled(selected);
    if (engine::UiImage* second = _unitSelectSquareB.Get()) {
        second->SetEnabled(selected);
    }
    if (WeaponContainerUI* weapon = _weaponContainerUI.Get()) {
        if (selected) {
            weapon->StartActionRotate();
        } else {
            weapon->StartActionStill();
        }
    }
}

void ButtonSelectCharacter::OnPress() {
    engine::Log("index = " + std::to_string(index));
    // The frame is shown before the manager is told, so the press is visible even when no manager
    // is alive.
    SetSelected(true);
    if (CharacterManager* manager = CharacterManager::Instance.Get()) {
        manager->OnSelectUnit(index);
    }
}

void ButtonSelectCharacter::DisablePrice() {
    if (engine::UiText* price = _priceText.Get()) {
        price->GetObject().SetActive(false);
    }
}

// Init and LateEnable are started by name through Invoke, so these strings must match the ones
// passed there.
void ButtonSelectCharacter::DescribeMethods(engine::MethodTable<ButtonSelectCharacter> m) {
    m.Add("Init", &ButtonSelectCharacter::Init);
    m.Add("LateEnable", &ButtonSelectCharacter::LateEnable);
    m.Add("OnPress", &ButtonSelectCharacter::OnPress);
    m.Add("Refresh", &ButtonSelectCharacter::Refresh);
    m.Add("DisablePrice", &ButtonSelectCharacter::DisablePrice);
}

}  // namespace game
