#pragma once
// A headless world with a fresh in-memory preferences store, a seeded generator and a clean game
// model per test. Event subscriptions made through Subscribe() are undone in TearDown, which then
// checks that no event list was left holding anything.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Component.h"
#include "model/GameEvent.h"
#include "model/GameModel.h"

namespace modeltest {

using Event = game::GameModel::Event;

inline std::vector<std::pair<Event, game::GameEvent>>& Subscriptions() {
    static std::vector<std::pair<Event, game::GameEvent>> all;
    return all;
}

inline void Subscribe(Event event, const game::GameEvent& callback) {
    Subscriptions().emplace_back(event, callback);
    game::GameModel::Subscribe(event, callback);
}

inline std::array<Event, game::GameModel::kEventCount> AllEvents() {
    std::array<Event, game::GameModel::kEventCount> all{};
    for (int i = 0; i < game::GameModel::kEventCount; ++i) {
        all[static_cast<size_t>(i)] = static_cast<Event>(i);
    }
    return all;
}

// Records its calls in a shared log as "<name>.<event index>"; Hook runs after the record.
class Listener : public engine::Component {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> hook;

    template <int N>
    void On() {
        if (log) {
            log->push_back(name + "." + std::to_string(N));
        }
        if (hook) {
            hook();
        }
    }

    // The method that records event e.
    using Method = void (Listener::*)();
    static Method For(Event e) { return Table()[static_cast<size_t>(e)]; }

private:
    template <size_t... I>
    static std::array<Method, sizeof...(I)> MakeTable(std::index_sequence<I...>) {
        return {&Listener::On<static_cast<int>(I)>...};
    }
    static const std::array<Method, game::GameModel::kEventCount>& Table() {
        static const auto table =
            MakeTable(std::make_index_sequence<game::GameModel::kEventCount>{});
        return table;
    }
};

// "name.index" as Listener logs it.
inline std::string Call(const std::string& name, Event e) {
    return name + "." + std::to_string(static_cast<int>(e));
}

class ModelTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game::GameModel::InitGame();
        game::GameModel::OpponentTactic = game::TacticTypes::Defend;
        engine::Random::Seed(12345);  // InitGame may have drawn
    }

    void TearDown() override {
        auto& subs = Subscriptions();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            game::GameModel::Unsubscribe(it->first, it->second);
        }
        subs.clear();
        for (Event e : AllEvents()) {
            EXPECT_EQ(game::GameModel::SubscriberCount(e), 0u)
                << "event " << static_cast<int>(e) << " kept a subscription";
        }
        WorldTest::TearDown();
    }

    Listener& MakeListener(const std::string& name) {
        Listener& l = World().CreateObject(name).AddComponent<Listener>();
        l.name = name;
        l.log = &log;
        return l;
    }

    engine::Object& MakeUnit(const std::string& name = "Unit") {
        return World().CreateObject(name);
    }

    std::vector<std::string> log;
};

}  // namespace modeltest
