#pragma once
// ObstaclesGenerator: lays out a row of obstacles picked at random from `_obstaclesTemplates`
// along +x from its own position, each pushed back by up to `ZDistMax` along z, plus (with
// `_backAlgo`) a back row of ten in -x starting 5 behind it. The obstacles become children of the
// generator, whose object survives scene loads, so the field stays from battle to battle and is
// laid out again only when Init() finds the level changed.
//
// Front obstacle i stands at x + r1·i·`_spacingFactor` + `_spacing`·i; back obstacle i at
// x − (4i + 10·r1·i + 5). `_translateRandomY` sinks each by 2 to 4; `_translateSmallY` lifts it by
// up to 0.1 (0.01 in the back row); `_random90Degree` turns about half of them by 90° about the
// vertical. With `_usePavement`, a generator whose own z lies outside (`_pavementMin`,
// `_pavementMax`) puts its front row at height 0.25, the height of the ground off the pavement
// band. An empty template path ends the layout where it is picked. The layout draws from a
// generator seeded by LayoutSeed(), not from the battle's.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"

#include <glm/vec3.hpp>

namespace game {

class ObstaclesGenerator : public engine::Component {
public:
    static constexpr float kOffPavementHeight = 0.25f;

    int Count = 60;
    int ZDistMax = 60;
    std::vector<std::string> _obstaclesTemplates;  // resource paths
    bool _translateRandomY = false;
    bool _random90Degree = false;
    int _currentLevel = -1;
    bool _translateSmallY = false;
    float _spacing = 4.f;
    float _spacingFactor = 10.f;
    float _delayTime = 0.01f;
    bool _backAlgo = true;
    bool _usePavement = false;
    float _pavementMin = 1.8f;
    float _pavementMax = 23.3f;

    static void DescribeMethods(engine::MethodTable<ObstaclesGenerator> m);

    void OnCreate() override;
    void OnStart() override;

    // Schedules a new layout when the level is not the one the current layout was made for.
    void Init();
    void CreateNewObstacles();
    // What the layout draws from: the level it is made for, the background kind and where the
    // row stands, and nothing else, so a level's field is the same whenever it is laid out.
    uint64_t LayoutSeed() const;

private:
    // Makes the picked obstacle a child at pos, turned by 90° half of the time when asked.
    void Add(const std::string& path, const glm::vec3& pos);
};

}  // namespace game
