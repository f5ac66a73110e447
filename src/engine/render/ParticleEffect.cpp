#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinDuration = 1e-3f;
// A frame longer than this many cycles fires the bursts of the last ones only.
constexpr int kMaxCyclesPerFrame = 16;
// The generator's step: each draw moves its state on by this much.
constexpr uint64_t kRngStep = 0x9e3779b97f4a7c15ull;

// One frame of a looping effect's clock: moves its time on, a cycle at a time, and returns the
// bursts whose times it passed (counted only when asked: an effect that does not emit skips it).
int LoopClock(const ParticleSettings& s, float duration, float& time, float dt, bool countBursts) {
    int count = 0;
    float t0 = time;
    float remaining = t0 + dt;
    if (remaining - t0 > duration * kMaxCyclesPerFrame) {
        t0 = 0.f;
        remaining = std::fmod(remaining, duration) + duration * kMaxCyclesPerFrame;
    }
    for (;;) {
        if (countBursts) {
            float end = std::min(remaining, duration);
            for (const ParticleBurst& b : s.bursts) {
                if (b.time >= t0 && b.time < end) {
                    count += b.count;
                }
            }
        }
        if (remaining < duration) {
            break;
        }
        remaining -= duration;
        t0 = 0.f;
    }
    time = remaining;
    return count;
}

// The whole particles the rate owes, taken out of the carry.
int TakeWhole(float& carry) {
    int whole = static_cast<int>(carry);
    carry -= static_cast<float>(whole);
    return whole;
}

}  // namespace

template <class F>
void ParticleEffect::ForTree(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) {
        return;
    }
    for (ParticleEffect* fx : GetObject().GetComponentsInChildren<ParticleEffect>()) {
        if (fx != this) {
            f(*fx);
        }
    }
}

void ParticleEffect::Wake() {
    if (!_awakePending) {
        return;
    }
    _awakePending = false;
    if (_settings.playOnAwake) {
        ClearParticles();
        Start();
    }
}

void ParticleEffect::Start() {
    _playing = true;
    _time = 0.f;
    _rateCarry = 0.f;
    Relist();
}

void ParticleEffect::Relist() {
    if (_replaying) {
        return;
    }
    if (_parked) {
        Unpark();
    } else if (!_listed && IsActiveAndEnabled()) {
        Sim().Add(*this);
    }
}

ParticleSimulation& ParticleEffect::Sim() {
    if (!_sim) {
        _sim = &GetWorld().GetSystem<ParticleSimulation>();
    }
    return *_sim;
}

bool ParticleEffect::Parkable() const {
    // Looping and playing, its next frames depend on nothing outside it: it only keeps time (armed,
    // nothing left), or nobody draws it (its particles need no transform).
    return _settings.loop && _playing && !_awakePending &&
           ((!_emission && _life.empty()) || !_drawn);
}

void ParticleEffect::CatchUp() {
    if (!_parked) {
        return;
    }
    // The frames it missed, stepped as the pass would have (it stays set aside meanwhile).
    _parked = false;
    _replaying = true;
    Sim().ForEachStepSince(_parkedAt, [this](float dt) { Simulate(dt); });
    _replaying = false;
    _parked = true;
    _parkedAt = Sim().StepCount();
}

void ParticleEffect::Unpark() {
    if (!_parked) {
        return;
    }
    CatchUp();
    _parked = false;
    Sim().Restore(*this);
}

float ParticleEffect::Time() const {
    if (!_parked) {
        return _time;
    }
    const float duration = std::max(_settings.duration, kMinDuration);
    float time = _time;
    _sim->ForEachStepSince(_parkedAt,
                           [&](float dt) { LoopClock(_settings, duration, time, dt, false); });
    return time;
}

ParticleSettings& ParticleEffect::MutableSettings() {
    Unpark();
    return _settings;
}

void ParticleEffect::SetSettings(ParticleSettings settings) {
    Unpark();
    _settings = std::move(settings);
}

void ParticleEffect::ClearParticles() {
    _life.clear();
    _motion.clear();
    _look.clear();
}

void ParticleEffect::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& fx) {
        fx.Wake();
        bool finishedCycle = !fx._settings.loop && fx._time >= fx._settings.duration;
        if (!fx._playing || finishedCycle) {
            fx.Start();
        }
    });
}

void ParticleEffect::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& fx) {
        fx.Unpark();
        fx.Wake();
        fx._playing = false;
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& fx) {
        fx.Unpark();
        fx.Wake();
        fx.ClearParticles();
    });
}

bool ParticleEffect::IsPlaying() const {
    return _awakePending ? _settings.playOnAwake : _playing;
}

bool ParticleEffect::IsAlive() const {
    return IsPlaying() || !_life.empty();
}

bool ParticleEffect::IsEmitting() const {
    return IsPlaying() && _emission && (_settings.loop || _time < _settings.duration);
}

void ParticleEffect::SetEmission(bool enabled) {
    if (enabled != _emission) {
        Unpark();
    }
    _emission = enabled;
}

void ParticleEffect::SetRandomSeed(uint64_t seed) {
    Unpark();
    _rng = seed;
}

float ParticleEffect::Uniform() {
    // splitmix64: tiny, fast and good enough for sparks
    uint64_t z = (_rng += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.f / 16777216.f);
}

void ParticleEffect::Emit(int count) {
    Unpark();
    if (_life.empty()) {
        // An effect with no particles takes up the world's choice of keeping their looks.
        _drawn = Sim().Drawn();
    }
    if (_drawn) {
        Transform& t = GetTransform();
        Spawn(count, t.Position(), t.Rotation());
    } else {
        SpawnUndrawn(count);
    }
}

int ParticleEffect::ClaimRoom(int count) {
    const int room = std::max(0, _settings.maxParticles - static_cast<int>(_life.size()));
    count = std::min(count, room);
    if (count > 0) {
        Relist();
    }
    return count;
}

void ParticleEffect::Spawn(int count, const glm::vec3& origin, const glm::quat& rotation) {
    const ParticleSettings& s = _settings;
    count = ClaimRoom(count);
    if (count <= 0) {
        return;
    }
    const size_t n = _life.size() + static_cast<size_t>(count);
    _life.reserve(n);
    _motion.reserve(n);
    _look.reserve(n);
    const float cosMax = std::cos(std::clamp(s.coneAngle, 0.f, 180.f) * kPi / 180.f);
    for (int i = 0; i < count; ++i) {
        glm::vec3 dir;
        float phi = 2.f * kPi * Uniform();
        if (s.shape == ParticleShape::Sphere) {
            float z = 2.f * Uniform() - 1.f;
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
        } else {
            // uniform over the cone's cap around +z
            float cosTheta = 1.f - Uniform() * (1.f - cosMax);
            float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
            dir =
                rotation * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        }
        Motion m;
        m.position = origin;
        if (s.radius > 0.f) {
            float z = 2.f * Uniform() - 1.f;
            float a = 2.f * kPi * Uniform();
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            m.position +=
                glm::vec3(r * std::cos(a), r * std::sin(a), z) * s.radius * std::cbrt(Uniform());
        }
        m.velocity = dir * Between(s.speedMin, s.speedMax);
        const float lifetime = std::max(1e-3f, Between(s.lifetimeMin, s.lifetimeMax));
        Look look;
        look.startSize = Between(s.sizeMin, s.sizeMax);
        float mix = Uniform();
        look.startColor = s.colorA + (s.colorB - s.colorA) * mix;
        _life.push_back({0.f, lifetime});
        _motion.push_back(m);
        _look.push_back(look);
    }
}

void ParticleEffect::SpawnUndrawn(int count) {
    const ParticleSettings& s = _settings;
    count = ClaimRoom(count);
    if (count <= 0) {
        return;
    }
    // The draws Spawn makes, in its order, so that the lifetimes are the drawn world's: the
    // direction (2), the start offset (3, with a radius) and the speed before the lifetime, the
    // size and the colour after it.
    const uint64_t before = 2 + (s.radius > 0.f ? 3 : 0) + 1;
    const size_t n = _life.size() + static_cast<size_t>(count);
    _life.reserve(n);
    for (int i = 0; i < count; ++i) {
        _rng += before * kRngStep;
        _life.push_back({0.f, std::max(1e-3f, Between(s.lifetimeMin, s.lifetimeMax))});
        _rng += 2 * kRngStep;
    }
}

void ParticleEffect::Simulate(float dt) {
    Wake();
    if (!(dt > 0.f)) {
        return;
    }
    const ParticleSettings& s = _settings;
    // Age what is alive; the dead are swapped out (the last one takes the place of each), then
    // the living move.
    size_t n = _life.size();
    if (n > 0) {
        Life* life = _life.data();
        for (size_t i = 0; i < n; ++i) {
            life[i].age += dt;
        }
        for (size_t i = 0; i < n;) {
            if (life[i].age >= life[i].lifetime) {
                --n;
                life[i] = life[n];
                if (_drawn) {
                    _motion[i] = _motion[n];
                    _look[i] = _look[n];
                }
                continue;
            }
            ++i;
        }
        _life.resize(n);
        if (_drawn) {
            _motion.resize(n);
            _look.resize(n);
            const float keep = std::max(0.f, 1.f - s.drag * dt);
            const glm::vec3 pull = s.gravity * dt;
            for (Motion& m : _motion) {
                m.velocity = (m.velocity + pull) * keep;
                m.position += m.velocity * dt;
            }
        }
    }
    if (!_playing) {
        return;
    }
    const float duration = std::max(s.duration, kMinDuration);
    int count = 0;
    float t0 = _time;
    float t1 = t0 + dt;
    if (s.loop) {
        count = LoopClock(s, duration, _time, dt, _emission);
        _rateCarry += s.rate * dt;
    } else {
        if (t0 < duration) {
            bool reachesEnd = t1 >= duration;
            for (const ParticleBurst& b : s.bursts) {
                if (b.time >= t0 && (b.time < t1 || (reachesEnd && b.time <= duration))) {
                    count += b.count;
                }
            }
            _rateCarry += s.rate * (std::min(t1, duration) - t0);
        }
        _time = std::min(t1, duration);
    }
    int fromRate = TakeWhole(_rateCarry);
    if (_emission) {
        count += fromRate;
        if (count > 0) {
            Emit(count);
        }
    }
    if (!s.loop && _time >= duration && _life.empty()) {
        _playing = false;
    }
}

void ParticleEffect::OnCreate() {
    _rng = (static_cast<uint64_t>(Random::NextBits()) << 32) | Random::NextBits();
    _drawn = Sim().Drawn();
}

void ParticleEffect::OnEnable() {
    Unpark();
    _awakePending = true;
    if (!_listed) {
        Sim().Add(*this);
    }
}

void ParticleEffect::OnDisable() {
    // Its clock stops while it is disabled: bring it up to date to this frame (unless it is being
    // destroyed: then nobody reads it again).
    if (IsDestroying()) {
        _parked = false;
        return;
    }
    Unpark();
}

}  // namespace engine
