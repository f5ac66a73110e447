// Hearing without a speaker: a battle recorded through OpenAL's loopback device into a WAV file has
// the sound of each shot and blast at the frame it happened and silence where nothing played; the
// program's `play --headless --record-audio` writes ten seconds of the Game scene with its music,
// and with the cracks of the fight once a scripted battle is on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "ProgramRunner.h"
#include "WorldFixture.h"
#include "audio/GameSounds.h"
#include "audio/ShotSounds.h"
#include "audio/SoundsGroup.h"
#include "content/SoundBoard.h"
#include "content/UnitArena.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/sound/SoundSource.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/WavFile.h"
#include "model/UnitTypes.h"
#include "platform/AudioRecorder.h"
#include "platform/OpenAlAudio.h"

namespace {

constexpr int kRate = platform::OpenAlAudio::kLoopbackRate;
constexpr int kPerFrame = kRate / 60;  // 735 stereo frames of sound per 1/60 s step

// Root mean square of both channels over frames [first, first + count) of the game.
double Loudness(const engine::WavData& wav, int first, int count) {
    const size_t from = static_cast<size_t>(first) * kPerFrame * 2;
    const size_t to =
        std::min(wav.samples.size(), from + static_cast<size_t>(count) * kPerFrame * 2);
    if (from >= to) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

class TempFolder {
public:
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("battlestrip-audio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

class RecordedBattle : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        recorder = platform::AudioRecorder::Open(folder.path / "battle.wav");
        if (!recorder) {
            GTEST_SKIP() << "OpenAL has no loopback device here";
        }
        World().GetSystem<engine::SoundSystem>().SetBackend(recorder.get());
    }
    void TearDown() override { World().GetSystem<engine::SoundSystem>().SetBackend(nullptr); }

    TempFolder folder;
    std::unique_ptr<platform::AudioRecorder> recorder;
};

// Frames where a sound of the group began.
bool GroupStarted(const game::SoundsGroup& group) {
    for (const auto& s : group._audioSource) {
        if (s->IsPlaying() && s->Time() < 0.02f) {
            return true;
        }
    }
    return false;
}

TEST_F(RecordedBattle, ShotsAndBlastsSoundAtTheirFramesAndNothingElseDoes) {
    game::BuildUnitArena(World());
    // The arena's board is bare; give it every group the battle scene has.
    game::BuildBattleSoundBoard(*World().Find("GameSounds"));
    Step();
    // No music or wind here, so that the moments between the battle's own sounds are silent.
    for (const char* loop : {"Music", "Sounds/Ambience"}) {
        engine::Object* o = World().Find(loop);
        ASSERT_NE(o, nullptr) << loop;
        World().Destroy(*o);
    }
    game::GameSounds* board = game::GameSounds::Instance.Get();
    ASSERT_NE(board, nullptr);
    const std::vector<game::UnitTypes> gunmen = {
        game::UnitTypes::PistolA,   game::UnitTypes::TerrorAK47, game::UnitTypes::TerrorShotgunA,
        game::UnitTypes::TerrorSVD, game::UnitTypes::CSRPG,      game::UnitTypes::TerrorM249};
    std::vector<game::PlayRifleSound*> voices;
    for (size_t i = 0; i < gunmen.size(); ++i) {
        engine::Object* u = game::SpawnArenaUnit(gunmen[i], game::ArenaSide::Player,
                                                 {100.f, 0.f, 4.f + 3.f * static_cast<float>(i)});
        ASSERT_NE(u, nullptr);
        if (auto* v = u->GetComponentInChildren<game::PlayRifleSound>(true)) {
            voices.push_back(v);
        }
    }
    for (int i = 0; i < 6; ++i) {
        game::SpawnArenaUnit(game::UnitTypes::GiantZombie, game::ArenaSide::Enemy,
                             {135.f, 0.f, 4.f + 3.f * static_cast<float>(i)});
    }

    // Ten seconds, the attack ordered after the first; per frame what the game did.
    struct Frame {
        bool anyVoice = false;
        bool shot = false;
        bool blast = false;
    };
    std::vector<Frame> frames(1);  // the arena's first frame, already stepped
    std::vector<float> lastShot(voices.size());
    for (size_t i = 0; i < voices.size(); ++i) {
        lastShot[i] = voices[i]->lastTime;
    }
    engine::SoundSystem& sound = World().GetSystem<engine::SoundSystem>();
    while (frames.size() < 600) {
        if (frames.size() == 60) {
            game::OrderArenaAttack();
        }
        Step();
        Frame f;
        f.anyVoice = !sound.Voices().empty();
        for (size_t i = 0; i < voices.size(); ++i) {
            if (voices[i] && voices[i]->lastTime != lastShot[i]) {
                f.shot = true;  // its flash lit and its gun sounded
                lastShot[i] = voices[i]->lastTime;
            }
        }
        f.blast = GroupStarted(*board->_explosion);
        frames.push_back(f);
    }
    World().GetSystem<engine::SoundSystem>().SetBackend(nullptr);
    ASSERT_TRUE(recorder->Close());
    const auto wav = engine::ReadWav(folder.path / "battle.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->sampleRate, kRate);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->Frames(), static_cast<size_t>(600 * kPerFrame));

    int shots = 0;
    int blasts = 0;
    int silent = 0;
    double quietest = 1.0;
    double loudestSilence = 0.0;
    for (int k = 1; k + 2 < static_cast<int>(frames.size()); ++k) {
        const Frame& f = frames[static_cast<size_t>(k)];
        if (f.shot) {
            ++shots;
            const double l = Loudness(*wav, k, 2);
            quietest = std::min(quietest, l);
            EXPECT_GT(l, 0.02) << "shot at frame " << k;
        }
        if (f.blast) {
            ++blasts;
            EXPECT_GT(Loudness(*wav, k, 6), 0.05) << "blast at frame " << k;
        }
        // Nothing playing in this frame nor the one before (whose tail might reach into it).
        if (!f.anyVoice && !frames[static_cast<size_t>(k - 1)].anyVoice) {
            ++silent;
            const double l = Loudness(*wav, k, 1);
            loudestSilence = std::max(loudestSilence, l);
            EXPECT_LT(l, 1e-4) << "sound at frame " << k << " where nothing played";
        }
    }
    std::cout << shots << " shots (quietest " << quietest << " RMS), " << blasts << " blasts, "
              << silent << " silent frames (loudest " << loudestSilence << " RMS)\n";
    // A battle of gunmen: shots, a rocket's blast, and the quiet before the attack order.
    EXPECT_GT(shots, 10);
    EXPECT_GT(blasts, 0);
    EXPECT_GT(silent, 40);
}

TEST(RecordAudioCommand, AHeadlessRunWritesTenSecondsOfTheBattleSceneWithItsMusic) {
    TempFolder folder;
    const std::filesystem::path out = folder.path / "out.wav";
    const testsupport::ProgramRun run =
        testsupport::RunProgram("",
                                "play --headless --scene Game --frames 600 --record-audio " +
                                    testsupport::Quote(out.string()),
                                folder.path);
    if (run.output.find("no loopback device") != std::string::npos) {
        GTEST_SKIP() << "OpenAL has no loopback device here";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Played 600 frames"), std::string::npos) << run.output;
    const auto wav = engine::ReadWav(out);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Frames(), static_cast<size_t>(600 * kPerFrame));
    // The music plays from the scene's start to the end of the run, at its full level.
    for (int second = 1; second < 10; ++second) {
        EXPECT_GT(Loudness(*wav, 60 * second, 60), 0.02) << "second " << second;
    }
}

// The sharpness of the sound over 50 ms windows: the energy of its second difference, which
// grows with the square of the pitch, so a shot's crack stands far above music and wind.
std::vector<double> Sharpness(const engine::WavData& wav) {
    constexpr size_t kWindow = kRate / 20;
    std::vector<double> out;
    for (size_t start = 2; start + kWindow <= wav.Frames(); start += kWindow) {
        double sum = 0.0;
        for (size_t i = start; i < start + kWindow; ++i) {
            const double d =
                wav.samples[2 * i] - 2.0 * wav.samples[2 * (i - 1)] + wav.samples[2 * (i - 2)];
            sum += d * d;
        }
        out.push_back(sum / kWindow);
    }
    return out;
}

class RecordedGameScene : public testsupport::GameSceneTest {};

TEST_F(RecordedGameScene,
       TheProgramsRecordingHasTheMusicThroughoutAndTheFightsCracksOnceTheBattleIsOn) {
    Load(5);
    const int rifle = TroopIndex("Rifleman");
    const content::TroopEntry& t = content::GetTroopData().troops.at(static_cast<size_t>(rifle));
    auto at = [](glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    // Three riflemen on the front markers, then BATTLE two seconds into the run.
    std::string script =
        "10 tap " + at(CenterOf(Ui().tabButtons[static_cast<size_t>(t.tab)]->GetObject())) + "\n";
    script += "12 tap " +
              at(CenterOf(Ui().unitButtons.at(static_cast<size_t>(rifle))->GetObject())) + "\n";
    script += "14 tap " + at(MarkerPoint(6, 0)) + "\n";
    script += "16 tap " + at(MarkerPoint(6, -1)) + "\n";
    script += "18 tap " + at(MarkerPoint(5, 0)) + "\n";
    script += "120 tap " + at(CenterOf(Ui().battleButton->GetObject())) + "\n";

    TempFolder folder;
    std::ofstream(folder.path / "script.txt") << script;
    {
        auto store = engine::Preferences::Open(folder.path / "data");
        store->SetInt("AGREED_START_POLICY", 1);
        store->SetInt("LEVEL", 5);
    }
    const std::filesystem::path out = folder.path / "battle.wav";
    const testsupport::ProgramRun run =
        testsupport::RunProgram("",
                                "play --headless --scene Game --frames 600 --script " +
                                    testsupport::Quote((folder.path / "script.txt").string()) +
                                    " --record-audio " + testsupport::Quote(out.string()),
                                folder.path);
    if (run.output.find("no loopback device") != std::string::npos) {
        GTEST_SKIP() << "OpenAL has no loopback device here";
    }
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto wav = engine::ReadWav(out);
    ASSERT_TRUE(wav);
    for (int second = 1; second < 10; ++second) {
        EXPECT_GT(Loudness(*wav, 60 * second, 60), 0.02) << "second " << second;
    }
    // Windows of 50 ms: before the battle (0.5 s to 2 s) only music, wind and taps sound; once it
    // is on, the riflemen's shots (and the clashes of the melee) crack far above them.
    const std::vector<double> sharp = Sharpness(*wav);
    ASSERT_EQ(sharp.size(), 199u);
    double calm = 0.0;
    for (size_t w = 10; w < 40; ++w) {
        calm = std::max(calm, sharp[w]);
    }
    int cracks = 0;
    double sharpest = 0.0;
    for (size_t w = 40; w < sharp.size(); ++w) {
        cracks += sharp[w] > 5.0 * calm;
        sharpest = std::max(sharpest, sharp[w]);
    }
    std::cout << "before the battle at most " << calm << ", after it at most " << sharpest << " ("
              << cracks << " windows above 5 times the calm)\n";
    EXPECT_GT(calm, 0.0);
    EXPECT_GE(cracks, 5);
}

TEST_F(RecordedGameScene, TheMusicIsHeardAtATenthAfterAVictoryAndInFullAfterTheNextStart) {
    TempFolder folder;
    auto recorder = platform::AudioRecorder::Open(folder.path / "victory.wav");
    if (!recorder) {
        GTEST_SKIP() << "OpenAL has no loopback device here";
    }
    engine::SoundSystem& sound = World().GetSystem<engine::SoundSystem>();
    sound.SetBackend(recorder.get());
    const double zero = World().Time();
    // Game-time windows of the recording, as seconds since it began.
    struct Window {
        double from = 0.0;
        double to = 0.0;
    };
    auto now = [&] { return World().Time() - zero; };
    // The wind does not fade with the music: without it the music alone is measured.
    auto calmWind = [&] {
        engine::Object* wind = World().Find("Sounds/Ambience");
        ASSERT_NE(wind, nullptr);
        World().Destroy(*wind);
    };
    Load(1);
    calmWind();
    StepSeconds(0.2);
    Window before{now(), 0.0};
    StepSeconds(1.5);
    before.to = now();

    PlaceUnits("MeleeA", 3);
    PressBattle();
    StepSeconds(0.3);
    KillAll(game::GameModel::PlayerTargets);
    for (int i = 0; i < 120 && !InState(&game::GameController::ActionGameWin); ++i) {
        Step();
    }
    ASSERT_TRUE(InState(&game::GameController::ActionGameWin));
    // The fade takes 1.8 s; the fanfare, which sounds once the victory panel shows, is over
    // about 3.4 s after the victory; the next battle loads at 5 s.
    StepSeconds(3.5);
    Window won{now(), 0.0};
    StepSeconds(1.2);
    won.to = now();

    const uint64_t loads = World().SceneLoadCount();
    for (int i = 0; i < 6 * 60 && World().SceneLoadCount() == loads; ++i) {
        Step();
    }
    ASSERT_EQ(World().SceneLoadCount(), loads + 1);
    Step();
    calmWind();
    StepSeconds(2.5);  // the next battle's start raised it again
    Window next{now(), 0.0};
    StepSeconds(1.5);
    next.to = now();

    sound.SetBackend(nullptr);
    ASSERT_TRUE(recorder->Close());
    const auto wav = engine::ReadWav(folder.path / "victory.wav");
    ASSERT_TRUE(wav);
    auto loud = [&](const Window& w) {
        const int first = static_cast<int>(std::lround(w.from * 60.0));
        return Loudness(*wav, first, static_cast<int>(std::lround((w.to - w.from) * 60.0)));
    };
    const double full = loud(before);
    std::cout << "music " << full << " RMS before, " << loud(won) << " after the victory, "
              << loud(next) << " after the next start\n";
    ASSERT_GT(full, 0.02);
    EXPECT_NEAR(loud(won) / full, 0.1, 0.03);
    EXPECT_NEAR(loud(next) / full, 1.0, 0.15);
}

TEST(RecordAudioCommand, ARecordingIsRefusedWhereItCannotBeAFile) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path / "taken");
    const struct {
        std::string target;
        const char* says;
    } cases[] = {
        {(folder.path / "missing" / "out.wav").string(), "does not exist"},
        {(folder.path / "taken").string(), "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const testsupport::ProgramRun run = testsupport::RunProgram(
            "", "play --headless --frames 10 --record-audio " + testsupport::Quote(c.target),
            folder.path);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
