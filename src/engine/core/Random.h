#pragma once
// The game's random numbers, from one seedable generator so a test or a simulation replays exactly.
// Conventions: Value() is in [0, 1] with both ends reachable; Range(int a, int b) is a..b-1 (never
// b); Range(float a, float b) includes both ends.

#include <cstdint>
#include <initializer_list>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // The seed last given (or the start-up default).
    static uint64_t CurrentSeed();

    static float Value();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 OnUnitSphere();

    // Raw 32 random bits, for code that needs its own distribution.
    static uint32_t NextBits();
};

// While it lives, Random draws from a generator seeded with `seed`; then the world's generator
// carries on exactly where it was. For what is laid out from a seed of its own (a field's
// obstacles) without moving the draws of everything else. Scopes nest.
class RandomScope {
public:
    explicit RandomScope(uint64_t seed);
    ~RandomScope();
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;

private:
    uint64_t _state, _inc, _seed;
};

// A well-mixed 64-bit seed from a few numbers (splitmix64 over each in turn).
uint64_t MixSeed(std::initializer_list<uint64_t> parts);

}  // namespace engine
