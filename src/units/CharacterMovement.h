#pragma once
// The unit's movement: its nav-mesh agent, running at the current opponent, standing idle, the
// dust and footsteps that go with running, the height off the pavement band, turning to face a
// point, and the start-position watchdog that removes a unit stuck where it was placed.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "units/CharacterPart.h"

namespace engine {
class NavMeshAgent;
class ParticleEffect;
class SoundSource;
}  // namespace engine

namespace game {

class CharacterMovement : public CharacterPart<CharacterMovement> {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::ParticleEffect> dustEffect;
    engine::Ref<engine::SoundSource> _walkAudioSource;
    float _startSpeed = 0.f;  // the agent's speed when the unit started (a retreat doubles it)
    glm::vec3 _startPosition{0.f};  // the watchdog's reference point; a retreat's goal
    // The pavement band along z; off it the figure stands 0.25 higher.
    float _pavementMin = 1.8f;
    float _pavementMax = 23.3f;
    float _animatorStartY = 0.f;
    std::string RUNNING = "Running";
    std::string IDLE = "Idle";
    std::vector<std::string> _walkingAnimNames;  // one is picked as RUNNING when the unit starts

    // Runs at the current opponent (a unit off the nav mesh dies instead).
    void StartRunToOpponent();
    void SetDust(bool on);
    // The figure stands 0.25 higher off the pavement band. Only this sets the figure's height, so
    // it is written when the unit crosses the band's edge (or the first time), not every frame.
    void ApplyPavementHeight();
    void StopAgent();
    // Turns about the vertical axis only.
    void LookAtFlat(const glm::vec3& target);

    // Start-position watchdog (delayed calls by name): a unit that has not moved dies.
    void SetStartPos();
    void CheckStartPos();

    void StartIdleAnimationAction();
    void StartRunningAnimationAction();
    void IdleAnimationAction() {}
    void RunningAnimationAction() {}

protected:
    // Only a Character is made of parts.
    CharacterMovement() = default;
    // Which height the figure was given last: -1 none yet, 0 off the band, 1 on it.
    int8_t _pavementApplied = -1;
    ~CharacterMovement() = default;
};

}  // namespace game
