/*
 * Sorts cover points by side, prepares their taken flags and enters the cover in the shared list,
 * shortly after the start.
 */
#include "units/CrouchCover.h"

#include "engine/core/Object.h"
#include "model/GameModel.h"

namespace game {

void CrouchCover::OnStart() {
    Invoke("LateStart", 0.1f);
}

void CrouchCover::LateStart() {
    if (_assignLRPointsAtStart) {
        const float x = GetTransform().Position().x;
        std::vector<engine::Ref<engine::Object>> left;
        std::vector<engine::Ref<engine::Object>> right;
        for (const auto& point : CoverPointsToAssign) {
            engine::Object* p = point.Get();
            // An empty handle goes to the left list, so no entry is dropped.
            if (p && p->GetTransform().Position().x > x) {
                right.push_back(point);
            } else {
                left.push_back(point);
            }
        }
        CoverPointsL = std::move(left);
        CoverPointsR = std::move(right);
    }
    // The flags run parallel to the points by index, so they are sized after the sorting and
    // before the cover is registered.
    CoverPointsTakenL.assign(CoverPointsL.size(), false);
    CoverPointsTakenR.assign(CoverPointsR.size(), false);
    GameModel::CrouchCoverList.emplace_back(this);
}

}  // namespace game
