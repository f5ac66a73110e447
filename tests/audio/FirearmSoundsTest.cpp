// Every firearm kind has its own voice: the clips of each weapon type differ from every other
// type's in colour (where their energy sits in the spectrum) or in shape (how long the bang rings),
// and every unit kind that carries a firearm fires with the voice its unit data names.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "audio/GameSounds.h"
#include "audio/ShotSounds.h"
#include "audio/SoundsGroup.h"
#include "content/SoundBoard.h"
#include "content/SoundClips.h"
#include "content/UnitArena.h"
#include "content/UnitData.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/sound/SoundLibrary.h"
#include "engine/sound/SoundSource.h"
#include "model/UnitTypes.h"
#include "units/Character.h"
#include "units/archer.h"

namespace {

using game::GameSounds;

// What a listener tells shots apart by: the spectrum's centre of mass in octaves above 50 Hz, and
// the time in which 90 % of the clip's energy has sounded.
struct Voice {
    double centreOctaves = 0.0;
    double ringSeconds = 0.0;
};

Voice Measure(const engine::SoundClip& clip) {
    const std::vector<float>& x = clip.Samples();
    const double rate = clip.SampleRate();
    // Energy in 32 bands a third of an octave apart from 50 Hz (Goertzel at each band's centre).
    double weighted = 0.0;
    double total = 0.0;
    for (int band = 0; band < 32; ++band) {
        const double octaves = band / 3.0;
        const double hz = 50.0 * std::pow(2.0, octaves);
        if (hz >= rate / 2) {
            break;
        }
        const double w = 2.0 * std::cos(2.0 * M_PI * hz / rate);
        double s1 = 0.0;
        double s2 = 0.0;
        for (float v : x) {
            const double s = v + w * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - w * s1 * s2;
        weighted += octaves * power;
        total += power;
    }
    double energy = 0.0;
    for (float v : x) {
        energy += static_cast<double>(v) * v;
    }
    double sum = 0.0;
    size_t at = 0;
    while (at < x.size() && sum < 0.9 * energy) {
        sum += static_cast<double>(x[at]) * x[at];
        ++at;
    }
    return {total > 0.0 ? weighted / total : 0.0, static_cast<double>(at) / rate};
}

// The mean voice of a weapon type's clips, as the board plays them.
Voice VoiceOf(const game::SoundsGroup& group) {
    Voice mean;
    for (const auto& clip : group._soundClips) {
        const Voice v = Measure(*clip);
        mean.centreOctaves += v.centreOctaves / group._soundClips.size();
        mean.ringSeconds += v.ringSeconds / group._soundClips.size();
    }
    return mean;
}

class FirearmSounds : public testsupport::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game::BuildUnitArena(World());
        // The arena's board is bare; give it every group the battle scene has.
        game::BuildBattleSoundBoard(*World().Find("GameSounds"));
        Step();
        board = GameSounds::Instance.Get();
        ASSERT_NE(board, nullptr);
    }
    GameSounds* board = nullptr;
};

// Two voices are told apart by ear when their colours are at least a fifth of an octave apart or
// one rings at least a quarter longer than the other.
constexpr double kColourStep = 0.2;
constexpr double kRingRatio = 1.25;

TEST_F(FirearmSounds, EveryWeaponTypeSoundsUnlikeEveryOther) {
    std::vector<Voice> voices;
    std::ostringstream table;
    table << std::fixed << std::setprecision(3);
    for (size_t w = 0; w < board->_weaponSounds.size(); ++w) {
        const game::SoundsGroup* group = board->_weaponSounds[w].Get();
        ASSERT_NE(group, nullptr);
        ASSERT_FALSE(group->_soundClips.empty());
        // Each type plays its own clips, named after it.
        for (const auto& clip : group->_soundClips) {
            const std::string name = clip->Name();
            const std::string type(GameSounds::kWeaponTypeNames[w]);
            EXPECT_EQ(name.rfind("Gun/" + (type == "ASKU" ? std::string("AKSU") : type), 0), 0u)
                << name << " for " << type;
        }
        voices.push_back(VoiceOf(*group));
        table << GameSounds::kWeaponTypeNames[w] << ": colour " << voices.back().centreOctaves
              << " octaves, rings " << voices.back().ringSeconds << " s\n";
    }
    std::cout << table.str();
    for (size_t a = 0; a < voices.size(); ++a) {
        for (size_t b = a + 1; b < voices.size(); ++b) {
            const double colour = std::abs(voices[a].centreOctaves - voices[b].centreOctaves);
            const double ring = std::max(voices[a].ringSeconds, voices[b].ringSeconds) /
                                std::min(voices[a].ringSeconds, voices[b].ringSeconds);
            EXPECT_TRUE(colour >= kColourStep || ring >= kRingRatio)
                << GameSounds::kWeaponTypeNames[a] << " and " << GameSounds::kWeaponTypeNames[b]
                << " sound alike: colours " << colour << " octaves apart, rings " << ring
                << " times as long";
        }
    }
}

// Which weapon group (or the laser's) has a source playing.
std::vector<int> PlayingWeaponGroups(const GameSounds& board) {
    std::vector<int> out;
    for (size_t w = 0; w < board._weaponSounds.size(); ++w) {
        for (const auto& s : board._weaponSounds[w]->_audioSource) {
            if (s->IsPlaying()) {
                out.push_back(static_cast<int>(w));
                break;
            }
        }
    }
    for (const auto& s : board._lazerRifleounds->_audioSource) {
        if (s->IsPlaying()) {
            out.push_back(-1);
            break;
        }
    }
    return out;
}

TEST_F(FirearmSounds, EveryGunmanFiresWithTheVoiceItsUnitDataNames) {
    int gunmen = 0;
    int beams = 0;
    for (const game::UnitData& u : game::GetUnitData().units) {
        if (!u.ranged || (u.weaponSound < 0 && u.projectile != game::ProjectileKind::Beam)) {
            continue;
        }
        SCOPED_TRACE(game::UnitTypeName(u.type));
        engine::Object* unit =
            game::SpawnArenaUnit(u.type, game::ArenaSide::Player, {40.f, 0.f, 10.f});
        ASSERT_NE(unit, nullptr);
        unit->GetComponent<game::Character>()->SetEnabled(false);
        StepSeconds(0.4);  // past the flash's and the shot sound's intervals
        ASSERT_TRUE(PlayingWeaponGroups(*board).empty());
        game::archer* weapon = unit->GetComponentInChildren<game::archer>(true);
        ASSERT_NE(weapon, nullptr);
        weapon->SetShootParticles(true);  // the shot event
        const std::vector<int> playing = PlayingWeaponGroups(*board);
        const bool beam = u.projectile == game::ProjectileKind::Beam;
        EXPECT_EQ(playing, std::vector<int>{beam ? -1 : u.weaponSound});
        (beam ? beams : gunmen) += 1;
        World().Destroy(*unit);
        StepSeconds(1.0);  // every shot has rung out
    }
    EXPECT_GT(gunmen, 10);
    EXPECT_GT(beams, 0);
}

}  // namespace
