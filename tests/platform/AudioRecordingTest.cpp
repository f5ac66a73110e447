// Hearing without a speaker: a battle recorded through OpenAL's loopback device into a WAV file has
// the sound of each shot and blast at the frame it happened and silence where nothing played; the
// program's `play --headless --record-audio` writes ten seconds of the Game scene with its music.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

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
