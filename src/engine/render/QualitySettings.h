#pragma once
// The render quality values the settings menu reads and writes. Plain values, one set per World
// (RenderSystem::Quality()); a renderer applies what it can. Setting a quality level through
// SetQualityLevel also loads that level's preset for the other values, as a player expects from
// a "quality" choice; writing the fields directly changes only them.

#include <string>
#include <vector>

namespace engine {

// Bones that may move one vertex.
enum class SkinWeights { OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };
enum class ShadowProjection { CloseFit, StableFit };

struct QualitySettings {
    int qualityLevel = 3;
    int antiAliasing = 4;        // samples: 0, 2, 4 or 8; or kEdgeSmoothing
    int vSyncCount = 1;          // 0 off, 1 every blank, 2 every second one
    int masterTextureLimit = 0;  // 0 full size, 1 half, 2 quarter, 3 eighth
    SkinWeights skinWeights = SkinWeights::TwoBones;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    float shadowDistance = 40.f;
    int shadowCascades = 2;  // 1, 2 or 4
    ShadowProjection shadowProjection = ShadowProjection::StableFit;

    static const std::vector<std::string>& LevelNames();
    static int LevelCount() { return static_cast<int>(LevelNames().size()); }
    // Clamped to the levels; loads the level's preset.
    void SetQualityLevel(int level);
};

// The anti-aliasing that draws one sample a pixel and blends across the edges found in the
// finished picture: a few taps a pixel, where a software GL pays several times the frame for
// multisampling.
inline constexpr int kEdgeSmoothing = 1;

// The samples a renderer that can draw at most `available` per pixel uses for a requested
// anti-aliasing: the largest of 8, 4 and 2 within both, else 0 (off).
int UsableAntiAliasing(int requested, int available);

}  // namespace engine
