/*
 * Compares the player's level with each button's unlock level once at start, and either locks the
 * button or switches it on. Two late buttons are then hidden by a separate rule that overrides the
 * first. The published instance lets other code reach the method that clears the selection
 * overlays.
 */
#include "campaign/UnitsSelectUI.h"

#include "campaign/ButtonSelectCharacter.h"
#include "engine/core/World.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "model/GameModel.h"

namespace game {

namespace {

constexpr engine::Color kLockedTint{1.f, 1.f, 1.f, 0.5f};

void Lock(engine::Object& button, const engine::SpriteRef& lockedSprite) {
    if (auto* click = button.GetComponent<engine::UiButton>()) {
        // Only the click component is destroyed, not the button object, so the button stays
        // visible but can't be pressed. Nothing here restores it later.
        button.GetWorld().Destroy(*click);
    }
    if (auto* image = button.GetComponent<engine::UiImage>()) {
        image->SetSprite(lockedSprite);
        image->SetColor(kLockedTint);
    }
    if (auto* select = button.GetComponent<ButtonSelectCharacter>()) {
        select->DisablePrice();
    }
}

}  // namespace

void UnitsSelectUI::OnStart() {
    Instance = this;
    const int level = GameModel::Level();
    for (size_t j = 0; j < _unitsButtons.size(); ++j) {
        engine::Object* button = _unitsButtons[j].Get();
        if (!button) {
            continue;
        }
        // A button past the end of the level list gets 0. With an unlock level of 5, level 4 locks
        // the button and level 5 opens it.
        const int unlock = j < _unitUnlockLevel.size() ? _unitUnlockLevel[j] : 0;
        if (level < unlock) {
            Lock(*button, _lockedSprite);
        } else {
            button->SetActive(true);
        }
    }
    // Must follow the loop, which may just have switched these two on.
    if (level <= kLateButtonsLevel) {
        for (size_t j : {size_t{8}, size_t{9}}) {
            if (j < _unitsButtons.size()) {
                if (engine::Object* button = _unitsButtons[j].Get()) {
                    button->SetActive(false);
                }
            }
        }
    }
}

void UnitsSelectUI::OnDestroy() {
    // A newer instance may have replaced this one; its reference must survive.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void UnitsSelectUI::DisableAllSelectUI() {
    for (const auto& overlay : _unitsSelect) {
        if (engine::Object* o = overlay.Get()) {
            o->SetActive(false);
        }
    }
}

void UnitsSelectUI::DescribeMethods(engine::MethodTable<UnitsSelectUI> m) {
    m.Add("DisableAllSelectUI", &UnitsSelectUI::DisableAllSelectUI);
}

}  // namespace game
