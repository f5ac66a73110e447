#pragma once
// The game's random numbers, from one seedable generator so a test or a simulation replays exactly.
// Conventions: Value() is in [0, 1] with both ends reachable; Range(int a, int b) is a..b-1 (never
// b); Range(float a, float b) includes both ends.

#include <cstdint>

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

}  // namespace engine
