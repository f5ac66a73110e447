/*
 * Turns named battle events into plays on single sources or on SoundsGroup pools, through small
 * helpers that tolerate unset references. OnStart must run before callers can reach the board
 * through `Instance`, and it also fixes the zero of the clock that Now reports. Melee attacks and
 * rifle shots share one time stamp, grenade bounces have their own, and the other sounds are
 * limited only by their pool.
 */
#include "audio/GameSounds.h"

#include "audio/SoundsGroup.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/sound/SoundSource.h"

namespace game {

namespace {

void PlaySource(const engine::Ref<engine::SoundSource>& source) {
    if (engine::SoundSource* s = source.Get()) {
        s->Play();
    }
}

void Play(const engine::Ref<SoundsGroup>& group) {
    if (SoundsGroup* g = group.Get()) {
        g->PlayRandomSound();
    }
}

// The overloads differ only in what they hand to the group; the pitch or position is applied to
// whichever source it picks.
void Play(const engine::Ref<SoundsGroup>& group, float pitch) {
    if (SoundsGroup* g = group.Get()) {
        g->PlayRandomSound(pitch);
    }
}

void Play(const engine::Ref<SoundsGroup>& group, const glm::vec3& position) {
    if (SoundsGroup* g = group.Get()) {
        g->PlayRandomSound(position);
    }
}

}  // namespace

// "Sword" gives 0 and "Rocket" 13. Both negative results fail PlayAttackSound's range check, so
// they are silent there, but a caller can still tell a deliberate "None" from an unknown name.
int GameSounds::AttackGroupIndex(std::string_view name) {
    if (name == "None") {
        return -1;
    }
    for (size_t i = 0; i < kAttackGroupNames.size(); ++i) {
        if (kAttackGroupNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -2;
}

void GameSounds::OnStart() {
    _sceneStart = GetWorld().Time();
    Instance = this;
}

void GameSounds::OnDestroy() {
    // Another board may have published itself since; clearing without this test would silence that
    // one.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

float GameSounds::Now() const {
    // Subtracts in double and narrows afterwards, so short intervals stay exact enough even when
    // the world's clock has run for hours.
    return static_cast<float>(GetWorld().Time() - _sceneStart);
}

void GameSounds::PlayButtonSound() {
    PlaySource(_buttonSound);
}
void GameSounds::BattleStartSound(float pitch) {
    Play(_battleStartSound, pitch);
}

void GameSounds::PlayAttackSound(int groupIndex, float pitch) {
    if (groupIndex < 0 || groupIndex >= static_cast<int>(_attackSounds.size())) {
        return;
    }
    float now = Now();
    // After a sound at 1.00 s, a request at 1.02 is dropped and one at 1.04 passes. The stamp
    // moves before the group is asked, so a request dropped by a busy pool still uses up the
    // interval.
    if (now > _lastAttackSoundTime + kAttackSoundInterval) {
        _lastAttackSoundTime = now;
        Play(_attackSounds[static_cast<size_t>(groupIndex)], pitch);
    }
}

void GameSounds::PlayGrenadeBounce() {
    float now = Now();
    if (now > _lastgrenadeBounceTime + kGrenadeBounceInterval) {
        _lastgrenadeBounceTime = now;
        Play(_grenadeSounds);
    }
}

void GameSounds::PlaySoldierReadySound(float pitch) {
    Play(_soldierReadySound, pitch);
}
void GameSounds::PlayCyberReadySound(float pitch) {
    Play(_cyberReadySound, pitch);
}

void GameSounds::PlayRifleSound(WeaponTypes weaponTypes) {
    int index = static_cast<int>(weaponTypes);
    if (index < 0 || index >= static_cast<int>(_weaponSounds.size())) {
        return;
    }
    float now = Now();
    // The shot itself plays whether or not the interval has passed. The stamp is the one
    // PlayAttackSound tests, so moving it here holds attack sounds back for the next 0.03 s.
    if (now > _lastAttackSoundTime + kAttackSoundInterval) {
        _lastAttackSoundTime = now;
    }
    // Random pitch from 0.7 to 1.2, so repeated shots don't sound identical; a draw of 0.4 gives
    // 0.9.
    Play(_weaponSounds[static_cast<size_t>(index)], 0.7f + 0.5f * engine::Random::Value());
}

void GameSounds::PlayLazerRifleSound() {
    Play(_lazerRifleounds, 0.7f + 0.5f * engine::Random::Value());
}

void GameSounds::PlayRobotReadySound() {
    PlaySource(_robotReadySound);
}
void GameSounds::PlayGoblinReadySound() {
    PlaySource(_goblinReadySound);
}
void GameSounds::PlayWizardReadySound() {
    PlaySource(_wizardReadySound);
}
void GameSounds::PlayVictorySound() {
    Play(_winSounds);
}
void GameSounds::PlaySwordSounds(const glm::vec3& soundPos) {
    Play(_swordSounds, soundPos);
}
void GameSounds::PlaySplatSounds(const glm::vec3& soundPos) {
    Play(_splatSounds, soundPos);
}
void GameSounds::PlayExplosion() {
    Play(_explosion);
}
void GameSounds::PlayRocketLaunch() {
    Play(_rocketLaunch);
}
void GameSounds::PlayDryFireSound() {
    Play(_dryFire);
}
void GameSounds::PlayReload() {
    Play(_reload);
}
void GameSounds::PlaySniperRifleSound() {
    Play(_sniperRifle);
}

}  // namespace game
