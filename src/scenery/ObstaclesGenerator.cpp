/*
 * Fills a generator's row with obstacles once per level. OnStart and outside callers go through
 * Init, which compares levels and schedules CreateNewObstacles by name after a delay. That method
 * clears the old children, then places the front row and, if asked, the back row through Add. Its
 * draws run under a scope seeded by LayoutSeed, so adding, removing or reordering a draw changes
 * the fields that come out.
 */
#include "scenery/ObstaclesGenerator.h"

#include <bit>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"

namespace game {

void ObstaclesGenerator::DescribeMethods(engine::MethodTable<ObstaclesGenerator> m) {
    // Init schedules the layout by this string, so the two must stay the same.
    m.Add("CreateNewObstacles", &ObstaclesGenerator::CreateNewObstacles);
}

void ObstaclesGenerator::OnCreate() {
    GetObject().SetSurvivesSceneLoad(true);
}

void ObstaclesGenerator::OnStart() {
    Init();
}

void ObstaclesGenerator::Init() {
    if (GameModel::Level() == _currentLevel) {
        return;
    }
    Invoke("CreateNewObstacles", _delayTime);
    // Recorded at once, not when the layout runs, so a second Init during the delay schedules
    // nothing more.
    _currentLevel = GameModel::Level();
}

void ObstaclesGenerator::Add(const std::string& path, const glm::vec3& pos) {
    engine::Object* o = GameFactory::CreateSceneObject(path, pos);
    // Drawn before the null check, so an obstacle that could not be made still uses up its turn
    // draw.
    const bool turn = _random90Degree && engine::Random::Value() > 0.5f;
    if (!o) {
        return;
    }
    if (turn) {
        o->GetTransform().RotateAroundUp(90.f);
    }
    o->GetTransform().SetParent(&GetTransform());
}

// Takes x and z as raw float bits, so even a tiny shift gives a different input; y plays no part.
// Init sets _currentLevel before the delayed layout reads it here.
uint64_t ObstaclesGenerator::LayoutSeed() const {
    const glm::vec3 p = GetTransform().Position();
    return engine::MixSeed({static_cast<uint64_t>(static_cast<int64_t>(_currentLevel)),
                            static_cast<uint64_t>(GameModel::BackgroundType),
                            std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.z)});
}

void ObstaclesGenerator::CreateNewObstacles() {
    engine::Transform& self = GetTransform();
    engine::World& world = GetWorld();
    // The rows' draws come from a generator of their own, so a battle's draws are the same
    // whether its field was laid out now or kept from the battle before.
    const engine::RandomScope layoutDraws(LayoutSeed());
    std::vector<engine::Object*> old;
    // Children are gathered first because destroying them could change the list being walked.
    for (engine::Transform* child : self.Children()) {
        old.push_back(&child->GetObject());
    }
    for (engine::Object* o : old) {
        world.Destroy(*o);
    }
    if (_obstaclesTemplates.empty()) {
        return;
    }
    const int templates = static_cast<int>(_obstaclesTemplates.size());

    for (int i = 0; i < Count; ++i) {
        const auto& path =
            _obstaclesTemplates[static_cast<size_t>(engine::Random::Range(0, templates))];
        const float r1 = engine::Random::Value();
        const float r2 = engine::Random::Value();
        const glm::vec3 p = self.Position();
        float y = p.y;
        if (_translateRandomY) {
            y -= 2.f * engine::Random::Value() + 2.f;
        }
        if (_translateSmallY) {
            y += engine::Random::Value() * 0.1f;
        }
        // Both bounds count as off the pavement, and this height replaces the sinking or lifting
        // applied above.
        if (_usePavement && !(p.z > _pavementMin && p.z < _pavementMax)) {
            y = kOffPavementHeight;
        }
        if (path.empty()) {
            return;  // an empty entry ends the whole layout, back row included
        }
        // With the default spacing, i = 2 and r1 = 0.5 give 0.5 * 2 * 10 + 4 * 2 = 18 beyond the
        // generator.
        const float fi = static_cast<float>(i);
        Add(path, {p.x + r1 * fi * _spacingFactor + _spacing * fi, y,
                   p.z + r2 * static_cast<float>(ZDistMax)});
    }

    if (!_backAlgo) {
        return;
    }
    // The back row ignores Count, the spacing fields and _usePavement.
    for (int i = 0; i < 10; ++i) {
        const auto& path =
            _obstaclesTemplates[static_cast<size_t>(engine::Random::Range(0, templates))];
        const float r1 = engine::Random::Value();
        const float r2 = engine::Random::Value();
        const glm::vec3 p = self.Position();
        float y = p.y;
        if (_translateRandomY) {
            y -= 2.f * engine::Random::Value() + 2.f;
        }
        if (_translateSmallY) {
            y += engine::Random::Value() * 0.01f;
        }
        if (path.empty()) {
            continue;  // nothing to place; the back row has no stop rule
        }
        // For i = 3 and r1 = 0.5 the offset is 12 + 15 + 5 = 32 towards -x.
        const float fi = static_cast<float>(i);
        Add(path,
            {p.x - (4.f * fi + r1 * fi * 10.f + 5.f), y, p.z + r2 * static_cast<float>(ZDistMax)});
    }
}

}  // namespace game
