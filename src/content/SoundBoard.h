#pragma once
// The battle scene's sound board as content: BuildBattleSoundBoard gives an object its GameSounds
// and fills every group and source of it from the synthesized clips (SoundClips.h). Each group is a
// child object "Sounds/<group>" holding a SoundsGroup, and each of its pooled sources sits on a
// child of its own, so that moving one source to a sound's position moves no other.
//
// A quiet wind loop ("Sounds/Ambience") starts at a random place of a random variant.
//
// Groups the board plays without a position (explosions, UI, horn, fanfare, firearms) are heard
// the same everywhere; sword clashes and splats are placed and fall off with distance. The builder
// also gives the main camera a SoundListener when the world has none, and a CreateMusic, so that
// one looping music object "Music" (template "Music/Music": the loop, its GameMusic fades and a
// KeepOnSceneLoad) exists from the scene's first frame and survives scene loads.

#include "audio/CreateMusic.h"
#include "engine/core/Object.h"

namespace game {

class GameSounds;

// Adds GameSounds to `soundsObject` unless it has one, and fills it.
GameSounds& BuildBattleSoundBoard(engine::Object& soundsObject);

// Registers "Music/Music" (done by BuildBattleSoundBoard too; calling it again does nothing).
void RegisterMusicTemplate();

}  // namespace game
