/*
 * Keeps two records of a formation: the live list `_placed`, which undo takes from the end, and a
 * packed copy per level in the preferences. The production reports each placement through a static
 * hook that OnStart installs. SaveForLevel turns the live list into cells, and RepeatLast looks
 * those cells up among the markers and places through the production again, so repeated units can
 * be undone too.
 */
#include "battle/FormationHistory.h"

#include "battle/FormationButton.h"
#include "battle/FormationButtonsVisuals.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "model/GameModel.h"
#include "production/CharacterManager.h"

namespace game {

namespace {

constexpr const char* kLastLevelKey = "FORMATION_LAST_LEVEL";

std::string Key(int level, const std::string& what) {
    return "FORMATION_" + std::to_string(level) + "_" + what;
}

// Troop 3 at column -7, row 6 becomes 30000 + 4300 + 56 = 34356, and Unpack reads 3, 43 - 50 and
// 56 - 50 back. Column and row must lie between -50 and 49, or they spill into the neighbouring
// digits.
int Pack(const FormationHistory::Entry& e) {
    return e.troop * 10000 + (e.column + 50) * 100 + (e.row + 50);
}

FormationHistory::Entry Unpack(int v) {
    return {v / 10000, (v / 100) % 100 - 50, v % 100 - 50};
}

}  // namespace

void FormationHistory::OnStart() {
    Instance = this;
    // The hook is static and may be called at other times than this object's life, so it looks the
    // history up through `Instance`.
    CharacterManager::OnPlacedOnMarker = [](engine::Object& unit, engine::Transform& marker,
                                            int troop, int price) {
        if (FormationHistory* history = Instance.Get()) {
            history->Record(unit, marker, troop, price);
        }
    };
}

void FormationHistory::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        CharacterManager::OnPlacedOnMarker = nullptr;
    }
}

void FormationHistory::Record(engine::Object& unit, engine::Transform& marker, int troop,
                              int price) {
    _placed.push_back({&unit, &marker.GetObject(), troop, price});
}

bool FormationHistory::CanUndo() const {
    for (const Placement& p : _placed) {
        // A unit already destroyed leaves an empty reference, which does not count.
        if (p.unit) {
            return true;
        }
    }
    return false;
}

bool FormationHistory::Undo() {
    while (!_placed.empty()) {
        const Placement p = _placed.back();
        _placed.pop_back();
        engine::Object* unit = p.unit.Get();
        // Units taken back by CLEAR are gone already.
        if (!unit) {
            continue;
        }
        // Registered while the reference still leads to the unit, then destroyed.
        GameModel::RegisterPlayerTroopDeath(p.unit);
        GetWorld().Destroy(*unit);
        GameModel::Gold += p.price;
        if (engine::Object* marker = p.marker.Get()) {
            marker->SetActive(true);
        }
        return true;
    }
    return false;
}

std::vector<FormationHistory::Entry> FormationHistory::Stored(int level) {
    const engine::Preferences& prefs = engine::Preferences::Current();
    std::vector<Entry> out;
    const int n = prefs.GetInt(Key(level, "COUNT"), 0);
    for (int i = 0; i < n; ++i) {
        out.push_back(Unpack(prefs.GetInt(Key(level, std::to_string(i)), 0)));
    }
    return out;
}

void FormationHistory::Store(int level, const std::vector<Entry>& entries) {
    engine::Preferences& prefs = engine::Preferences::Current();
    // The count limits what is read back, so entries left over from a longer formation are
    // ignored.
    prefs.SetInt(Key(level, "COUNT"), static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        prefs.SetInt(Key(level, std::to_string(i)), Pack(entries[i]));
    }
    prefs.SetInt(kLastLevelKey, level);
}

void FormationHistory::SaveForLevel() {
    std::vector<Entry> entries;
    for (const Placement& p : _placed) {
        const engine::Object* marker = p.marker.Get();
        const auto* button = marker ? marker->GetComponent<FormationButton>() : nullptr;
        // Units taken back or lost since are left out; the rest keep the order of placing.
        if (p.unit && button) {
            entries.push_back({p.troop, button->_xIndex, button->_yIndex});
        }
    }
    // An empty grid does not wipe the formation stored before.
    if (!entries.empty()) {
        Store(GameModel::Level(), entries);
    }
}

bool FormationHistory::HasStored() const {
    const engine::Preferences& prefs = engine::Preferences::Current();
    return prefs.GetInt(Key(GameModel::Level(), "COUNT"), 0) > 0 || prefs.HasKey(kLastLevelKey);
}

int FormationHistory::RepeatLast() {
    CharacterManager* production = manager.Get();
    FormationButtonsVisuals* markers = grid.Get();
    if (!production || !markers) {
        return 0;
    }
    std::vector<Entry> entries = Stored(GameModel::Level());
    if (entries.empty()) {
        const int last = engine::Preferences::Current().GetInt(kLastLevelKey, 0);
        entries = last > 0 ? Stored(last) : std::vector<Entry>{};
    }
    // Repeating goes through the same selection as the player's, so it is noted here and put back
    // at the end.
    const int selected = production->SelectedUnit();
    int placed = 0;
    for (const Entry& e : entries) {
        // Checked against the gold at this moment. A unit that costs too much is skipped, and a
        // cheaper one later in the list may still be placed.
        const int price = production->GetUnitPrice(e.troop);
        if (price <= 0 || price > GameModel::Gold) {
            continue;
        }
        for (const auto& ref : markers->Buttons) {
            engine::Object* marker = ref.Get();
            const auto* button = marker ? marker->GetComponent<FormationButton>() : nullptr;
            // An active marker is a free one; an entry whose cell is taken finds no match and is
            // dropped.
            if (button && marker->ActiveSelf() && button->_xIndex == e.column &&
                button->_yIndex == e.row) {
                production->OnSelectUnit(e.troop);
                production->SpawnCharacter(marker->GetTransform());
                // The production does not report success here: a marker switched off by the call
                // is what counts as a unit placed.
                placed += marker->ActiveSelf() ? 0 : 1;
                break;
            }
        }
    }
    production->OnSelectUnit(selected);
    return placed;
}

}  // namespace game
