// The synthesized clips: all in the library, clean (finite, in range, no click at either end or,
// for loops, where they wrap), audible, short unless they loop, and the firearm kinds distinct
// from each other.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "content/SoundClips.h"
#include "engine/sound/SoundLibrary.h"

namespace {

TEST(SoundClips, EveryClipIsCleanAudibleAndShort) {
    game::RegisterSoundClips();
    const std::vector<std::string>& names = game::SoundClipNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto clip = engine::SoundLibrary::Find(name);
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& s = clip->Samples();
        ASSERT_GT(s.size(), 100u);
        float peak = 0.f;
        for (float x : s) {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_LE(peak, 1.f);
        EXPECT_GT(peak, 0.3f);
        if (game::IsLoopClip(name)) {
            // No click where it wraps: the last sample leads into the first, as neighbours do.
            float step = 0.f;
            for (size_t i = 1; i < s.size(); ++i) {
                step = std::max(step, std::abs(s[i] - s[i - 1]));
            }
            EXPECT_LE(std::abs(s.front() - s.back()), step);
            EXPECT_GE(clip->Length(), 2.f);
        } else {
            EXPECT_LT(std::abs(s.front()), 0.02f);
            EXPECT_LT(std::abs(s.back()), 0.02f);
            EXPECT_LT(clip->Length(), 2.f);
        }
    }
    EXPECT_GE(engine::SoundLibrary::Find(game::clips::kMusic)->Length(), 4.f);
}

TEST(SoundClips, FamiliesHaveVariantsAndEveryGunSoundsItsOwn) {
    EXPECT_EQ(game::SoundClipFamily("Sword/Clash").size(), 3u);
    EXPECT_TRUE(game::SoundClipFamily("Nothing/Here").empty());

    std::vector<std::shared_ptr<const engine::SoundClip>> guns;
    for (std::string_view kind : game::GameSounds::kWeaponTypeNames) {
        std::string family = "Gun/" + std::string(kind == "ASKU" ? "AKSU" : kind);
        auto names = game::SoundClipFamily(family);
        ASSERT_FALSE(names.empty()) << family;
        guns.push_back(engine::SoundLibrary::Find(names.front()));
    }
    for (size_t i = 0; i < guns.size(); ++i) {
        for (size_t j = i + 1; j < guns.size(); ++j) {
            EXPECT_NE(guns[i]->Samples(), guns[j]->Samples())
                << guns[i]->Name() << " and " << guns[j]->Name();
        }
    }
}

}  // namespace
