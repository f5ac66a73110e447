#pragma once
// FormationHistory: forgiving formation set-up. It remembers every unit placed on the grid in
// order, so "undo" takes the last one back (the unit goes, its gold comes back, its marker is
// free again); and it keeps the formation each level was last fought with in the preferences
// store, so "repeat last" places it again, as far as the gold allows, after a defeat or a restart.
// A level never fought before repeats the most recent formation of any level.
//
// Stored: "FORMATION_<level>_COUNT" and "FORMATION_<level>_<i>" (troop × 10000 + (column + 50) ×
// 100 + row + 50), and "FORMATION_LAST_LEVEL". One per Game scene; published in `Instance`.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace engine {
class Transform;
}

namespace game {

class CharacterManager;
class FormationButtonsVisuals;

class FormationHistory : public engine::Component {
public:
    struct Placement {
        engine::Ref<engine::Object> unit;
        engine::Ref<engine::Object> marker;
        int troop = 0;
        int price = 0;
    };
    struct Entry {
        int troop = 0;
        int column = 0;
        int row = 0;
        bool operator==(const Entry&) const = default;
    };

    inline static thread_local engine::Ref<FormationHistory>& Instance =
        engine::PerWorld<FormationHistory, engine::Ref<FormationHistory>>();

    // ---- set in the scene ----
    engine::Ref<CharacterManager> manager;
    engine::Ref<FormationButtonsVisuals> grid;

    void OnStart() override;
    void OnDestroy() override;

    // Called by the production for each unit placed on a marker.
    void Record(engine::Object& unit, engine::Transform& marker, int troop, int price);
    // Takes the last placed unit that is still there back; false when there is none.
    bool Undo();
    bool CanUndo() const;
    // Places the stored formation of this level (else the latest of any level) on the free
    // markers, in its order, skipping what the gold no longer pays for. Returns the units placed.
    int RepeatLast();
    bool HasStored() const;
    // Stores the formation on the grid now for this level (the battle button).
    void SaveForLevel();

    // The formation stored for a level; empty when none.
    static std::vector<Entry> Stored(int level);
    static void Store(int level, const std::vector<Entry>& entries);

private:
    std::vector<Placement> _placed;
};

}  // namespace game
