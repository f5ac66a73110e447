#pragma once
// ButtonSelectCharacter: one unit button of the unit panel. Pressing it selects its troop index in
// CharacterManager; every enabled button mirrors the manager's selection (frame on, weapon
// spinning) through the manager's selection callbacks, subscribing 0.1 s after it is enabled and
// unsubscribing when disabled. Its price label shows the troop's price × 3.
//
// Level states, decided whenever the button is enabled: more than 10 levels below
// `_neededLevel` the button hides itself; below it, it is greyed (not interactable, child images
// and labels at 30 % opacity, grey weapon material); otherwise it is live. Without a live
// CharacterManager it neither shows a price nor subscribes nor refreshes.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"

namespace engine {
class Object;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class WeaponContainerUI;

class ButtonSelectCharacter : public engine::Component {
public:
    // A button this many levels (or fewer) below its needed level is greyed, beyond it hidden.
    static constexpr int kGreyedLevels = 10;
    static constexpr float kInitDelay = 0.01f;
    static constexpr float kLateEnableDelay = 0.1f;

    engine::Ref<engine::UiImage> _unitSelectSquare;
    engine::Ref<engine::UiImage> _unitSelectSquareB;
    engine::SpriteRef _squareNormal;    // not read
    engine::SpriteRef _squareSelected;  // not read
    int index = 0;
    engine::Ref<engine::UiText> _priceText;
    int _neededLevel = 0;
    engine::Ref<WeaponContainerUI> _weaponContainerUI;
    engine::MaterialRef _materialGrey;
    engine::Ref<engine::MeshRenderer> _gunRenderer;
    engine::Ref<engine::UiImage> _unitImage;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void LateEnable();
    void Refresh();
    void SetSelected(bool selected);
    void OnPress();
    void DisablePrice();

    // A greyed control: the control on `button` stops being interactable; active images among its
    // children (not on `button` itself) and active labels are tinted to 30 % opacity.
    static void GreyOut(engine::Object& button);

    static void DescribeMethods(engine::MethodTable<ButtonSelectCharacter> m);

private:
    bool _subscribed = false;
};

}  // namespace game
