/*
 * Steps a test world through frames of chosen lengths and checks what clip players and animators
 * report afterwards: playhead times, state names, delivered events and logged misuse. Clips are
 * built in code by a helper, and small components on the same objects answer the clips' event
 * names, writing down what arrives and when. Most frame times are eighths of a second, so
 * playheads can be compared with exact numbers worked out by hand. A randomized test runs players
 * that may wait aside against twins that may not. The last part needs no world: it samples clips
 * into poses, turns those into joints and checks their geometry.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Log.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::ClipPlayer;
using engine::PoseKind;
using testsupport::WorldTest;

namespace {

// Frame times that add up exactly, so that "at the clip's length" is not a rounding question.
constexpr float kEighth = 0.125f;

// Answers the event names the clips below use and writes "frame:name" for each delivery.
struct EventRecorder : engine::Component {
    // Clip events find their method through the names given here, so each string has to match the
    // event name used in a clip. An event whose name is missing from the table reaches nobody and
    // is logged instead.
    static void DescribeMethods(engine::MethodTable<EventRecorder> m) {
        m.Add("A", &EventRecorder::A);
        m.Add("B", &EventRecorder::B);
        m.Add("C", &EventRecorder::C);
        m.Add("Chain", &EventRecorder::Chain);
    }
    void A() { Record("A"); }
    void B() { Record("B"); }
    void C() { Record("C"); }
    // Starts another clip from inside an event, as an attack clip ending in a reload would.
    void Chain() {
        // Recorded before the switch, so the log shows the event even though the clip it came from
        // is replaced on the next line. The object needs a ClipPlayer holding a clip named
        // "Other"; the ClipPlayback fixture sets both up.
        Record("Chain");
        GetObject().GetComponent<ClipPlayer>()->Play("Other");
    }
    // The world's counter already includes the running frame when events are delivered. If it
    // stood at 4 before a case, firstFrame is 5, and an event in the next frame sees 5 and records
    // 5 + 1 - 5 = 1.
    void Record(const std::string& name) {
        log.push_back(std::to_string(GetWorld().FrameCount() + 1 - firstFrame) + ":" + name);
    }
    std::vector<std::string> log;
    uint64_t firstFrame = 1;  // the frame that counts as 1
};

// Hands out the clip as shared and const, so several players or controller states can hold the
// same one. Events are added in the order given, which need not be time order. The pose kind
// defaults to Idle because the playback tests look at times and events, not at poses.
std::shared_ptr<const AnimationClip> MakeClip(std::string name, float length, bool loop,
                                              std::vector<std::pair<float, std::string>> events,
                                              PoseKind kind = PoseKind::Idle) {
    AnimationClip clip(std::move(name), length, loop, kind);
    for (auto& [t, m] : events) {
        clip.AddEvent(t, m);
    }
    return std::make_shared<const AnimationClip>(std::move(clip));
}

// One figure with a recorder and a player, plus the looping clip "Other", which has no events.
// That clip is the target of the Chain event and stands in as the clip that is not current. The
// recorder keeps firstFrame at 1, so its log counts frames from the test's first Step.
class ClipPlayback : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Object& o = World().CreateObject("figure");
        recorder = &o.AddComponent<EventRecorder>();
        player = &o.AddComponent<ClipPlayer>();
        player->AddClip(MakeClip("Other", 1.f, true, {}));
    }
    EventRecorder* recorder = nullptr;
    ClipPlayer* player = nullptr;
};

// One row of the playback table: a clip, the frame length and count to run it for, and the events
// and stopping point expected. The expected strings have the form EventRecorder writes, so the two
// lists compare directly.
struct EventCase {
    const char* name;
    bool loop;
    float length;
    std::vector<std::pair<float, std::string>> events;
    float dt;
    int frames;
    std::vector<std::string> expected;  // "frame:method"
    int stopsAtFrame;                   // first frame after which IsPlaying() is false; 0: never
};

TEST_F(ClipPlayback, EventsArriveOnceAtTheirTimesAndPlayEndsAtTheLength) {
    // A frame delivers events from its start time up to, but not including, its end time; only the
    // clip's own end belongs to the frame that reaches it. With 0.125 s frames, the event at 0.25
    // s is touched at the end of frame 2 but arrives in frame 3, while the one at 0.5 s, the end,
    // arrives in frame 4. With 1.25 s frames over a 0.5 s loop, frame 1 meets 0.25 and 0.75, and
    // frame 2 meets 1.25, 1.75 and 2.25.
    const std::vector<EventCase> cases = {
        {"one-shot: start, middle and end",
         false,
         0.5f,
         {{0.f, "A"}, {0.25f, "B"}, {0.5f, "C"}},
         kEighth,
         8,
         {"1:A", "3:B", "4:C"},
         4},
        {"looping: every loop, the end and the next start apart",
         true,
         0.5f,
         {{0.f, "A"}, {0.25f, "B"}, {0.5f, "C"}},
         kEighth,
         8,
         {"1:A", "3:B", "4:C", "5:A", "7:B", "8:C"},
         0},
        {"one long frame delivers them all in time order",
         false,
         1.f,
         {{0.2f, "B"}, {0.1f, "A"}, {0.9f, "C"}},
         2.f,
         2,
         {"1:A", "1:B", "1:C"},
         1},
        {"a long frame over several loops",
         true,
         0.5f,
         {{0.25f, "A"}},
         1.25f,
         2,
         {"1:A", "1:A", "2:A", "2:A", "2:A"},
         0},
        {"an event past the end fires at the end",
         false,
         0.5f,
         {{7.f, "C"}},
         kEighth,
         6,
         {"4:C"},
         4},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& o = World().CreateObject(c.name);
        auto& rec = o.AddComponent<EventRecorder>();
        // Earlier cases have already moved the world's frame counter on, so each case's numbering
        // is set to begin at its own first Step.
        rec.firstFrame = World().FrameCount() + 1;
        auto& p = o.AddComponent<ClipPlayer>();
        p.AddClip(MakeClip("Clip", c.length, c.loop, c.events));
        ASSERT_TRUE(p.Play("Clip"));
        for (int f = 1; f <= c.frames; ++f) {
            Step(1, c.dt);
            // With stopsAtFrame 4 the clip still plays after frames 1 to 3 and has stopped after
            // frame 4, the frame that reaches its length.
            bool shouldPlay = c.stopsAtFrame == 0 || f < c.stopsAtFrame;
            EXPECT_EQ(p.IsPlaying(), shouldPlay) << "after frame " << f;
            EXPECT_EQ(p.IsPlaying("Clip"), shouldPlay) << "after frame " << f;
        }
        EXPECT_EQ(rec.log, c.expected);
        World().Destroy(o);
    }
}

// The restart puts the playhead back to 0, so the start event is heard twice, in frames 1 and 3.
// Frames 3 to 5 bring the time to 0.375 s, exactly where B sits, so B waits for frame 6, which
// also reaches the end at 0.5 s.
TEST_F(ClipPlayback, PlayRestartsFromTheStart) {
    player->AddClip(MakeClip("Swing", 0.5f, false, {{0.f, "A"}, {0.375f, "B"}}));
    player->Play("Swing");
    Step(2, kEighth);
    EXPECT_FLOAT_EQ(player->Time(), 0.25f);
    player->Play("Swing");
    EXPECT_FLOAT_EQ(player->Time(), 0.f);
    Step(3, kEighth);
    EXPECT_TRUE(player->IsPlaying("Swing")) << "a restart plays the full length again";
    Step(1, kEighth);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"1:A", "3:A", "6:B"}));
    // A finished one-shot holds its end; playing it again starts over.
    EXPECT_FLOAT_EQ(player->Time(), 0.5f);
    EXPECT_TRUE(player->Play("Swing"));
    EXPECT_TRUE(player->IsPlaying("Swing"));
}

// The single 0.5 s frame covers both events, at 0.1 s and 0.2 s. Chain replaces the clip while the
// frame's events are being delivered, so B must not follow, and the 0.4 s left of the frame are
// not given to the new clip.
TEST_F(ClipPlayback, StartingAnotherClipFromAnEventDropsTheRestOfTheOldOne) {
    player->AddClip(MakeClip("Attack", 1.f, false, {{0.1f, "Chain"}, {0.2f, "B"}}));
    player->Play("Attack");
    Step(1, 0.5f);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"1:Chain"}));
    EXPECT_EQ(player->CurrentClipName(), "Other");
    EXPECT_TRUE(player->IsPlaying("Other"));
    EXPECT_FLOAT_EQ(player->Time(), 0.f) << "the new clip starts moving next frame";
}

TEST_F(ClipPlayback, UnknownNamesAndUnansweredEventsAreLogged) {
    player->AddClip(MakeClip("Shout", 0.5f, false, {{0.1f, "NobodyAnswers"}}));
    // Capturing starts before the first misuse. 'Missing' is expected twice, once from Play and
    // once from SetTime; a failed Play also leaves nothing playing.
    engine::LogCapture log;
    EXPECT_FALSE(player->Play("Missing"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->AddClip("NoSuchLibraryClip"));
    player->SetTime("Missing", 0.2f);
    EXPECT_EQ(log.Count("'Missing'"), 2u);
    EXPECT_TRUE(log.Contains("NoSuchLibraryClip"));
    player->Play("Shout");
    // 0.25 s is enough to pass the event at 0.1 s, whose name the recorder does not have in its
    // table.
    Step(1, 0.25f);
    EXPECT_TRUE(log.Contains("NobodyAnswers"));
}

TEST_F(ClipPlayback, LibraryClipsAndDefaultClip) {
    engine::ClipLibrary::Add(AnimationClip("Test/Idle", 2.f, true, PoseKind::Idle));
    engine::Object& o = World().CreateObject("library figure");
    auto& p = o.AddComponent<ClipPlayer>();
    // Adding by name alone fetches the clip from the library, so it has to be registered there
    // first; an unknown name returns false, as the test above checks.
    ASSERT_TRUE(p.AddClip("Test/Idle"));
    p.SetDefaultClip("Test/Idle");
    EXPECT_FALSE(p.IsPlaying()) << "the default clip starts with the component";
    Step();
    EXPECT_TRUE(p.IsPlaying("Test/Idle"));
}

// Jumping to 0.5 s passes over A at 0.25 s without delivering it. Two frames then reach 0.75 s,
// where B sits, and B arrives with the third frame, which starts there. The later jump to 2.25 s
// in a 1 s loop reads back as 0.25 s.
TEST_F(ClipPlayback, SetTimeMovesThePlayheadWithoutReplayingEvents) {
    player->AddClip(MakeClip("Run", 1.f, true, {{0.25f, "A"}, {0.75f, "B"}}));
    player->Play("Run");
    player->SetTime("Run", 0.5f);
    Step(2, kEighth);
    EXPECT_FLOAT_EQ(player->Time(), 0.75f);
    Step(1, kEighth);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"3:B"}));
    player->SetTime("Other", 0.9f);  // not the current clip: nothing moves
    EXPECT_FLOAT_EQ(player->Time(), 0.875f);
    player->SetTime("Run", 2.25f);
    EXPECT_FLOAT_EQ(player->Time(), 0.25f) << "a looping clip reports its place in the loop";
}

// At speed 2 each 0.125 s frame moves the clip by 0.25 s, so two frames stop exactly on the event
// at 0.5 s. The event is then still due, and it must stay due through the frozen frames and the
// disabled ones. The first frame after enabling delivers it and reaches 0.75 s; the next one
// reaches the end.
TEST_F(ClipPlayback, SpeedTimeScaleAndDisablingGovernTime) {
    player->AddClip(MakeClip("Reload", 1.f, false, {{0.5f, "A"}}));
    player->SetSpeed(2.f);
    player->Play("Reload");
    Step(2, kEighth);
    EXPECT_FLOAT_EQ(player->Time(), 0.5f);

    World().SetTimeScale(0.f);
    Step(20, kEighth);
    EXPECT_FLOAT_EQ(player->Time(), 0.5f) << "stalls at time scale 0";
    EXPECT_TRUE(recorder->log.empty());
    World().SetTimeScale(1.f);

    player->SetEnabled(false);
    Step(4, kEighth);
    EXPECT_FLOAT_EQ(player->Time(), 0.5f) << "a disabled player stands still";
    player->SetEnabled(true);
    Step(1, kEighth);
    EXPECT_FLOAT_EQ(player->Time(), 0.75f);
    EXPECT_EQ(recorder->log.size(), 1u);
    Step(1, kEighth);
    EXPECT_FALSE(player->IsPlaying());
}

// ---------------------------------------------------------------- animator

// Players advance, and so deliver their events, in the order they were last enabled in: one that
// a pass found off rejoins at the end when it comes back; one switched off and on again between
// two passes keeps its place, as does one switched off and on again within its own event.
struct Beat : engine::Component {
    static void DescribeMethods(engine::MethodTable<Beat> m) { m.Add("Hit", &Beat::Hit); }
    void Hit() {
        heard->push_back(GetObject().Name());
        if (onHit) {
            // The hook runs for one beat and is then dropped, so the frame measured later is not
            // disturbed by it. Because it is cleared after the call, a hook cannot install its own
            // successor.
            onHit();
            onHit = nullptr;
        }
    }
    // Borrowed from the test and shared by its figures, so the order of names across players can
    // be read from one list. It has to be set before the first event, since Hit writes straight
    // through it.
    std::vector<std::string>* heard = nullptr;
    std::function<void()> onHit;
};

// Each case takes three frames: one to start the players in order, one in which the change is seen
// by the pass, and one that shows the resulting order. For "off for a pass", the second frame
// finds p1 off, so p1 rejoins behind p2 and the third frame gives p0, p2, p1.
TEST_F(ClipPlayback, PlayersDeliverInTheOrderTheyJoined) {
    struct Case {
        const char* name;
        // Done to the three players (p0, p1, p2) before the frame in which p0's event switches
        // one of them off, and what that event does.
        std::function<void(std::vector<ClipPlayer*>&)> before;
        std::function<void(std::vector<ClipPlayer*>&)> duringFirstEvent;
        std::vector<std::string> orderAfter;
    };
    const std::vector<Case> cases = {
        {"nothing", nullptr, nullptr, {"p0", "p1", "p2"}},
        {"off for a pass", [](auto& p) { p[1]->SetEnabled(false); }, nullptr, {"p0", "p2", "p1"}},
        {"off and on between passes",
         [](auto& p) {
             p[0]->SetEnabled(false);
             p[0]->SetEnabled(true);
         },
         nullptr,
         {"p0", "p1", "p2"}},
        {"object off for a pass",
         [](auto& p) { p[0]->GetObject().SetActive(false); },
         nullptr,
         {"p1", "p2", "p0"}},
        {"switched off by an earlier event",
         nullptr,
         [](auto& p) { p[1]->SetEnabled(false); },
         {"p0", "p2", "p1"}},
    };
    // Every player hears one beat a frame, so a frame's events show the order of the list.
    auto beat = MakeClip("Beat", kEighth, true, {{kEighth / 2, "Hit"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        std::vector<ClipPlayer*> players;
        std::vector<engine::Object*> objects;
        for (int i = 0; i < 3; ++i) {
            engine::Object& o = World().CreateObject("p" + std::to_string(i));
            o.AddComponent<Beat>().heard = &heard;
            auto& p = o.AddComponent<ClipPlayer>();
            p.AddClip(beat);
            p.SetDefaultClip("Beat");
            players.push_back(&p);
            objects.push_back(&o);
        }
        Step(1, kEighth);  // started; one beat each, in order
        ASSERT_EQ(heard, (std::vector<std::string>{"p0", "p1", "p2"}));
        if (c.before) {
            c.before(players);
        }
        if (c.duringFirstEvent) {
            // p0 comes first in the pass, so its event switches p1 off before p1 has had its turn
            // in the same frame.
            objects[0]->GetComponent<Beat>()->onHit = [&] { c.duringFirstEvent(players); };
        }
        Step(1, kEighth);
        // Both switches are turned back on for all three, whichever one the case used. For a
        // player that was on already this must not change its place, which the "nothing" case
        // confirms.
        for (auto* o : objects) {
            o->SetActive(true);
        }
        for (auto* p : players) {
            p->SetEnabled(true);
        }
        // Drops the beats of the frame in which the change was made, leaving only the frame that
        // shows the new order.
        heard.clear();
        Step(1, kEighth);
        EXPECT_EQ(heard, c.orderAfter);
        // The figures point at this round's heard list, so they are removed before it goes out of
        // scope and the next round steps the world again.
        for (auto* o : objects) {
            World().Destroy(*o);
        }
        Step();
    }
}

// A looping clip without events waits aside from the animation pass. Each waiting player here has
// a twin that plays the same clips, except that the twin's loop carries an event (answered by
// nobody that cares), so the twin advances every frame. The same commands go to both, between
// frames and from inside the pass (a driver before all of them and one after them, answering their
// own events), with frames of different lengths and of no time: the twins' times must match to the
// bit, frame after frame, and enough players wait for the kept frame steps to be dropped in rounds.
struct Driver : engine::Component {
    static void DescribeMethods(engine::MethodTable<Driver> m) { m.Add("Drive", &Driver::Drive); }
    void Drive() {
        if (act) {
            act();
        }
    }
    std::function<void()> act;
};

// Gives the twins' Tick events a method to land on, so they are not logged as unanswered on every
// loop.
struct Ignore : engine::Component {
    static void DescribeMethods(engine::MethodTable<Ignore> m) { m.Add("Tick", &Ignore::Tick); }
    void Tick() {}
};

class ClipWaiting : public WorldTest {};

TEST_F(ClipWaiting, PlayersAnswerAsIfAdvancedEveryFrame) {
    // The smaller run is followed by one large enough to have hundreds of players waiting at once,
    // so the bookkeeping of kept frame steps is worked under both light and heavy load.
    for (const int pairs : {30, 700}) {
        SCOPED_TRACE(pairs);
        // The last length is shorter than an ordinary frame of 1/60 s, so that loop wraps at least
        // once in each such frame at normal speed.
        const float lengths[] = {0.6f, 1.f, 0.013f};
        auto clipsFor = [&](bool twin) {
            std::vector<std::shared_ptr<const AnimationClip>> clips;
            for (size_t k = 0; k < 3; ++k) {
                std::vector<std::pair<float, std::string>> events;
                // The event is the only difference between the two sets of clips. Lengths and
                // looping must stay the same, or the twins' times would have no reason to agree.
                if (twin) {
                    events.push_back({0.f, "Tick"});
                }
                clips.push_back(MakeClip("Loop" + std::to_string(k), lengths[k], true, events));
            }
            clips.push_back(MakeClip("Once", 0.4f, false, {}));
            return clips;
        };
        // The driver's loop is as long as an ordinary frame, so its event comes about once per
        // such frame. A frame of 0.125 s spans 7.5 loops and therefore brings seven or eight
        // commands inside one pass.
        auto makeDriver = [&](const char* name) {
            engine::Object& o = World().CreateObject(name);
            auto& d = o.AddComponent<Driver>();
            auto& p = o.AddComponent<ClipPlayer>();
            p.AddClip(MakeClip("Drive", 1.f / 60.f, true, {{0.f, "Drive"}}));
            p.SetDefaultClip("Drive");
            return &d;
        };
        // Created before the players, and the last driver after them, because players advance in
        // the order they joined. A driver placed between the two lists would reach one twin before
        // it advanced and the other after, and their times would part for that reason alone.
        Driver* first = makeDriver("first driver");
        std::vector<ClipPlayer*> players[2];
        for (int twin = 0; twin < 2; ++twin) {
            const auto clips = clipsFor(twin == 1);
            for (int i = 0; i < pairs; ++i) {
                engine::Object& o = World().CreateObject("figure");
                o.AddComponent<Ignore>();
                auto& p = o.AddComponent<ClipPlayer>();
                for (const auto& c : clips) {
                    p.AddClip(c);
                }
                p.SetDefaultClip("Loop" + std::to_string(i % 3));
                players[twin].push_back(&p);
            }
        }
        Driver* last = makeDriver("last driver");
        // The fixed seed repeats the same commands on each run with the same standard library, so
        // a failure at a given frame can be reproduced.
        std::mt19937 rng(5);
        auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        // One command to both twins of a pair.
        auto command = [&] {
            // All four numbers are drawn before the loop over the twins, so both receive the same
            // command. The value runs from 0 to 1.75 in steps of 0.25, which includes a speed of 0
            // and times beyond the length of each clip.
            const size_t i = static_cast<size_t>(roll(pairs));
            const int what = roll(7);
            const int clip = roll(4);
            const float value = 0.25f * static_cast<float>(roll(8));
            for (int twin = 0; twin < 2; ++twin) {
                ClipPlayer& p = *players[twin][i];
                switch (what) {
                    case 0:
                        p.Play(clip == 3 ? "Once" : "Loop" + std::to_string(clip));
                        break;
                    case 1:
                        p.Stop();
                        break;
                    case 2:
                        p.SetTime(value);
                        break;
                    case 3:
                        p.SetSpeed(value);
                        break;
                    case 4:
                        // Flips the twin's own state. The two states agree because both twins have
                        // had the same commands so far, so the flip keeps them equal.
                        p.SetEnabled(!p.Enabled());
                        break;
                    case 5:
                        p.GetObject().SetActive(!p.GetObject().ActiveSelf());
                        break;
                    default:
                        (void)p.Time();
                        break;  // a read in between changes nothing
                }
            }
        };
        first->act = [&] { command(); };
        last->act = [&] { command(); };
        auto& animation = World().GetSystem<engine::AnimationSystem>();
        size_t mostWaiting = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            command();
            const int r = roll(8);
            // About one frame in eight has no length and one in eight lasts 0.125 s; the rest last
            // 1/60 s. The mix makes a waiting player catch up over unequal steps, where a plain
            // count of frames would give the wrong time.
            Step(1, r == 0 ? 0.f : r == 1 ? kEighth : 1.f / 60.f);
            mostWaiting = std::max(mostWaiting, animation.WaitingAsideCount());
            for (size_t i = 0; i < players[0].size(); ++i) {
                ASSERT_EQ(players[0][i]->IsPlaying(), players[1][i]->IsPlaying()) << i;
                // Compared without a tolerance on purpose: catching up late has to give the same
                // float as adding the steps frame by frame, and a small drift would otherwise go
                // unnoticed.
                ASSERT_EQ(players[0][i]->Time(), players[1][i]->Time()) << i << " at " << frame;
            }
        }
        // Guards against an empty pass: if players never waited aside, the twins would agree
        // trivially. At some frame more than 15 of 30, or 350 of 700, must have been waiting.
        EXPECT_GT(mostWaiting, static_cast<size_t>(pairs) / 2);
        // Clears the world before the next size, since the waiting count covers the whole
        // animation system and leftovers would add to it.
        for (auto& list : players) {
            for (auto* p : list) {
                World().Destroy(p->GetObject());
            }
        }
        World().Destroy(first->GetObject());
        World().Destroy(last->GetObject());
        Step();
    }
}

// A player that waited aside kept its place: when it plays a clip with events again, it delivers
// them before the players that joined after it.
TEST_F(ClipPlayback, AWaitingPlayerKeepsItsPlaceForEvents) {
    std::vector<std::string> heard;
    auto beat = MakeClip("Beat", kEighth, true, {{kEighth / 2, "Hit"}});
    auto quiet = MakeClip("Quiet", 0.3f, true, {});
    std::vector<ClipPlayer*> players;
    for (int i = 0; i < 3; ++i) {
        engine::Object& o = World().CreateObject("p" + std::to_string(i));
        o.AddComponent<Beat>().heard = &heard;
        auto& p = o.AddComponent<ClipPlayer>();
        p.AddClip(beat);
        p.AddClip(quiet);
        // Only p0 starts on the clip without events, so exactly one player is expected to wait
        // aside while the other two keep beating.
        p.SetDefaultClip(i == 0 ? "Quiet" : "Beat");
        players.push_back(&p);
    }
    Step(3, kEighth);
    ASSERT_EQ(World().GetSystem<engine::AnimationSystem>().WaitingAsideCount(), 1u);
    // Switching to a clip with events brings p0 back into the pass. It has to return to its old
    // place in front, not to the end as a player that had been disabled would.
    players[0]->Play("Beat");
    heard.clear();
    Step(1, kEighth);
    EXPECT_EQ(heard, (std::vector<std::string>{"p0", "p1", "p2"}));
    EXPECT_EQ(World().GetSystem<engine::AnimationSystem>().WaitingAsideCount(), 0u);
}

// One figure whose controller covers the kinds of transition: on a bool being true, on it being
// false, from any state, and on an exit time.
class AnimatorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto c = std::make_shared<AnimatorController>();
        // The figure starts in Idle, the first state added. Attack plays its clip at speed 2. A
        // transition without a from state can be taken from any state, and the one from Attack to
        // Idle has no parameter, so only its exit time triggers it. The order of the states
        // matters, because a test below picks Death by index.
        c->AddState("Idle", MakeClip("IdleClip", 1.f, true, {}, PoseKind::Idle))
            .AddState("Running", MakeClip("RunClip", 0.5f, true, {{0.25f, "A"}}, PoseKind::Run))
            .AddState("Attack", MakeClip("AttackClip", 1.f, false, {{0.5f, "B"}}), 2.f)
            .AddState("Death", MakeClip("DeathClip", 1.f, false, {}, PoseKind::Death))
            .AddBool("Running")
            .AddBool("Attacking")
            .AddBool("Spawning", true)
            .AddTransition({.from = "Idle", .to = "Running", .parameter = "Running"})
            .AddTransition(
                {.from = "Running", .to = "Idle", .parameter = "Running", .value = false})
            .AddTransition({.to = "Attack", .parameter = "Attacking", .fadeSeconds = 0.25f})
            .AddTransition({.from = "Attack", .to = "Idle", .exitTime = 1.f});
        controller = c;
        engine::Object& o = World().CreateObject("wizard");
        recorder = &o.AddComponent<EventRecorder>();
        animator = &o.AddComponent<Animator>();
        animator->SetController(controller);
    }
    std::shared_ptr<const AnimatorController> controller;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithTheParametersStartValues) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Attacking"));
    EXPECT_TRUE(animator->GetBool("Spawning"));
    animator->SetBool("Spawning", false);
    EXPECT_FALSE(animator->GetBool("Spawning"));
    // A second figure sharing the controller has its own values.
    auto& other = World().CreateObject("other").AddComponent<Animator>();
    other.SetController(controller);
    EXPECT_TRUE(other.GetBool("Spawning"));
}

TEST_F(AnimatorTest, PlayFromANormalizedTimeAndTheTimeKeepsGrowing) {
    animator->SetBool("Running", true);  // or the Running -> Idle transition leaves at once
    // Normalized 0.5 of the 0.5 s loop is 0.25 s. Five frames add 0.625 s, giving 0.875 s, or 1.75
    // loops. The event at 0.25 s fires in frame 1 and is due again at 0.75 s, which frame 4 only
    // touches, so it arrives in frame 5.
    ASSERT_TRUE(animator->Play("Running", 0, 0.5f));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    Step(5, kEighth);  // 0.625 s of a 0.5 s loop
    EXPECT_EQ(animator->CurrentStateName(), "Running");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.75f);
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.5f);
    // The event sits where play began, so it fires at once, then once in the next pass.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"1:A", "5:A"}));

    animator->Play("Death");
    Step(12, kEighth);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.5f) << "a one-shot state goes past 1";
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    // …and holds its last pose there.
    engine::Pose held = animator->CurrentPose();
    // Index 3 is Death, the fourth state the fixture adds; a state inserted before it would shift
    // the index.
    engine::Pose end = engine::SamplePose(*controller->States()[3].clip, 1.f);
    EXPECT_FLOAT_EQ(held.rootPitch, end.rootPitch);
    EXPECT_FLOAT_EQ(held.rootOffset.y, end.rootOffset.y);
}

TEST_F(AnimatorTest, BoolTransitionsAndExitTime) {
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetBool("Running", true);
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Running");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.f) << "a transition enters at the start";
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Running") << "no transition back while true";

    animator->SetBool("Attacking", true);  // from any state, with a fade
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_TRUE(animator->IsInTransition());
    // Cleared so that the transition from any state has no cause to start the attack again.
    animator->SetBool("Attacking", false);
    // 0.3 s outlasts the 0.25 s fade and, at speed 2, moves the clip to 0.6, past the event at
    // 0.5. The next step brings it to 0.9, still short of the exit time of 1, and the one after to
    // 1.1, which leads to Idle.
    Step(1, 0.3f);
    EXPECT_FALSE(animator->IsInTransition()) << "the fade is over after its 0.25 s";
    // The attack state runs at speed 2: its 1 s clip ends after 0.5 s, and the exit time then
    // leads back to Idle.
    Step(1, 0.15f);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_EQ(recorder->log.size(), 1u) << "the attack's event at 0.5 of the clip";
    Step(1, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Speed and time scale multiply: four frames at speed 0.5 give 0.25 s, and two frames at time
// scale 2 and speed 0.5 give another 0.25 s of the 1 s clip.
TEST_F(AnimatorTest, SpeedAndTimeScale) {
    animator->Play("Idle");
    animator->SetSpeed(0.5f);
    Step(4, kEighth);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    World().SetTimeScale(0.f);
    Step(30, kEighth);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f) << "stalls at time scale 0";
    World().SetTimeScale(2.f);
    Step(2, kEighth);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, LayersAndMisuse) {
    // Playing on layer 1 brings that layer into being and leaves layer 0 in its own state. Reading
    // a layer that does not exist gives an empty name and time 0.
    ASSERT_TRUE(animator->Play("Attack", 1));
    EXPECT_EQ(animator->LayerCount(), 2);
    EXPECT_EQ(animator->CurrentStateName(1), "Attack");
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    EXPECT_EQ(animator->CurrentStateName(5), "");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(5), 0.f);

    engine::LogCapture log;
    EXPECT_FALSE(animator->Play("Flying"));
    EXPECT_FALSE(animator->Play("Idle", 99));
    animator->SetBool("Dancing", true);
    EXPECT_FALSE(animator->GetBool("Dancing"));
    EXPECT_EQ(log.Count("'Flying'"), 1u);
    // One message comes from setting the unknown parameter and one from reading it, which gives
    // false.
    EXPECT_EQ(log.Count("'Dancing'"), 2u);
    EXPECT_TRUE(log.Contains("layer 99"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "misuse changes nothing";

    // No animator uses this controller, so the messages must come from AddTransition itself. The
    // second transition has valid ends but no condition, which is reported separately from an
    // unknown state.
    AnimatorController bad;
    bad.AddState("A", MakeClip("a", 1.f, true, {}));
    bad.AddTransition({.from = "A", .to = "Nowhere", .parameter = "x"});
    bad.AddTransition({.from = "A", .to = "A"});
    EXPECT_TRUE(log.Contains("'Nowhere'"));
    EXPECT_TRUE(log.Contains("neither a parameter nor an exit time"));
}

// ---------------------------------------------------------------- poses

float Distance(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The joints are listed by hand, so one added to FigureJoints is checked only once it is added
// here as well.
bool AllFinite(const engine::FigureJoints& j) {
    const glm::vec3 points[] = {j.pelvis,   j.chest,    j.head,    j.shoulder[0], j.shoulder[1],
                                j.elbow[0], j.elbow[1], j.hand[0], j.hand[1],     j.hip[0],
                                j.hip[1],   j.knee[0],  j.knee[1], j.foot[0],     j.foot[1]};
    for (const glm::vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return false;
        }
    }
    return true;
}

// The run cycle is 0.6 s, so 0.15 s is a quarter of it and 0.45 s is half a cycle later. The foot
// distances along z must then have opposite signs, which makes their product negative.
TEST(Pose, RunAndIdleAreDistinct) {
    AnimationClip run("Run", 0.6f, true, PoseKind::Run);
    AnimationClip idle("Idle", 2.f, true, PoseKind::Idle);
    // A quarter into the stride the legs are furthest apart.
    engine::FigureJoints r = engine::ComputeJoints(engine::SamplePose(run, 0.15f));
    engine::FigureJoints i = engine::ComputeJoints(engine::SamplePose(idle, 0.5f));
    EXPECT_GT(std::abs(r.foot[0].z - r.foot[1].z), 0.4f);
    EXPECT_LT(std::abs(i.foot[0].z - i.foot[1].z), 0.05f);
    EXPECT_GT(r.chest.z - r.pelvis.z, i.chest.z - i.pelvis.z + 0.1f) << "a runner leans forward";
    // Half a stride later the other foot leads.
    engine::FigureJoints r2 = engine::ComputeJoints(engine::SamplePose(run, 0.45f));
    EXPECT_LT((r.foot[0].z - r.foot[1].z) * (r2.foot[0].z - r2.foot[1].z), 0.f);
}

TEST(Pose, EveryKindStaysFiniteGroundedAndKeepsItsBones) {
    // Covers times before the start, at and past the end, very large, and not finite; sampling has
    // to give a usable pose for each of them, looping or not.
    const float times[] = {-3.f, 0.f, 0.37f, 0.999f, 1.f, 1.5f, 1e7f, NAN, INFINITY};
    engine::FigureDimensions d;
    // Walks the kinds by number up to Crawl, so a kind placed after Crawl is not covered until
    // this bound moves.
    for (int k = 0; k <= static_cast<int>(PoseKind::Crawl); ++k) {
        auto kind = static_cast<PoseKind>(k);
        for (bool loop : {false, true}) {
            for (engine::PoseParams params :
                 {engine::PoseParams{}, engine::PoseParams{3.f, 7.f, 0.5f, 0.3f, true},
                  engine::PoseParams{NAN, -1.f, INFINITY, NAN, false}}) {
                AnimationClip clip("c", 1.f, loop, kind, params);
                for (float t : times) {
                    SCOPED_TRACE(std::string(engine::PoseKindName(kind)) + " at " +
                                 std::to_string(t) + (loop ? " looping" : ""));
                    engine::FigureJoints j = engine::ComputeJoints(engine::SamplePose(clip, t));
                    ASSERT_TRUE(AllFinite(j));
                    // Bones are rigid: whatever the pose, joint distances must equal the default
                    // figure's dimensions, which ComputeJoints uses when given no others. Left and
                    // right are sampled in turn rather than both checked for each bone.
                    EXPECT_NEAR(Distance(j.shoulder[1], j.elbow[1]), d.upperArm, 1e-4f);
                    EXPECT_NEAR(Distance(j.elbow[0], j.hand[0]), d.forearm, 1e-4f);
                    EXPECT_NEAR(Distance(j.hip[0], j.knee[0]), d.thigh, 1e-4f);
                    EXPECT_NEAR(Distance(j.knee[1], j.foot[1]), d.shin, 1e-4f);
                    EXPECT_NEAR(Distance(j.pelvis, j.chest), d.spine, 1e-4f);
                    // Flap is left out of the ground checks. For the others the lowest point may
                    // be a hand, a knee, the pelvis or the underside of the head, since some poses
                    // lie or crawl. It may hover up to 0.12 above the ground but must not sink
                    // below it; Cheer is held only to the second rule.
                    if (kind != PoseKind::Flap) {
                        float lowest = std::min({j.foot[0].y, j.foot[1].y, j.knee[0].y, j.knee[1].y,
                                                 j.hand[0].y, j.hand[1].y, j.pelvis.y,
                                                 j.head.y - d.headRadius});
                        if (kind != PoseKind::Cheer) {  // cheering hops
                            EXPECT_NEAR(lowest, 0.f, 0.12f) << "on the ground";
                        }
                        EXPECT_GE(lowest, -1e-4f) << "never below it";
                    }
                }
            }
        }
    }
}

TEST(Pose, DeathFallsAndStaysDown) {
    AnimationClip death("Death", 1.2f, false, PoseKind::Death);
    engine::FigureJoints start = engine::ComputeJoints(engine::SamplePose(death, 0.f));
    engine::FigureJoints end = engine::ComputeJoints(engine::SamplePose(death, 1.2f));
    // Long after the 1.2 s clip has ended the head must be exactly where it came to rest, since a
    // one-shot clip holds its last pose.
    engine::FigureJoints later = engine::ComputeJoints(engine::SamplePose(death, 30.f));
    EXPECT_GT(start.head.y, 1.5f);
    EXPECT_LT(end.head.y, 0.5f);
    EXPECT_FLOAT_EQ(later.head.y, end.head.y);
    EXPECT_FLOAT_EQ(later.head.z, end.head.z);
}

TEST(Pose, MirrorSwapsSidesAndLerpBlends) {
    AnimationClip right("Stab", 1.f, false, PoseKind::AttackStab);
    AnimationClip left("Stab", 1.f, false, PoseKind::AttackStab, {.mirror = true});
    engine::Pose r = engine::SamplePose(right, 0.6f);
    engine::Pose l = engine::SamplePose(left, 0.6f);
    // Mirroring swaps the arms' values and flips the sign of the twist. The check on the thrusting
    // arm below shows that the two arms really differ here, as a symmetric pose would pass the
    // swap without proving anything.
    EXPECT_FLOAT_EQ(r.rightArm.swing, l.leftArm.swing);
    EXPECT_FLOAT_EQ(r.spineTwist, -l.spineTwist);
    EXPECT_GT(r.rightArm.swing, r.leftArm.swing + 0.3f) << "the thrust is with the right arm";

    engine::Pose mid = engine::Lerp(r, engine::RestPose(), 0.5f);
    EXPECT_FLOAT_EQ(mid.rightArm.swing, (r.rightArm.swing + engine::RestPose().rightArm.swing) / 2);
    // A weight of 1 must give the second pose and a weight of 0.5 the plain average, so the weight
    // counts toward the second argument.
    EXPECT_FLOAT_EQ(engine::Lerp(r, l, 1.f).leftArm.swing, l.leftArm.swing);
}

}  // namespace
