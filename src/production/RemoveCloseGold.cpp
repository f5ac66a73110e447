#include "production/RemoveCloseGold.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "model/GameModel.h"
#include "production/GoldResource.h"

namespace game {

void RemoveCloseGold::OnStart() {
    const glm::vec3 me = GetTransform().Position();
    // DestroyGold takes the deposit out of the list, so walk a copy.
    const auto deposits = GameModel::GoldResources;
    for (const auto& d : deposits) {
        GoldResource* gold = d.Get();
        if (gold && glm::distance(gold->GetTransform().Position(), me) < _goldDist) {
            gold->DestroyGold();
        }
    }
}

}  // namespace game
