#pragma once
// UnitActionsButtons: the two tactic buttons (attack, defend) that order every player unit at
// once. The button of the current tactic shows `_colorSelected`, its selection ring, and cannot be
// pressed; the other shows `_colorSelectable` and can. The buttons read the tactic at their start
// and after each press on them; tactic changes made elsewhere do not redraw them.
//
// The dark backdrop shows only when the current campaign location asks for it; with no location
// (the formation battle) it stays off.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/RenderColor.h"

namespace engine {
class UiButton;
class UiImage;
}  // namespace engine

namespace game {

class UnitActionsButtons : public engine::Component {
public:
    engine::Color _colorSelected{1.f, 1.f, 1.f, 1.f};
    engine::Color _colorSelectable{1.f, 1.f, 1.f, 1.f};
    engine::Ref<engine::UiImage> _imageAttack;
    engine::Ref<engine::UiImage> _imageDefense;
    engine::Ref<engine::UiButton> _buttonAttack;
    engine::Ref<engine::UiButton> _buttonDefnse;
    engine::Ref<engine::Object> _circleAttack;
    engine::Ref<engine::Object> _circleDefense;
    engine::Ref<engine::Object> _showUnitActionsBackground;

    void OnStart() override;

    void OnSelectAttack();
    void OnSelectDefense();
    void UpdateButtons();
    void SetButton(bool isSelected, engine::UiImage* image, engine::UiButton* button,
                   engine::Object* ring);

    static void DescribeMethods(engine::MethodTable<UnitActionsButtons> m);
};

}  // namespace game
