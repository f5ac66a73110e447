/*
 * Holds the preset table behind the quality levels and copies one row of it into a settings
 * object. The level number indexes both the names and the table, so the two must keep the same
 * length and order. UsableAntiAliasing uses neither.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

struct Preset {
    int antiAliasing;
    int vSyncCount;
    int masterTextureLimit;
    SkinWeights skinWeights;
    AnisotropicFiltering anisotropicFiltering;
    float shadowDistance;
    int shadowCascades;
};

using AF = AnisotropicFiltering;
// Values are positional, in the field order of Preset. Row 3 equals the defaults of a fresh
// QualitySettings, so change both together.
constexpr std::array<Preset, 6> kPresets{{
    {0, 0, 1, SkinWeights::OneBone, AF::Disable, 15.f, 1},
    {0, 0, 0, SkinWeights::TwoBones, AF::Disable, 20.f, 1},
    {0, 1, 0, SkinWeights::TwoBones, AF::Enable, 20.f, 1},
    {4, 1, 0, SkinWeights::TwoBones, AF::Enable, 40.f, 2},
    {4, 1, 0, SkinWeights::FourBones, AF::ForceEnable, 150.f, 2},
    {4, 1, 0, SkinWeights::FourBones, AF::ForceEnable, 150.f, 4},
}};

}  // namespace

const std::vector<std::string>& QualitySettings::LevelNames() {
    static const std::vector<std::string> names{"Very Low", "Low",       "Medium",
                                                "High",     "Very High", "Ultra"};
    return names;
}

void QualitySettings::SetQualityLevel(int level) {
    // Out-of-range levels land on the nearest end: -1 becomes 0, 9 becomes 5. shadowProjection has
    // no preset and keeps its value.
    qualityLevel = std::clamp(level, 0, static_cast<int>(kPresets.size()) - 1);
    const Preset& p = kPresets[static_cast<size_t>(qualityLevel)];
    antiAliasing = p.antiAliasing;
    vSyncCount = p.vSyncCount;
    masterTextureLimit = p.masterTextureLimit;
    skinWeights = p.skinWeights;
    anisotropicFiltering = p.anisotropicFiltering;
    shadowDistance = p.shadowDistance;
    shadowCascades = p.shadowCascades;
}

int UsableAntiAliasing(int requested, int available) {
    const int limit = std::min(requested, available);
    // Asked for 8 with 6 available, the limit is 6 and the result 4. kEdgeSmoothing (1) ends as 0.
    for (int samples : {8, 4, 2}) {
        if (samples <= limit) {
            return samples;
        }
    }
    return 0;
}

}  // namespace engine
