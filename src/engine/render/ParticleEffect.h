#pragma once
// ParticleEffect: a cheap CPU particle emitter (muzzle flashes, dust, blood, trails, explosions).
// The renderer reads Particles() (world positions, sizes, colours) from every effect the
// ParticleSimulation lists.
//
// Contract:
// - Playing: the effect's clock runs and, while its emission is enabled, it emits: `rate` particles
//   per second plus its bursts, each burst once per cycle as the clock passes its time. A looping
//   effect cycles every `duration` seconds for ever; another one emits for one `duration` and stops
//   playing by itself once its last particle has died.
// - Play() starts a stopped effect from the beginning of its cycle; it does nothing to one that is
//   already playing. Stop() ends emitting at once; the particles alive fly on until their lifetime
//   ends. Clear() removes the particles alive. With withChildren (the default) Play/Stop/Clear also
//   reach every effect on the active objects below this one.
// - IsPlaying(): between Play and Stop (or the natural end above). IsAlive(): playing or particles
//   left. IsEmitting(): playing, emission enabled and within its cycle. SetEmission() switches
//   emitting without touching play, so a muzzle flash can be armed once and flashed at will.
// - Play on awake: when the component is enabled (created, or its object activated again) an effect
//   with playOnAwake clears itself and starts playing. Settings changed right after the component
//   was added still count: the awake play is resolved at the first command, query or frame.
// - Simulation runs in the ParticleSimulation's frame work on the scaled frame time (it stalls at
//   time scale 0); an inactive effect is not simulated. Randomness comes from the effect's own
//   generator, seeded from engine::Random when the component is created, so a seeded run replays
//   exactly and the number of particles never changes the game's own random numbers.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.f};  // world space
    glm::vec3 velocity{0.f};
    glm::vec4 color{1.f};
    glm::vec4 startColor{1.f};
    float size = 1.f;
    float startSize = 1.f;
    float age = 0.f;
    float lifetime = 1.f;
};

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle
    int count = 10;
};

enum class ParticleShape {
    Cone,    // around the object's forward (+z), within coneAngle degrees
    Sphere,  // every direction
};

struct ParticleSettings {
    float duration = 1.f;
    bool loop = true;
    bool playOnAwake = true;
    float rate = 10.f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float lifetimeMin = 1.f, lifetimeMax = 1.f;
    float speedMin = 5.f, speedMax = 5.f;
    float sizeMin = 1.f, sizeMax = 1.f;
    float endSize = 1.f;                     // size at death, as a factor of the start size
    glm::vec4 colorA{1.f}, colorB{1.f};      // start colour, picked between the two
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};  // colour at death, as a factor (fades out by default)
    glm::vec3 gravity{0.f};                  // acceleration, world units per second squared
    float drag = 0.f;                        // share of the velocity lost per second
    ParticleShape shape = ParticleShape::Cone;
    float coneAngle = 25.f;  // degrees
    float radius = 0.f;      // particles start within this distance of the object
    int maxParticles = 500;
};

class ParticleEffect : public Component {
public:
    const ParticleSettings& Settings() const { return _settings; }
    ParticleSettings& MutableSettings() { return _settings; }
    void SetSettings(ParticleSettings settings) { _settings = std::move(settings); }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const;
    bool IsAlive() const;
    bool IsEmitting() const;

    void SetEmission(bool enabled);
    bool EmissionEnabled() const { return _emission; }

    // Emits this many particles now, playing or not (a blood splat, a spark shower).
    void Emit(int count);

    std::span<const Particle> Particles() const { return _particles; }
    size_t ParticleCount() const { return _particles.size(); }
    // Seconds into the current cycle.
    float Time() const { return _time; }
    void SetRandomSeed(uint64_t seed);

    // Called by the particle simulation.
    void Simulate(float dt);

    void OnCreate() override;
    void OnEnable() override;

private:
    friend class ParticleSimulation;

    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Wake();
    void Start();
    // Back in the simulation's list, which holds only effects with something to do.
    void Relist();
    void Spawn(int count, const glm::vec3& origin, const glm::quat& rotation);
    float Uniform();  // [0, 1)
    float Between(float a, float b) { return a + (b - a) * Uniform(); }

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    float _time = 0.f;
    float _rateCarry = 0.f;  // fraction of a particle owed by the rate
    bool _playing = false;
    bool _emission = true;
    bool _awakePending = false;
    bool _listed = false;  // in the particle simulation's list
    uint64_t _rng = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
