#pragma once
// A wizard's summoning: while it is not fighting and its opponent is not close, it stops, raises
// `skeletonAmount` units of the `skeleton` template over four seconds, and waits
// `newSkeletonsWaitTime` before the next round. Summoned units join the wizard's side.

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "units/CharacterPart.h"

namespace engine {
class Object;
class ParticleEffect;
}  // namespace engine

namespace game {

class CharacterSummon : public CharacterPart<CharacterSummon> {
public:
    bool wizard = false;
    engine::Ref<engine::ParticleEffect> spawnEffect;
    std::string skeleton;  // template path of the summoned unit; empty: none
    int skeletonAmount = 3;
    float newSkeletonsWaitTime = 10.f;
    engine::Ref<engine::Object> _skeletonSpawnPos;
    // A freshly summoned skeleton charges as soon as it starts (its side is already attacking).
    bool _joinFightOnStart = false;

    engine::Routine SkeletonRoutine();
    void SpawnSkeleton();

protected:
    // Only a Character is made of parts.
    CharacterSummon() = default;
    ~CharacterSummon() = default;
};

}  // namespace game
