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
        _particles.clear();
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
    if (!_listed && IsActiveAndEnabled()) {
        GetWorld().GetSystem<ParticleSimulation>().Add(*this);
    }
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
        fx.Wake();
        fx._playing = false;
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& fx) {
        fx.Wake();
        fx._particles.clear();
    });
}

bool ParticleEffect::IsPlaying() const {
    return _awakePending ? _settings.playOnAwake : _playing;
}

bool ParticleEffect::IsAlive() const {
    return IsPlaying() || !_particles.empty();
}

bool ParticleEffect::IsEmitting() const {
    return IsPlaying() && _emission && (_settings.loop || _time < _settings.duration);
}

void ParticleEffect::SetEmission(bool enabled) {
    _emission = enabled;
}

void ParticleEffect::SetRandomSeed(uint64_t seed) {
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
    Transform& t = GetTransform();
    Spawn(count, t.Position(), t.Rotation());
}

void ParticleEffect::Spawn(int count, const glm::vec3& origin, const glm::quat& rotation) {
    const ParticleSettings& s = _settings;
    int room = std::max(0, s.maxParticles - static_cast<int>(_particles.size()));
    count = std::min(count, room);
    if (count > 0) {
        Relist();
    }
    for (int i = 0; i < count; ++i) {
        glm::vec3 dir;
        float phi = 2.f * kPi * Uniform();
        if (s.shape == ParticleShape::Sphere) {
            float z = 2.f * Uniform() - 1.f;
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
        } else {
            // uniform over the cone's cap around +z
            float cosMax = std::cos(std::clamp(s.coneAngle, 0.f, 180.f) * kPi / 180.f);
            float cosTheta = 1.f - Uniform() * (1.f - cosMax);
            float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
            dir =
                rotation * glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        }
        Particle p;
        p.position = origin;
        if (s.radius > 0.f) {
            float z = 2.f * Uniform() - 1.f;
            float a = 2.f * kPi * Uniform();
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            p.position +=
                glm::vec3(r * std::cos(a), r * std::sin(a), z) * s.radius * std::cbrt(Uniform());
        }
        p.velocity = dir * Between(s.speedMin, s.speedMax);
        p.lifetime = std::max(1e-3f, Between(s.lifetimeMin, s.lifetimeMax));
        p.startSize = p.size = Between(s.sizeMin, s.sizeMax);
        float mix = Uniform();
        p.startColor = p.color = s.colorA + (s.colorB - s.colorA) * mix;
        _particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    Wake();
    if (!(dt > 0.f)) {
        return;
    }
    const ParticleSettings& s = _settings;
    // Age and move what is alive; the dead are swapped out.
    const float keep = std::max(0.f, 1.f - s.drag * dt);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        p.size = p.startSize * (1.f + (s.endSize - 1.f) * t);
        p.color = p.startColor * (glm::vec4(1.f) + (s.endColor - glm::vec4(1.f)) * t);
        ++i;
    }
    if (!_playing) {
        return;
    }
    const float duration = std::max(s.duration, kMinDuration);
    int count = 0;
    float t0 = _time;
    float t1 = t0 + dt;
    if (s.loop) {
        float remaining = t1;
        if (remaining - t0 > duration * kMaxCyclesPerFrame) {
            t0 = 0.f;
            remaining = std::fmod(remaining, duration) + duration * kMaxCyclesPerFrame;
        }
        for (;;) {
            float end = std::min(remaining, duration);
            for (const ParticleBurst& b : s.bursts) {
                if (b.time >= t0 && b.time < end) {
                    count += b.count;
                }
            }
            if (remaining < duration) {
                break;
            }
            remaining -= duration;
            t0 = 0.f;
        }
        _time = remaining;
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
    int fromRate = static_cast<int>(_rateCarry);
    _rateCarry -= static_cast<float>(fromRate);
    if (_emission) {
        count += fromRate;
        if (count > 0) {
            Emit(count);
        }
    }
    if (!s.loop && _time >= duration && _particles.empty()) {
        _playing = false;
    }
}

void ParticleEffect::OnCreate() {
    _rng = (static_cast<uint64_t>(Random::NextBits()) << 32) | Random::NextBits();
}

void ParticleEffect::OnEnable() {
    _awakePending = true;
    if (!_listed) {
        GetWorld().GetSystem<ParticleSimulation>().Add(*this);
    }
}

}  // namespace engine
