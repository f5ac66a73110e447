#pragma once
// CrouchCover: a piece of cover on the battle field with its cover points, sorted into the low-x
// side (left, including points level with the cover) and the high-x side (right). 0.1 s after it
// starts ("LateStart") it sorts its points if asked to, clears the taken flags and registers in
// GameModel::CrouchCoverList. It never unregisters: the list is renewed when a battle is set up.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

namespace game {

class CrouchCover : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> CoverPointsToAssign;
    std::vector<engine::Ref<engine::Object>> CoverPointsL;
    std::vector<engine::Ref<engine::Object>> CoverPointsR;
    std::vector<bool> CoverPointsTakenL;
    std::vector<bool> CoverPointsTakenR;
    bool _assignLRPointsAtStart = false;

    static void DescribeMethods(engine::MethodTable<CrouchCover> m) {
        m.Add("LateStart", &CrouchCover::LateStart);
    }

    void OnStart() override;
    void LateStart();
};

}  // namespace game
