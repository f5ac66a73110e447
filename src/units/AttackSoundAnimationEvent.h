#pragma once
// AttackSoundAnimationEvent: relays the "OnShoot" event of a unit's clips to the unit's attack
// sound (Character::PlayAttackSound), for figures whose clips sound the shot without launching one.

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"

namespace game {

class Character;

class AttackSoundAnimationEvent : public engine::Component {
public:
    engine::Ref<Character> _character;

    static void DescribeMethods(engine::MethodTable<AttackSoundAnimationEvent> m) {
        m.Add("OnShoot", &AttackSoundAnimationEvent::OnShoot);
    }

    void OnShoot();
};

}  // namespace game
