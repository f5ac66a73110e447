/*
 * Holds one fixed table of seven army colours, answers lookups by index from it and copies it into
 * the scene's settings object.
 */
#include "content/ArmyColours.h"

#include "engine/core/World.h"
#include "units/MaterialsSettings.h"

namespace content {

const std::vector<engine::Color>& ArmyColours() {
    static const std::vector<engine::Color> colours = {
        engine::ColorFromHex(0x295fe6), engine::ColorFromHex(0xd91a14),
        engine::ColorFromHex(0x26b340), engine::ColorFromHex(0xf2bf1a),
        engine::ColorFromHex(0x9940d9), engine::ColorFromHex(0x1abfcc),
        engine::ColorFromHex(0xf2801a),
    };
    return colours;
}

// Indexes 0 to 6 hit the table; a negative one or 7 and up gets entry 0 instead of reading outside
// it.
engine::Color ArmyColour(int c) {
    const auto& colours = ArmyColours();
    return c >= 0 && c < static_cast<int>(colours.size()) ? colours[static_cast<size_t>(c)]
                                                          : colours.front();
}

game::MaterialsSettings& AddMaterialsSettings(engine::World& world) {
    auto& settings =
        world.CreateObject("MaterialsSettings").AddComponent<game::MaterialsSettings>();
    // Both lists come from the same table, so an index means the same colour in either.
    settings.Materials = ArmyColours();
    settings.ButtonCharacterMainColors = ArmyColours();
    return settings;
}

}  // namespace content
