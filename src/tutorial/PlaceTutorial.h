#pragma once
// PlaceTutorial: the placing hint of the formation screen. Init() (the scene calls it when the
// formation screen shows) brings the hint up a second later, unless it was finished before; it
// goes away for good once the player has more than two units, and the stored
// "PLACE_TUTORIAL_FINISHED" keeps it away in every later run. One per scene; `Instance`.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace game {

class PlaceTutorial : public engine::Component {
public:
    using PlaceAction = void (PlaceTutorial::*)();
    static constexpr float kShowAfter = 1.f;
    static constexpr size_t kUnitsToPlace = 3;

    inline static thread_local engine::Ref<PlaceTutorial>& Instance =
        engine::PerWorld<PlaceTutorial, engine::Ref<PlaceTutorial>>();

    // ---- set in the scene ----
    engine::Ref<engine::Object> _visualsPlaceTutorial;
    PlaceAction _action = nullptr;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Init();
    void StartActionTutorial();
    void ActionTutorial();
    void ActionNoAction() {}

    static void DescribeMethods(engine::MethodTable<PlaceTutorial> m);
};

}  // namespace game
