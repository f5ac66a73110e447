#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "model/TargetIndex.h"

using engine::Object;
using engine::Ref;
using game::TargetIndex;
using testsupport::WorldTest;

namespace {

constexpr float kKeep = 2.f;

// What walking the list in order settles on for a unit that keeps no opponent: each entry nearer
// than every one before it becomes the choice until the choice is within kKeep.
Object* Walk(const TargetIndex::ObjectList& list, const glm::vec3& at) {
    Object* choice = nullptr;
    float kept = 0.f;
    float best = 1e30f;
    for (const auto& entry : list) {
        Object* o = entry.Get();
        if (!o) {
            continue;
        }
        const float d = glm::distance(o->GetTransform().Position(), at);
        if (d < best) {
            best = d;
            if (!choice || kept > kKeep) {
                choice = o;
                kept = d;
            }
        }
    }
    return choice;
}

// A target list kept the way the registry keeps it: every change told to the index.
class TargetIndexTest : public WorldTest {
protected:
    Object& Add(const glm::vec3& at, Object* parent = nullptr) {
        Object& o = World().CreateObject("unit", parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(at);
        list.emplace_back(&o);
        index.Added(list.back());
        return o;
    }
    void Remove(size_t i) {
        const Ref<Object> r = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        index.Removed(r);
    }
    // Asks both at `at` and says where they differ.
    void Agree(const glm::vec3& at) {
        Object* walked = Walk(list, at);
        Object* chosen = index.Choose(list, at, kKeep);
        ASSERT_EQ(chosen, walked) << "at (" << at.x << ", " << at.y << ", " << at.z << ")";
    }

    TargetIndex::ObjectList list;
    TargetIndex index;
};

TEST_F(TargetIndexTest, EarliestWithinKeepElseNearestEarliestOfEquals) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> spots;  // in list order
        size_t expected;
    };
    const std::vector<Case> cases = {
        {"the nearest when none is within 2", {{10, 0, 0}, {3, 0, 0}, {-4, 0, 0}}, 1},
        {"an earlier one within 2 before a nearer later one", {{1.5f, 0, 0}, {0.5f, 0, 0}}, 0},
        {"a nearer one within 2 after a far one", {{10, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}, 1},
        {"exactly 2 counts as within", {{-2, 0, 0}, {0.1f, 0, 0}}, 0},
        {"of two at one distance, the earlier", {{-5, 0, 0}, {5, 0, 0}, {0, 0, 5}}, 0},
        {"height counts too", {{0, 9, 1}, {3, 0, 0}}, 1},
    };
    for (const Case& c : cases) {
        list.clear();
        index.Cleared();
        std::vector<Object*> made;
        for (const glm::vec3& at : c.spots) {
            made.push_back(&Add(at));
        }
        EXPECT_EQ(index.Choose(list, {0, 0, 0}, kKeep), made[c.expected]) << c.what;
    }
}

// Random fields along a strip, with the changes a battle makes between choices: units move,
// join, leave, die; some share positions (ties), some stand under a parent object.
TEST_F(TargetIndexTest, AgreesWithTheWalkThroughMovesJoinsAndDeaths) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0.f, 300.f), z(0.f, 24.f), u(0.f, 1.f);
    Object& carrier = World().CreateObject("carrier");
    carrier.GetTransform().SetPosition({50, 0, 0});
    const auto spot = [&] {
        // Whole-metre spots now and then, so that distances tie exactly.
        return u(rng) < 0.3f ? glm::vec3(std::floor(x(rng)), 0, std::floor(z(rng)))
                             : glm::vec3(x(rng), 0, z(rng));
    };
    for (int i = 0; i < 300; ++i) {
        Add(spot(), u(rng) < 0.05f ? &carrier : nullptr);
    }
    for (int round = 0; round < 60; ++round) {
        for (int q = 0; q < 20; ++q) {
            // Half the askers stand on an entry's spot or next to it (the within-2 rule).
            glm::vec3 at = spot();
            if (q % 2 == 0 && !list.empty()) {
                if (Object* o = list[rng() % list.size()].Get()) {
                    at = o->GetTransform().Position() + glm::vec3(u(rng) * 2.5f, 0, 0);
                }
            }
            Agree(at);
        }
        // Between rounds, as between frames and within them.
        for (int m = 0; m < 40 && !list.empty(); ++m) {
            if (Object* o = list[rng() % list.size()].Get()) {
                o->GetTransform().SetPosition(spot());
            }
        }
        if (round % 5 == 0) {
            carrier.GetTransform().Translate({3, 0, 0});
        }
        for (int k = 0; k < 3 && !list.empty(); ++k) {
            Remove(rng() % list.size());
        }
        for (int k = 0; k < 4; ++k) {
            Add(spot());
        }
        if (round % 7 == 0 && !list.empty()) {
            // Gone without leaving the list, as a destroyed unit's entry is.
            if (Object* o = list[rng() % list.size()].Get()) {
                World().Destroy(*o);
            }
            Step();
        }
        if (round % 11 == 0 && !list.empty()) {
            // The same unit twice, and a list changed without telling the index.
            list.push_back(list[rng() % list.size()]);
            index.Added(list.back());
            list.emplace_back(&World().CreateObject("untold"));
        }
    }
    EXPECT_GT(index.Rebuilds(), 1u);
}

// Units that move between choices bring the index up to date in place; every answer must be the
// one a freshly built index gives, through small steps (nearly sorted), long jumps (far out of
// order), entries taken under a parent and let go again, joins and deaths.
TEST_F(TargetIndexTest, RefreshedAfterMovesAnswersAsAFreshBuild) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(0.f, 200.f), z(0.f, 24.f), u(0.f, 1.f);
    Object& carrier = World().CreateObject("carrier");
    for (int i = 0; i < 200; ++i) {
        Add({std::floor(x(rng)), 0, std::floor(z(rng))});
    }
    for (int round = 0; round < 40; ++round) {
        TargetIndex fresh;
        for (int q = 0; q < 30; ++q) {
            glm::vec3 at(x(rng), 0, z(rng));
            if (q % 3 == 0) {
                if (Object* o = list[rng() % list.size()].Get()) {
                    at = o->GetTransform().Position() + glm::vec3(u(rng) * 2.5f, 0, 0);
                }
            }
            ASSERT_EQ(index.Choose(list, at, kKeep), fresh.Choose(list, at, kKeep))
                << "round " << round << " at (" << at.x << ", " << at.z << ")";
        }
        const bool jumps = round % 4 == 3;
        for (const auto& entry : list) {
            Object* o = entry.Get();
            if (!o || u(rng) < 0.3f) {
                continue;
            }
            const glm::vec3 p = o->GetTransform().Position();
            // Whole-metre steps keep exact ties between moved units.
            o->GetTransform().SetPosition(jumps
                                              ? glm::vec3(std::floor(x(rng)), 0, p.z)
                                              : p + glm::vec3(std::floor(u(rng) * 3.f) - 1, 0, 0));
        }
        Object* some = list[rng() % list.size()].Get();
        if (some && round % 5 == 1) {
            some->GetTransform().SetParent(&carrier.GetTransform());
            carrier.GetTransform().Translate({2, 0, 0});
        } else if (some && some->GetTransform().Parent()) {
            some->GetTransform().SetParent(nullptr);
        }
        if (round % 3 == 0) {
            Remove(rng() % list.size());
            Add({std::floor(x(rng)), 0, 5});
        }
    }
    EXPECT_GT(index.Refreshes(), 10u);
}

TEST_F(TargetIndexTest, NoLiveEntryGivesNoChoice) {
    EXPECT_EQ(index.Choose(list, {0, 0, 0}, kKeep), nullptr);
    Object& only = Add({3, 0, 0});
    World().Destroy(only);
    Step();
    EXPECT_EQ(index.Choose(list, {0, 0, 0}, kKeep), nullptr);
}

}  // namespace
