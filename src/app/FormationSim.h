#pragma once
// A formation battle fought headless from start to outcome, for the `sim` command and tests. It
// builds a fresh world on the headless backend, loads the Game scene at the level, places a
// formation on the grid (the given one, or an automatic one: the strongest affordable mix of the
// kinds unlocked at the level), presses battle and steps with a fixed frame time until the
// controller declares victory or defeat, or a time limit passes. The same level, seed and
// formation give the same run.
//
// It works on engine::Preferences::Current(): it writes the level there first, and a victory
// raises it as in the game. Callers that must not touch the player's progress install a temporary
// store. RegisterAllContent must have run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/BackgroundTypes.h"

namespace content {
struct TroopDataSet;
}
namespace engine {
class World;
}
namespace game {
class CharacterManager;
class FormationButtonsVisuals;
}  // namespace game

namespace app {

using content::TroopDataSet;

// One unit of a formation: a troop kind on a grid marker (column and row indexes, -7..6 each with
// the default 14 × 14 grid; column 6 is the front, nearest the enemy).
struct FormationPlacement {
    std::string kind;
    int column = 0;
    int row = 0;
    bool operator==(const FormationPlacement&) const = default;
};

// A formation file: {"units": [{"kind": "Knight", "column": 6, "row": 0}, …]}. Kinds must be in
// the troop list and markers on the grid, each used once. Throws DataFileError. A key that is not
// known, or one given twice, only earns a line in *warnings (the file is the player's own).
std::vector<FormationPlacement> ParseFormation(std::string_view text, std::string_view file,
                                               const TroopDataSet& troops,
                                               std::vector<std::string>* warnings = nullptr);
std::vector<FormationPlacement> LoadFormationFile(const std::string& path,
                                                  const TroopDataSet& troops,
                                                  std::vector<std::string>* warnings = nullptr);

// The automatic formation for a level and its gold: the three most cost-effective unlocked kinds
// bought in turn while the gold lasts, the rest spent on the cheapest; melee in front, ranged
// behind, the middle rows first.
std::vector<FormationPlacement> AutoFormation(int level, int gold, const TroopDataSet& troops);

enum class SimOutcome { Victory, Defeat, TimeLimit };
std::string_view SimOutcomeName(SimOutcome outcome);  // "victory", "defeat", "time limit"

struct SimProgress {
    double seconds = 0;  // since the battle button
    int playerAlive = 0;
    int enemyAlive = 0;  // every live opponent of the player (enemy and third-side units)
};

struct SimSettings {
    int level = 1;
    uint64_t seed = 1;
    // The background kind of the battle; the world's own (Forest) when not given.
    std::optional<game::BackgroundTypes> background;
    std::optional<std::vector<FormationPlacement>> formation;
    float frameTime = 1.f / 30.f;
    double timeLimit = 900.0;
    double progressEvery = 5.0;
    // Nothing draws a simulated battle, so its particles keep only their lifetimes; on, they are
    // stepped in full as in the window (the battle is the same either way).
    bool drawParticles = false;
    std::function<void(const SimProgress&)> onProgress;
    // Told about each unit of a given formation that could not be placed, and why.
    std::function<void(const std::string&)> onSkipped;
};

struct SimResult {
    SimOutcome outcome = SimOutcome::TimeLimit;
    int level = 0;
    double seconds = 0;
    int playerPlaced = 0;
    int playerLeft = 0;
    int enemyLeft = 0;
    uint64_t seed = 0;
};

// One formation battle that a caller steps frame by frame, in its own world: battles made side by
// side on one thread and stepped in turn each run as they would alone. Making one sets the level
// in the preferences store that its world uses and presses battle; Step runs one frame and says
// whether the battle goes on.
class FormationBattle {
public:
    explicit FormationBattle(const SimSettings& settings);
    ~FormationBattle();
    FormationBattle(const FormationBattle&) = delete;
    FormationBattle& operator=(const FormationBattle&) = delete;

    bool Step();
    // Fights another battle in the same world, as the game does when the player plays on: the
    // Game scene is loaded again and whatever survives scene loads stays.
    void Again(const SimSettings& settings);
    bool Over() const;
    // So far, and final once Over().
    const SimResult& Result() const;
    engine::World& World();

private:
    struct Parts;
    bool Start(bool freshProcess);
    void PlaceFormation(game::CharacterManager& manager, game::FormationButtonsVisuals& grid);

    std::unique_ptr<Parts> _p;
};

SimResult SimulateFormationBattle(const SimSettings& settings);

}  // namespace app
