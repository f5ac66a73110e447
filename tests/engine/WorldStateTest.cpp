// Per-world state blocks: which values a world starts with, that switching worlds brings each its
// own back, and that the random generator is one of them.

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FreshPreferences.h"
#include "engine/core/Localization.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/WorldState.h"

namespace {

struct Score {
    int value = 7;
    std::vector<int> hits;
};

int& Value() {
    return engine::WorldState<Score>::Live().value;
}

TEST(WorldState, EachWorldKeepsItsOwnValuesAcrossSwitches) {
    Value() = 1;  // set before any world exists on this thread
    auto a = std::make_unique<engine::World>();
    EXPECT_EQ(Value(), 1) << "the first world takes the thread's values";
    Value() = 2;

    auto b = std::make_unique<engine::World>();
    EXPECT_EQ(Value(), 7) << "a world made beside another starts from the defaults";
    engine::WorldState<Score>::Live().hits.push_back(3);
    Value() = 3;

    a->MakeCurrent();
    EXPECT_EQ(Value(), 2);
    EXPECT_TRUE(engine::WorldState<Score>::Live().hits.empty());
    b->Step(0.1f);  // stepping makes a world current
    EXPECT_EQ(engine::World::Current(), b.get());
    EXPECT_EQ(Value(), 3);
    EXPECT_EQ(engine::WorldState<Score>::Live().hits, std::vector<int>{3});

    b.reset();  // the current one goes: the one before gets its values back
    EXPECT_EQ(engine::World::Current(), a.get());
    EXPECT_EQ(Value(), 2);
    a.reset();  // the last one goes: the thread starts over from the defaults
    EXPECT_EQ(engine::World::Current(), nullptr);
    EXPECT_EQ(Value(), 7);
    EXPECT_TRUE(engine::WorldState<Score>::Live().hits.empty());
}

// What the thread sets up for its worlds outlives them: the store and the language installed
// before a world are still there, with what the world wrote, when it is gone; a world's own
// values (its random draws here) are not.
TEST(WorldState, TheStoreAndLanguageOutliveTheLastWorldAndNothingElseDoes) {
    float defaultDraw = 0.f;
    std::thread([&] { defaultDraw = engine::Random::Value(); }).join();
    testsupport::FreshPreferences prefs;
    engine::Preferences* store = &engine::Preferences::Current();
    engine::Localization::SetLanguage("DE");
    {
        engine::World w;
        engine::Preferences::Current().SetInt("LEVEL", 4);
        engine::Random::Seed(5);
        engine::Random::Value();
        Value() = 3;
    }
    EXPECT_EQ(&engine::Preferences::Current(), store);
    EXPECT_EQ(engine::Preferences::Current().GetInt("LEVEL"), 4);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "DE");
    EXPECT_EQ(Value(), 7);
    EXPECT_EQ(engine::Random::Value(), defaultDraw) << "the generator starts over";
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
}

TEST(WorldState, DestroyingAWorldThatIsNotCurrentKeepsTheCurrentOnesValues) {
    auto a = std::make_unique<engine::World>();
    Value() = 10;
    auto b = std::make_unique<engine::World>();
    Value() = 20;
    a.reset();
    EXPECT_EQ(engine::World::Current(), b.get());
    EXPECT_EQ(Value(), 20);
}

TEST(WorldState, TwoWorldsDrawingInTurnGetTheSequenceEachGetsAlone) {
    std::vector<float> alone;
    {
        engine::World w;
        engine::Random::Seed(42);
        for (int i = 0; i < 6; ++i) {
            alone.push_back(engine::Random::Value());
        }
    }
    engine::World a;
    engine::Random::Seed(42);
    engine::World b;
    engine::Random::Seed(42);
    std::vector<float> fromA, fromB;
    for (int i = 0; i < 6; ++i) {
        a.MakeCurrent();
        fromA.push_back(engine::Random::Value());
        b.MakeCurrent();
        fromB.push_back(engine::Random::Value());
    }
    EXPECT_EQ(fromA, alone);
    EXPECT_EQ(fromB, alone);
}

TEST(WorldState, ThreadsHaveTheirOwnLiveValues) {
    Value() = 5;
    int seenOnThread = 0;
    std::thread t([&] {
        engine::World w;
        seenOnThread = Value();
        Value() = 99;
    });
    t.join();
    EXPECT_EQ(seenOnThread, 7) << "a new thread starts from the defaults";
    EXPECT_EQ(Value(), 5);
}

}  // namespace
