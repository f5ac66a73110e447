#pragma once
// ColorSelectController: the colour screen ("CharacterCustomization"), on the way into the
// formation battle. Once its next button was pressed ("PLAYER_COLOR_SET"), every later visit goes
// straight on to the battle. Pressing a swatch stores the colour at once and raises
// `OnColorSelected`, to which the swatches and the preview figures listen.
// ColorSelectButton: one swatch; it marks itself while its colour is the selected one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "model/GameEvent.h"

namespace game {

class ColorSelectController : public engine::Component {
public:
    using UIEvent = GameEvent;
    static constexpr const char* kNextScene = "Game";

    engine::Ref<engine::Object> _loadingUI;
    inline static thread_local engine::Ref<ColorSelectController>& Instance =
        engine::PerWorld<ColorSelectController, engine::Ref<ColorSelectController>>();
    int SelectedColor = 0;

    static void SubscribeOnColorSelected(const UIEvent& e);
    static void UnsubscribeOnColorSelected(const UIEvent& e);
    static void OnColorSelectedInvoke();

    void OnStart() override;
    void OnDestroy() override;
    void OnSelectColor(int index);
    void OnButtonNext();
};

class ColorSelectButton : public engine::Component {
public:
    int _index = 0;
    engine::Ref<engine::Object> _selectGraphic;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void Refresh();
    void OnPress();

    static void DescribeMethods(engine::MethodTable<ColorSelectButton> m);
};

}  // namespace game
