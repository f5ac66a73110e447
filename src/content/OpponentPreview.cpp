/*
 * Shows the enemy's army for the current level as still figures before the battle.
 * BuildOpponentPreview creates a single root object and gives its component FillPreview as the
 * build callback. When called, FillPreview looks up the level's army layout and the default unit
 * group, then adds one child figure per enemy spawn point, dressed from the unit data.
 */
#include "content/OpponentPreview.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "battle/OpponentPreview.h"
#include "content/Armies.h"
#include "content/ArmyColours.h"
#include "content/UnitClips.h"
#include "content/UnitData.h"
#include "content/UnitTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderers.h"
#include "engine/render/SpriteFigure.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"

namespace content {

namespace {

constexpr float kLookScale = 2.f;  // figures are drawn at twice their bodies, as in the battle
constexpr int kHighestPreviewArmy = 24;  // above, the army is drawn among 24..28 at BATTLE

void FillPreview(engine::Object& root) {
    // Levels outside 0 to 24 use the nearest end: level 27 looks up
    // "EnemyArmies/EnemyArmyLevel24".
    const int army = std::clamp(game::GameModel::Level(), 0, kHighestPreviewArmy);
    const auto& armies = GetArmyData().armies;
    const auto it = armies.find("EnemyArmies/EnemyArmyLevel" + std::to_string(army));
    const auto* group = game::UnitsRegistry::DefaultUnits;
    // Without an army or a unit group the root stays empty. The empty check also protects the
    // modulo by group->size() below.
    if (it == armies.end() || !group || group->empty()) {
        return;
    }
    const glm::vec3 side(ArmyColour(game::GameModel::EnemyUnitColor));
    // Runs on across blocks, so a new block continues the sequence of kinds instead of restarting
    // it.
    size_t next = 0;
    for (const SpawnBlock& block : it->second) {
        if (block.points != SpawnPointSide::Enemy) {
            continue;
        }
        for (int c = 0; c < block.columns; ++c) {
            for (int r = 0; r < block.rows; ++r) {
                // Rows run inside columns: three kinds over 2 columns of 2 rows give 0, 1 in the
                // first column and 2, 0 in the second. The counter advances even if the kind has
                // no data, so that point stays bare and later points keep their kinds.
                const game::UnitTypes kind = (*group)[next++ % group->size()];
                const game::UnitData* unit = game::GetUnitData().Find(kind);
                if (!unit) {
                    continue;
                }
                const engine::SpriteFigure look = game::UnitPortrait(*unit);
                engine::Object& o =
                    root.GetWorld().CreateObject("Preview Figure", &root.GetTransform());
                // The block's x and z are its first point: with x 10 and dx 2, column 3 stands at
                // x 16.
                o.GetTransform().SetPosition({block.x + block.dx * static_cast<float>(c),
                                              unit->figureHeight,
                                              block.z + block.dz * static_cast<float>(r)});
                // Facing the player, as the spawn points do.
                o.GetTransform().SetRotation(
                    glm::angleAxis(glm::radians(-90.f), glm::vec3(0, 1, 0)));
                auto& figure = o.AddComponent<engine::StickFigureRenderer>();
                figure.SetShape(look.shape);
                figure.SetScale(unit->scale * kLookScale);
                // Three quarters side colour, one quarter the kind's own: a channel of 1 in the
                // side and 0 in the kind comes out as 0.75.
                figure.SetBodyColor(engine::Color(glm::mix(side, unit->colour, 0.25f), 1.f));
                // Standing as the kind stands before it moves.
                figure.SetPose(game::UnitClipLibraryName(unit->clips, "Idle"), 0.f);
            }
        }
    }
}

}  // namespace

void BuildOpponentPreview(engine::World& world) {
    engine::Object& root = world.CreateObject("Opponent Preview");
    root.AddComponent<game::OpponentPreview>()._build = FillPreview;
}

}  // namespace content
