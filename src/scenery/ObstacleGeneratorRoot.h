#pragma once
// ObstacleGeneratorRoot: the top of an obstacle generator template. `BackgroundType` names the
// background kind the template's obstacles belong to; TerrainVisuals keeps a surviving generator
// only while that kind matches the battle's, and calls Init() to (re)start it.
//
// Init() starts every active ObstaclesGenerator on the root's object and below it. A battle may
// have made several generator templates while only one of them is looked up again by name, so
// Init() also keeps the rest of the field in step: the other surviving roots of the same field
// (kind and field level) are started with it, and roots of another kind or made for another level
// are destroyed (their rows belong to a field that is no longer shown).

#include "engine/core/Component.h"
#include "model/BackgroundTypes.h"

namespace game {

class ObstacleGeneratorRoot : public engine::Component {
public:
    // The name the root of a generator template bears, by which the next battle finds it.
    static constexpr const char* kObjectName = "ObstaclesGenerator";

    BackgroundTypes BackgroundType = BackgroundTypes::Forest;
    // The level the field was made for (-1: not known); TerrainVisuals makes a new field when
    // the level changes.
    int _fieldLevel = -1;

    void Init();

private:
    void InitOwnGenerators();
};

}  // namespace game
