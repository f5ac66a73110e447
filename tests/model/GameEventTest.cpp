/*
 * Checks how GameModel keeps a list of callbacks for each event and fires them from its static
 * invoke functions. A test subscribes GameEvent values, each bound to a listener and one of its
 * methods, calls an invoke, then compares the fixture's shared log with the calls it expects, in
 * order. A listener's hook runs inside its callback, so a test can read or change the model in the
 * middle of a firing. Subscriptions are recorded so that the fixture's TearDown can undo them.
 */
#include <functional>
#include <string>
#include <vector>

#include "ModelFixture.h"

using game::GameEvent;
using game::GameModel;
using game::TacticTypes;
using modeltest::Call;
using modeltest::Event;
using modeltest::Listener;
using modeltest::Subscribe;

namespace {

// Provides a listener that sits in the list of each event under a different method, so a log entry
// tells which event was really fired, not just that something was.
class GameEvents : public modeltest::ModelTest {
protected:
    // One listener subscribed to all eleven events, each with its own method.
    Listener& ListenToAll(const std::string& name) {
        Listener& l = MakeListener(name);
        for (Event e : modeltest::AllEvents()) {
            Subscribe(e, GameEvent::Bind(l, Listener::For(e)));
        }
        return l;
    }
};

// One table row: both tactics are set to the before values, the invoke runs, then the after values
// and the exact sequence of events are compared.
struct InvokeCase {
    const char* name;
    void (*invoke)();
    TacticTypes playerBefore, opponentBefore;
    TacticTypes playerAfter, opponentAfter;
    std::vector<Event> fired;
};

TEST_F(GameEvents, EachInvokeSetsTheTacticThenFiresItsEventsInOrder) {
    using T = TacticTypes;
    // The before values are picked so that a wrong write is visible. Player attack starts from
    // Defend on both sides and ends with Attack and Defend, so changing the opponent by mistake
    // would fail; opponent idle starts from Attack and must still be Attack, so falling back to
    // Defend would fail.
    const std::vector<InvokeCase> cases = {
        {"player attack",
         &GameModel::OnPlayerSelectAttackInvoke,
         T::Defend,
         T::Defend,
         T::Attack,
         T::Defend,
         {Event::OnPlayerTacticChange, Event::OnPlayerAttackStart}},
        {"player defence",
         &GameModel::OnPlayerSelectDefenseInvoke,
         T::Attack,
         T::Attack,
         T::Defend,
         T::Attack,
         {Event::OnPlayerTacticChange, Event::OnPlayerDefenseStart}},
        // Idle is not a tactic: after an attack order the player still attacks.
        {"player idle",
         &GameModel::OnPlayerSelectIdleInvoke,
         T::Attack,
         T::Defend,
         T::Attack,
         T::Defend,
         {Event::OnPlayerTacticChange, Event::OnPlayerIdleStart}},
        {"opponent attack",
         &GameModel::OnOpponentSelectAttackInvoke,
         T::Defend,
         T::Defend,
         T::Defend,
         T::Attack,
         {Event::OnOpponentTacticChange, Event::OnOpponentAttackStart}},
        {"opponent defence",
         &GameModel::OnOpponentSelectDefenseInvoke,
         T::Attack,
         T::Attack,
         T::Attack,
         T::Defend,
         {Event::OnOpponentTacticChange, Event::OnOpponentDefenseStart}},
        {"opponent idle",
         &GameModel::OnOpponentSelectIdleInvoke,
         T::Defend,
         T::Attack,
         T::Defend,
         T::Attack,
         {Event::OnOpponentTacticChange, Event::OnOpponentIdleStart}},
        {"press mission",
         &GameModel::OnPressMissionInvoke,
         T::Attack,
         T::Defend,
         T::Attack,
         T::Defend,
         {Event::OnPressMission}},
        {"player win",
         &GameModel::OnPlayerWinInvoke,
         T::Defend,
         T::Attack,
         T::Defend,
         T::Attack,
         {Event::OnPlayerWin}},
        {"start",
         &GameModel::OnStartInvoke,
         T::Attack,
         T::Attack,
         T::Attack,
         T::Attack,
         {Event::OnStart}},
    };
    ListenToAll("L");
    for (const InvokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener stays subscribed through the whole table, so entries of the previous row
        // have to go first. For player attack the log must then hold the tactic change followed by
        // the attack start; an extra, missing or swapped event breaks the equality.
        log.clear();
        GameModel::PlayerTactic = c.playerBefore;
        GameModel::OpponentTactic = c.opponentBefore;
        c.invoke();
        std::vector<std::string> expected;
        for (Event e : c.fired) {
            expected.push_back(Call("L", e));
        }
        EXPECT_EQ(log, expected);
        EXPECT_EQ(GameModel::PlayerTactic, c.playerAfter);
        EXPECT_EQ(GameModel::OpponentTactic, c.opponentAfter);
    }
}

TEST_F(GameEvents, TheTacticIsAlreadySetWhenTheTacticChangeFires) {
    Listener& l = MakeListener("L");
    // Begins at the opposite value, so the final check also fails if the hook never runs.
    TacticTypes seen = TacticTypes::Defend;
    l.hook = [&] { seen = GameModel::PlayerTactic; };
    Subscribe(Event::OnPlayerTacticChange,
              GameEvent::Bind(l, Listener::For(Event::OnPlayerTacticChange)));
    GameModel::OnPlayerSelectAttackInvoke();
    EXPECT_EQ(seen, TacticTypes::Attack);
}

TEST_F(GameEvents, CallbacksRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    Listener& a = MakeListener("A");
    Listener& b = MakeListener("B");
    const Event e = Event::OnPlayerAttackStart;
    // B is subscribed before A although A was made first, which separates subscription order from
    // creation order. The second entry for B is equal to the first and still isn't merged with it,
    // so the log reads B, A, B.
    Subscribe(e, GameEvent::Bind(b, Listener::For(e)));
    Subscribe(e, GameEvent::Bind(a, Listener::For(e)));
    Subscribe(e, GameEvent::Bind(b, Listener::For(e)));
    GameModel::OnPlayerSelectAttackInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{Call("B", e), Call("A", e), Call("B", e)}));
}

TEST_F(GameEvents, FiringAnEmptyEventDoesNothing) {
    GameModel::OnPlayerWinInvoke();
    GameModel::OnStartInvoke();
    EXPECT_TRUE(log.empty());
}

TEST_F(GameEvents, UnsubscribeRemovesTheMostRecentEqualEntryOnly) {
    Listener& a = MakeListener("A");
    Listener& b = MakeListener("B");
    const Event e = Event::OnStart;
    Subscribe(e, GameEvent::Bind(a, Listener::For(e)));
    Subscribe(e, GameEvent::Bind(b, Listener::For(e)));
    Subscribe(e, GameEvent::Bind(a, Listener::For(e)));

    // The argument is a newly built GameEvent, matched by equality. The list goes from A, B, A to
    // A, B; taking out the earliest match would leave B, A, and taking out both would leave B
    // alone, so the count and the log order together settle which entry went.
    GameModel::UnsubscribeOnStart(GameEvent::Bind(a, Listener::For(e)));
    EXPECT_EQ(GameModel::SubscriberCount(e), 2u);
    GameModel::OnStartInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{Call("A", e), Call("B", e)}))
        << "the later A went, the first stayed";
}

TEST_F(GameEvents, UnsubscribeWithoutAnEqualEntryChangesNothing) {
    Listener& a = MakeListener("A");
    Listener& b = MakeListener("B");
    const Event e = Event::OnPlayerWin;
    Subscribe(e, GameEvent::Bind(a, Listener::For(e)));

    // Same receiver, other method; other receiver, same method; a list it was never on.
    GameModel::UnsubscribeOnPlayerWin(GameEvent::Bind(a, Listener::For(Event::OnStart)));
    GameModel::UnsubscribeOnPlayerWin(GameEvent::Bind(b, Listener::For(e)));
    GameModel::UnsubscribeOnStart(GameEvent::Bind(a, Listener::For(e)));
    GameModel::UnsubscribeOnPlayerWin(GameEvent());

    EXPECT_EQ(GameModel::SubscriberCount(e), 1u);
    GameModel::OnPlayerWinInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{Call("A", e)}));
}

TEST_F(GameEvents, NamedSubscribeOperationsReachTheirOwnList) {
    Listener& l = MakeListener("L");
    const std::vector<std::pair<void (*)(const GameEvent&), Event>> named = {
        {&GameModel::SubscribeOnPlayerTacticChange, Event::OnPlayerTacticChange},
        {&GameModel::SubscribeOnPlayerAttackStart, Event::OnPlayerAttackStart},
        {&GameModel::SubscribeOnPlayerDefenseStart, Event::OnPlayerDefenseStart},
        {&GameModel::SubscribeOnPlayerIdleStart, Event::OnPlayerIdleStart},
        {&GameModel::SubscribeOnOpponentTacticChange, Event::OnOpponentTacticChange},
        {&GameModel::SubscribeOnOpponentAttackStart, Event::OnOpponentAttackStart},
        {&GameModel::SubscribeOnOpponentDefenseStart, Event::OnOpponentDefenseStart},
        {&GameModel::SubscribeOnOpponentIdleStart, Event::OnOpponentIdleStart},
        {&GameModel::SubscribeOnPressMission, Event::OnPressMission},
        {&GameModel::SubscribeOnPlayerWin, Event::OnPlayerWin},
        {&GameModel::SubscribeOnStart, Event::OnStart},
    };
    for (const auto& [subscribe, e] : named) {
        const GameEvent cb = GameEvent::Bind(l, Listener::For(e));
        subscribe(cb);
        modeltest::Subscriptions().emplace_back(e, cb);  // undone in TearDown
        for (Event other : modeltest::AllEvents()) {
            // Relies on the table following the order of the Event enumerators. After the third
            // row, OnPlayerDefenseStart, the lists up to and including it must hold one entry and
            // the later ones none, so a subscribe function that reaches the wrong list fails at
            // its own row. A new event needs its row at the matching place.
            EXPECT_EQ(GameModel::SubscriberCount(other), other <= e ? 1u : 0u)
                << "after subscribing to " << static_cast<int>(e);
        }
    }
}

TEST_F(GameEvents, ACallbackAddedDuringTheTacticChangeIsCalledByTheSameInvoke) {
    Listener& first = MakeListener("First");
    Listener& late = MakeListener("Late");
    // The hook edits a different list from the one being fired. The invoke turns to the
    // attack-start list after the tactic-change callbacks are done, so Late is already in it by
    // then.
    first.hook = [&] {
        Subscribe(Event::OnPlayerAttackStart,
                  GameEvent::Bind(late, Listener::For(Event::OnPlayerAttackStart)));
    };
    Subscribe(Event::OnPlayerTacticChange,
              GameEvent::Bind(first, Listener::For(Event::OnPlayerTacticChange)));
    GameModel::OnPlayerSelectAttackInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{Call("First", Event::OnPlayerTacticChange),
                                             Call("Late", Event::OnPlayerAttackStart)}));
}

TEST_F(GameEvents, ChangesToTheListBeingFiredTakeEffectFromTheNextFiring) {
    const Event e = Event::OnStart;
    Listener& a = MakeListener("A");
    Listener& b = MakeListener("B");
    Listener& c = MakeListener("C");
    const GameEvent bCall = GameEvent::Bind(b, Listener::For(e));
    int firing = 0;
    // The counter limits the edits to the first firing, so the second just shows their result. In
    // the first, A removes B and adds C, yet the log reads A, B; in the second it reads A, C.
    a.hook = [&] {
        if (++firing == 1) {
            GameModel::UnsubscribeOnStart(bCall);
            Subscribe(e, GameEvent::Bind(c, Listener::For(e)));
        }
    };
    Subscribe(e, GameEvent::Bind(a, Listener::For(e)));
    Subscribe(e, bCall);

    GameModel::OnStartInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{Call("A", e), Call("B", e)}))
        << "the list as it stood when the firing began";
    log.clear();
    GameModel::OnStartInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{Call("A", e), Call("C", e)}));
}

TEST_F(GameEvents, AReceiverDestroyedWithoutUnsubscribingIsSkipped) {
    const Event e = Event::OnOpponentAttackStart;
    Listener& gone = MakeListener("Gone");
    Listener& stays = MakeListener("Stays");
    // Kept as a value because it is needed after the receiver is destroyed, both to test liveness
    // and to unsubscribe, when the reference gone can no longer be used.
    const GameEvent goneCall = GameEvent::Bind(gone, Listener::For(e));
    Subscribe(e, goneCall);
    Subscribe(e, GameEvent::Bind(stays, Listener::For(e)));

    World().Destroy(gone.GetObject());
    Step();
    EXPECT_FALSE(goneCall.IsAlive());
    EXPECT_FALSE(goneCall.Invoke());

    GameModel::OnOpponentSelectAttackInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{Call("Stays", e)}));
    EXPECT_EQ(GameModel::SubscriberCount(e), 2u) << "the dead entry stays until unsubscribed";
    GameModel::UnsubscribeOnOpponentAttackStart(goneCall);
    EXPECT_EQ(GameModel::SubscriberCount(e), 1u) << "and can still be unsubscribed";
}

// A receiver bound through a method of its base class.
class SpecialListener : public Listener {};

TEST_F(GameEvents, EqualityIsSameReceiverAndSameMethod) {
    Listener& a = MakeListener("A");
    Listener& b = MakeListener("B");
    // SpecialListener adds no methods, so m still points at a Listener method while the receiver
    // has the derived type. Two such bindings must equal each other and differ from one on another
    // receiver.
    auto& s = World().CreateObject("S").AddComponent<SpecialListener>();
    const auto m = Listener::For(Event::OnStart);
    const auto other = Listener::For(Event::OnPlayerWin);
    EXPECT_EQ(GameEvent::Bind(a, m), GameEvent::Bind(a, m));
    EXPECT_NE(GameEvent::Bind(a, m), GameEvent::Bind(a, other));
    EXPECT_NE(GameEvent::Bind(a, m), GameEvent::Bind(b, m));
    EXPECT_EQ(GameEvent::Bind(s, m), GameEvent::Bind(s, m));
    EXPECT_NE(GameEvent::Bind(s, m), GameEvent::Bind(a, m));
    EXPECT_NE(GameEvent::Bind(a, m), GameEvent());
    EXPECT_EQ(GameEvent(), GameEvent());
}

}  // namespace
