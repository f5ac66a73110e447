#pragma once
// ParticleEffect: a cheap CPU particle emitter (muzzle flashes, dust, blood, trails, explosions).
// The renderer reads ParticleAt() (world positions, sizes, colours) from every effect the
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
// - Cost: a looping effect that plays with its emission off and has no particles left (an armed
//   muzzle flash) is set aside by the simulation and costs nothing per frame; its clock is brought
//   up to date from the simulation's record of frame times when it is next touched, so it reads
//   and emits exactly as if it had been stepped. In a world whose particles nobody draws
//   (ParticleSimulation::SetDrawn(false)) particles keep only their age and lifetime: counts,
//   IsPlaying and IsAlive are the same as when drawn, positions and looks are not kept; there
//   every looping effect that plays is set aside, and the frames it missed are stepped when it is
//   next touched or its particles are read (never, if it is destroyed first).

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

// One particle as the renderer sees it (ParticleEffect::ParticleAt). Size and colour follow from
// the age: they are worked out when read, not stored.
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

class ParticleSimulation;

class ParticleEffect : public Component {
public:
    const ParticleSettings& Settings() const { return _settings; }
    // Changing the settings brings a set-aside effect's clock up to date first.
    ParticleSettings& MutableSettings();
    void SetSettings(ParticleSettings settings);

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

    size_t ParticleCount() const {
        Settle();
        return _life.size();
    }
    // Particle i (below ParticleCount()) as it is now. In a world that does not draw particles
    // only its age and lifetime are meaningful.
    Particle ParticleAt(size_t i) const {
        Settle();
        Particle p;
        p.age = _life[i].age;
        p.lifetime = _life[i].lifetime;
        if (_drawn) {
            p.position = _motion[i].position;
            p.velocity = _motion[i].velocity;
            p.startColor = _look[i].startColor;
            p.startSize = _look[i].startSize;
            const float t = p.age / p.lifetime;
            p.size = p.startSize * (1.f + (_settings.endSize - 1.f) * t);
            p.color = p.startColor * (glm::vec4(1.f) + (_settings.endColor - glm::vec4(1.f)) * t);
        }
        return p;
    }
    // Seconds into the current cycle.
    float Time() const;
    void SetRandomSeed(uint64_t seed);

    // Called by the particle simulation.
    void Simulate(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSimulation;

    struct Life {
        float age = 0.f;
        float lifetime = 1.f;
    };
    struct Motion {
        glm::vec3 position{0.f};  // world space
        glm::vec3 velocity{0.f};
    };
    struct Look {
        glm::vec4 startColor{1.f};
        float startSize = 1.f;
    };

    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Wake();
    void Start();
    void ClearParticles();
    // Back in the simulation's list, which holds only effects with something to do.
    void Relist();
    // How many of `count` new particles fit under the cap; when any do, the effect is listed again.
    int ClaimRoom(int count);
    // Brings a set-aside effect's clock up to date and puts it back in its place in the list.
    void Unpark();
    // Replays the frames since it was set aside on its clock (it stays aside).
    void CatchUp();
    // Reading the particles of a set-aside effect brings them up to date first.
    void Settle() const {
        if (_parked) {
            const_cast<ParticleEffect*>(this)->CatchUp();
        }
    }
    // Whether the simulation may set this effect aside after its step: its next frames change
    // nothing but its clock.
    bool Parkable() const;
    // Asks the memory for the particles' arrays the step reads (a hint; changes nothing).
    void PrefetchParticles() const {
        __builtin_prefetch(_life.data());
        __builtin_prefetch(_motion.data());
    }
    void Spawn(int count, const glm::vec3& origin, const glm::quat& rotation);
    // Spawn for a world that does not draw: the same draws, only the lifetime is kept.
    void SpawnUndrawn(int count);
    float Uniform();  // [0, 1)
    float Between(float a, float b) { return a + (b - a) * Uniform(); }
    ParticleSimulation& Sim();

    ParticleSettings _settings;
    // The particles, one entry each in every array (_motion and _look stay empty when the world
    // does not draw particles).
    std::vector<Life> _life;
    std::vector<Motion> _motion;
    std::vector<Look> _look;
    float _time = 0.f;
    float _rateCarry = 0.f;  // fraction of a particle owed by the rate
    bool _playing = false;
    bool _emission = true;
    bool _awakePending = false;
    bool _listed = false;        // in the particle simulation's list
    bool _parked = false;        // set aside by the simulation (see Cost above)
    bool _replaying = false;     // stepping the frames it missed while set aside
    bool _inParkedList = false;  // in the simulation's list of set-aside effects
    bool _drawn = true;          // keeps positions and looks: the world draws particles
    uint64_t _listOrder = 0;     // its place in the simulation's list
    uint64_t _parkedAt = 0;      // the simulation's step count when it was set aside
    uint64_t _rng = 0x9e3779b97f4a7c15ull;
    ParticleSimulation* _sim = nullptr;
};

}  // namespace engine
