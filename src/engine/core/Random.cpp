/*
 * Draws random numbers and points from a PCG32 generator kept for each world. Gen() finds the live
 * world's generator, and draws of every kind advance that one sequence, so an added draw shifts
 * all later results. Seeding restarts the sequence; a RandomScope sets it aside and later puts it
 * back.
 */
#include "engine/core/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/WorldState.h"

namespace engine {

namespace {

// PCG32: small, fast, and the same sequence on every platform and compiler (unlike std
// distributions).
struct Pcg32 {
    uint64_t state = 0;
    uint64_t inc = 1;

    void Seed(uint64_t seed) {
        state = 0;
        // The increment must be odd for the state to run through its full period. The shift drops
        // the seed's top bit, which the addition below still brings in.
        inc = (seed << 1u) | 1u;
        Next();
        state += seed ^ 0x9e3779b97f4a7c15ull;
        Next();
    }

    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ull + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        // When rot is 0, the mask turns an undefined shift by 32 into a shift by 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

constexpr uint64_t kDefaultSeed = 20261223;

struct Generator {
    Pcg32 pcg;
    uint64_t seed = kDefaultSeed;
    Generator() { pcg.Seed(seed); }
};

// Each world draws from its own generator, so battles stepped in turn replay as they would alone.
Generator& Gen() {
    return WorldState<Generator>::Live();
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Gen().seed = seed;
    Gen().pcg.Seed(seed);
}

uint64_t Random::CurrentSeed() {
    return Gen().seed;
}

uint32_t Random::NextBits() {
    return Gen().pcg.Next();
}

float Random::Value() {
    // Dividing by 2^32 - 1 makes both 0 and 1 reachable.
    double v = static_cast<double>(NextBits()) / 4294967295.0;
    return static_cast<float>(v);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Subtracted in 64 bits, because INT_MIN to INT_MAX spans 4294967295, too much for an int.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw uniform for spans that do not divide 2^32.
    uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    uint32_t bits;
    // With span 10 the limit is 4294967290, so the top six values are redrawn and each remainder
    // stays equally likely.
    do {
        bits = NextBits();
    } while (bits >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) {
            return p;
        }
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) {
            return p;
        }
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        if (len > 1e-4f) {
            return p / len;
        }
    }
}

RandomScope::RandomScope(uint64_t seed)
    : _state(Gen().pcg.state), _inc(Gen().pcg.inc), _seed(Gen().seed) {
    Random::Seed(seed);
}

RandomScope::~RandomScope() {
    // Gen() is looked up afresh, so the world live at construction must be live here too, and
    // nested scopes must end innermost first.
    Gen().pcg.state = _state;
    Gen().pcg.inc = _inc;
    Gen().seed = _seed;
}

uint64_t MixSeed(std::initializer_list<uint64_t> parts) {
    uint64_t h = 0x243f6a8885a308d3ull;
    // h carries over from part to part, so their order matters; an empty list returns the starting
    // constant.
    for (uint64_t part : parts) {
        h += part + 0x9e3779b97f4a7c15ull;
        h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
        h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
        h ^= h >> 31;
    }
    return h;
}

}  // namespace engine
