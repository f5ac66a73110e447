/*
 * Tests calls scheduled by name and coroutine routines, which share one queue ordered by due time.
 * The fixture makes one Caller, whose methods and routines append their name and the game time to
 * a shared log, and the tests compare that log with the expected order. Time moves only through
 * Step and StepSeconds, so each result follows from the number and length of the frames. Later
 * tests cover how scheduled work ends with its component, and waits that are zero or in real time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/Log.h"

using engine::Component;
using engine::Routine;
using testsupport::WorldTest;

namespace {

// Shared by all Caller instances and alive across tests, so SetUp has to empty it.
std::vector<std::string> g_log;

struct Caller : Component {
    static void DescribeMethods(engine::MethodTable<Caller> m) {
        m.Add("A", &Caller::A);
        m.Add("B", &Caller::B);
        m.Add("Tick", &Caller::Tick);
    }
    void A() { g_log.push_back("A@" + Now()); }
    void B() { g_log.push_back("B@" + Now()); }
    void Tick() { ++ticks; }
    std::string Now() const {
        // Whole hundredths of a second; adding a half before the cast rounds, so a time just under
        // 0.1 s still reads 10 and not 9.
        return std::to_string(static_cast<int>(GetWorld().Time() * 100 + 0.5));
    }
    int ticks = 0;

    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine Waits(std::string name, double first, double second) {
        g_log.push_back(name + " begins");
        co_await engine::Seconds(first);
        g_log.push_back(name + "@" + Now());
        co_await engine::Seconds(second);
        g_log.push_back(name + " ends@" + Now());
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
};

// Adds no method table of its own, so the names it answers come from Caller.
struct Derived : Caller {};

class Scheduling : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_log.clear();
        caller = &World().CreateObject("c").AddComponent<Caller>();
    }
    Caller* caller = nullptr;
};

TEST_F(Scheduling, InvokeRunsAfterItsDelayInGameTime) {
    caller->Invoke("A", 0.1f);
    Step(5);  // 0.083 s
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(caller->IsInvoking("A"));
    Step(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A@10"}));  // frame 6 is the first at or past 0.1 s
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(Scheduling, StallsWhileTheTimeScaleIsZero) {
    caller->Invoke("A", 0.05f);
    caller->StartRoutine(caller->Waits("r", 0.05, 0.0));
    World().SetTimeScale(0.f);
    // Ten seconds of frames, far past both delays, yet only the part of the routine before its
    // first wait has run.
    Step(600);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r begins"}));
    World().SetTimeScale(1.f);
    // Four frames make about 0.067 s, enough for A and the first wait; the zero wait after it
    // resumes a frame later, which gives four entries with "r begins".
    Step(4);
    EXPECT_EQ(g_log.size(), 4u);
}

TEST_F(Scheduling, DueTimeOrderWithTiesInScheduleOrder) {
    // Scheduled B, A, r; due r, A, B — invokes and routines share one queue.
    caller->Invoke("B", 0.5f);
    caller->Invoke("A", 0.3f);
    // The second wait is queued at 0.1 s and falls due at 0.3 s, the same time as A. A was queued
    // earlier, so it runs first.
    caller->StartRoutine(caller->Waits("r", 0.1, 0.2));
    StepSeconds(1.0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r begins", "r@10", "A@30", "r ends@30", "B@50"}));
}

TEST_F(Scheduling, SameDueTimeFromDifferentFramesKeepsScheduleOrder) {
    // Both come due at exactly 0.25 s; game time is kept in whole microseconds so float sums
    // cannot reorder them.
    caller->Invoke("B", 0.25f);
    World().Step(0.1f);
    caller->Invoke("A", 0.15f);
    World().Step(0.1f);
    World().Step(0.1f);
    // The third frame reaches 0.3 s and is the first past 0.25 s, so both run in it and log 30.
    EXPECT_EQ(g_log, (std::vector<std::string>{"B@30", "A@30"}));
}

TEST_F(Scheduling, RepeatingAndCancel) {
    caller->InvokeRepeating("Tick", 0.f, 0.1f);
    // Stops midway between the calls due at 0.5 and 0.6 s, so rounding in the frame times cannot
    // change the count.
    StepSeconds(0.55);
    EXPECT_EQ(caller->ticks, 6);  // at 0, 0.1, …, 0.5
    caller->CancelInvoke("Tick");
    StepSeconds(1.0);
    EXPECT_EQ(caller->ticks, 6);
}

TEST_F(Scheduling, UnknownNamesAreLoggedNotIgnored) {
    engine::LogCapture log;
    caller->Invoke("Nope", 0.1f);
    EXPECT_TRUE(log.Contains("Caller has no method 'Nope'"));
    EXPECT_FALSE(caller->IsInvoking());
    EXPECT_FALSE(caller->GetObject().SendMessage("Nope"));
    EXPECT_TRUE(log.Contains("'Nope'"));
}

TEST_F(Scheduling, DerivedClassesAnswerTheirBaseNames) {
    auto& d = World().CreateObject("d").AddComponent<Derived>();
    EXPECT_TRUE(d.AnswersMethod("A"));
    EXPECT_EQ(d.ClassName(), "Derived");
}

TEST_F(Scheduling, AnimationEventsReachEveryComponentThatAnswers) {
    auto& second = caller->GetObject().AddComponent<Derived>();
    (void)second;
    EXPECT_TRUE(caller->GetObject().SendMessage("Tick"));
    EXPECT_EQ(caller->ticks, 1);
    // A search for Caller also finds the Derived one, which was added second and is therefore at
    // the back.
    EXPECT_EQ(caller->GetObject().GetComponents<Caller>().back()->ticks, 1);
}

TEST_F(Scheduling, RoutinesAndInvokesEndWithTheirComponent) {
    caller->StartRoutine(caller->Forever());
    caller->InvokeRepeating("A", 0.1f, 0.1f);
    Step(3);
    EXPECT_EQ(caller->ticks, 4);  // once at start, then each of the three frames
    EXPECT_EQ(World().RoutineCount(), 1u);
    World().Destroy(caller->GetObject());
    Step();
    EXPECT_EQ(World().RoutineCount(), 0u);
    size_t logged = g_log.size();
    // Long enough for about ten more calls of A, had the repeat outlived its component.
    StepSeconds(1.0);
    EXPECT_EQ(g_log.size(), logged);
}

TEST_F(Scheduling, RoutinesStopWhenTheirObjectIsDeactivated) {
    caller->StartRoutine(caller->Forever());
    caller->GetObject().SetActive(false);
    // Checked without a Step: deactivating has to end the routine at the call.
    EXPECT_EQ(World().RoutineCount(), 0u);
}

TEST_F(Scheduling, StoppingARoutineFromInsideItselfIsSafe) {
    struct SelfStopper : Component {
        engine::RoutineHandle handle = 0;
        int steps = 0;
        Routine Run() {
            for (;;) {
                ++steps;
                // StartRoutine runs the body up to its first wait before it returns, so handle is
                // still 0 on the first pass. The second pass is the earliest that can stop itself.
                if (steps == 2) {
                    StopRoutine(handle);
                }
                // Still reached after StopRoutine, which lets the body run on to its next wait;
                // the routine is then not resumed, so steps stays at 2.
                co_await engine::NextFrame();
            }
        }
    };
    auto& s = World().CreateObject("s").AddComponent<SelfStopper>();
    s.handle = s.StartRoutine(s.Run());
    Step(5);
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(World().RoutineCount(), 0u);
}

TEST_F(Scheduling, ZeroDelaysDoNotSpinWithinOneFrame) {
    struct Spinner : Component {
        int count = 0;
        Routine Run() {
            for (;;) {
                ++count;
                co_await engine::Seconds(0);
            }
        }
    };
    auto& s = World().CreateObject("s").AddComponent<Spinner>();
    s.StartRoutine(s.Run());
    Step(3);
    // One pass at the start and one for each of the three frames: a zero wait resumes in the next
    // frame, not in the same one.
    EXPECT_EQ(s.count, 4);
}

TEST_F(Scheduling, RealTimeWaitsRunWhilePaused) {
    struct Pauser : Component {
        bool done = false;
        Routine Run() {
            co_await engine::RealSeconds(0.5);
            done = true;
        }
    };
    auto& p = World().CreateObject("p").AddComponent<Pauser>();
    p.StartRoutine(p.Run());
    World().SetTimeScale(0.f);
    // With the time scale at zero game time stands still, but the unscaled frame times still add
    // up to more than the 0.5 s wait.
    StepSeconds(0.6);
    EXPECT_TRUE(p.done);
}

}  // namespace
