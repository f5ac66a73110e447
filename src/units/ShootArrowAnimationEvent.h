#pragma once
// ShootArrowAnimationEvent: relays the "OnShoot" event of a unit's clips to its ranged component,
// which launches a projectile at that very moment (archer::ShootVisualArrow).

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace game {

class archer;

class ShootArrowAnimationEvent : public engine::Component {
public:
    engine::Ref<archer> _archer;

    static void DescribeMethods(engine::MethodTable<ShootArrowAnimationEvent> m) {
        m.Add("OnShoot", &ShootArrowAnimationEvent::OnShoot);
    }

    void OnShoot();
};

}  // namespace game
