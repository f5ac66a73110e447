/*
 * Checks the random generator's ranges, its replay from a seed and its spread. Each test seeds the
 * shared generator first, so its draws do not depend on the tests before it.
 */
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, IntegerRangesNeverReachTheTop) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    // The set proves both sides: 5 never appears, and each of 2, 3 and 4 does.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range gives its start";
    EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(Random, FloatRangesStayInsideBothEnds) {
    Random::Seed(8);
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        float r = Random::Range(-2.f, 3.f);
        ASSERT_GE(r, -2.f);
        ASSERT_LE(r, 3.f);
    }
    EXPECT_EQ(Random::Range(4.f, 4.f), 4.f);
}

// Float and integer draws are mixed, so both kinds must follow from the seed for the sequences to
// match.
TEST(Random, ASeedReplaysTheSameSequence) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(Random::Value());
            v.push_back(static_cast<float>(Random::Range(0, 1000)));
        }
        return v;
    };
    Random::Seed(99);
    auto a = draw();
    Random::Seed(99);
    auto b = draw();
    Random::Seed(100);
    auto c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(Random::CurrentSeed(), 100u);
}

TEST(Random, DrawsAreRoughlyUniform) {
    Random::Seed(3);
    int counts[4] = {};
    for (int i = 0; i < 40000; ++i) {
        ++counts[Random::Range(0, 4)];
    }
    for (int c : counts) {
        // Chance alone gives a standard deviation of about 87 here, so 600 allows nearly seven of
        // them.
        EXPECT_NEAR(c, 10000, 600);
    }
    int above = 0;
    for (int i = 0; i < 40000; ++i) {
        above += Random::Value() > 0.7f;
    }
    EXPECT_NEAR(above / 40000.0, 0.3, 0.015);
}
