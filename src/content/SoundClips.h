#pragma once
// The battle's sound clips, synthesized in code (no sample files) and added to the SoundLibrary by
// name: melee (swings, clashes, punches, bites …), firearms by weapon kind, explosions, UI clicks,
// the battle-start horn, the victory fanfare, unit ready calls, a calm music loop, the field's wind
// and a flame jet's roar.
//
// RegisterSoundClips() builds them once per process; later calls do nothing, so every scene builder
// may call it. Every clip starts and ends at silence (no clicks) and is normalized to a peak set by
// its kind, so the board's source volumes are the one place loudness is balanced.

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Library names of the clip families; a family of n variants is named "<family>1" … "<family>n".
namespace clips {
inline constexpr std::string_view kMusic = "Music/CalmLoop";
// Loops: the battle field's wind (a family of variants) and a flame jet's roar.
inline constexpr std::string_view kWind = "Ambience/Wind";
inline constexpr std::string_view kFlameRoar = "Loop/FlameRoar";
}  // namespace clips

// Loops are long and wrap without a seam (their last sample leads into their first) rather than
// starting and ending at silence.
bool IsLoopClip(std::string_view name);

void RegisterSoundClips();

// Library names of every clip RegisterSoundClips adds.
const std::vector<std::string>& SoundClipNames();

// The names of a family's variants ("Sword/Clash" → "Sword/Clash1", "Sword/Clash2" …), in order.
std::vector<std::string> SoundClipFamily(std::string_view family);

}  // namespace game
