/*
 * Turns a level, a seed and a formation into a battle result without a window. A formation comes
 * from text, from a file or from AutoFormation, and each source yields the same list of kind,
 * column and row, so PlaceFormation treats them alike. The constructor and Again both store the
 * settings and clear the counters before Start loads the scene, places the units and begins the
 * fight. Step then advances one frame at a time and refreshes the result held in Parts, until an
 * outcome, the time limit or a missing controller sets the over flag.
 */
#include "app/FormationSim.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "battle/FormationButton.h"
#include "battle/FormationButtonsVisuals.h"
#include "battle/GameController.h"
#include "content/DataFieldReader.h"
#include "content/GameScene.h"
#include "content/TroopData.h"
#include "content/UnitData.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSimulation.h"
#include "model/GameModel.h"
#include "platform/HeadlessBackend.h"
#include "production/CharacterManager.h"
#include "services/InterstitialIntegration.h"
#include "units/CharacterFigure.h"

namespace app {

using content::DataDocument;
using content::DataFieldReader;
using content::DataFileError;
using content::DataValue;
using content::GetTroopData;
using content::kGameScene;
using content::TroopEntry;

namespace {

using game::GameController;

constexpr int kGridHalf = 7;  // the default 14 × 14 grid: indexes -7..6
constexpr double kGridReadySeconds = 0.25;
constexpr size_t kMixSize = 3;

// The index found here is also what OnSelectUnit receives, so it must stay a position in this same
// list. An unknown kind gives -1, which callers test before indexing.
int TroopIndex(const TroopDataSet& troops, std::string_view kind) {
    for (size_t i = 0; i < troops.troops.size(); ++i) {
        if (troops.troops[i].kind == kind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int LiveCount(const game::GameModel::ObjectList& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& e) { return e.IsAlive(); }));
}

// What a unit is worth in a fight, from its data: staying power times hitting power, ranged units
// counted up for fighting from behind.
double Strength(const game::UnitData& u) {
    // The square root keeps the scale linear: doubling both lives and damage doubles the worth,
    // which makes it fair to divide by price. With 100 lives and 4 damage the worth is 20, or 26
    // for a ranged unit.
    const double worth = std::sqrt(static_cast<double>(u.lives) * static_cast<double>(u.damage));
    return u.ranged ? worth * 1.3 : worth;
}

// Grid markers from the front column back, each column from the middle rows outwards.
std::vector<std::pair<int, int>> MarkerOrder() {
    // Rows come out as 0, -1, 1, -2 and so on to 6, -7, so the first markers handed out are (6,
    // 0), (6, -1) and (6, 1).
    std::vector<int> rows;
    for (int d = 0; d < kGridHalf; ++d) {
        rows.push_back(d);
        rows.push_back(-d - 1);
    }
    std::vector<std::pair<int, int>> order;
    for (int column = kGridHalf - 1; column >= -kGridHalf; --column) {
        for (int row : rows) {
            order.emplace_back(column, row);
        }
    }
    return order;
}

}  // namespace

namespace {

std::vector<FormationPlacement> ReadFormation(DataDocument& doc, const TroopDataSet& troops,
                                              std::vector<std::string>* warnings) {
    const std::string& name = doc.File();
    const DataValue& root = doc.Root();
    // A missing 'units' or one that is not a list stops here, so the reader below always has a
    // list to work on.
    if (!root.IsObject() || !root.Find("units") || !root.Find("units")->IsList()) {
        throw DataFileError(name + ": must hold an object with a list 'units'");
    }
    DataFieldReader top(doc, root, name);
    // Every marker once at most: a longer list cannot be placed.
    const DataValue& units =
        *top.List("units", true, static_cast<size_t>(4 * kGridHalf * kGridHalf));
    top.Finish();
    std::vector<FormationPlacement> out;
    std::set<std::pair<int, int>> used;
    for (size_t i = 0; i < units.Size(); ++i) {
        DataFieldReader r(doc, units.Items()[i], name + ", unit " + std::to_string(i));
        FormationPlacement p;
        p.kind = r.String("kind");
        if (TroopIndex(troops, p.kind) < 0) {
            r.Fail("kind", "is not in the troop list");
        }
        // Both bounds are usable markers; the upper one is 6 because index 0 belongs to the
        // positive half.
        p.column = r.Integer("column", std::nullopt, -kGridHalf, kGridHalf - 1);
        p.row = r.Integer("row", std::nullopt, -kGridHalf, kGridHalf - 1);
        // insert reports false when the pair is already in the set, so a second unit at (6, 0) is
        // refused even if its kind differs.
        if (!used.insert({p.column, p.row}).second) {
            r.Fail("row", "this marker is already used by an earlier unit");
        }
        r.Finish();
        out.push_back(std::move(p));
    }
    // Replaces whatever the caller's list held, and only after all units were read; a throw
    // further up leaves that list untouched.
    if (warnings) {
        *warnings = doc.Warnings();
    }
    return out;
}

}  // namespace

// The text is already in memory; file supplies the name for messages.
std::vector<FormationPlacement> ParseFormation(std::string_view text, std::string_view file,
                                               const TroopDataSet& troops,
                                               std::vector<std::string>* warnings) {
    DataDocument doc = content::ParseDataText(text, std::string(file), content::KeyPolicy::Warn);
    return ReadFormation(doc, troops, warnings);
}

std::vector<FormationPlacement> LoadFormationFile(const std::string& path,
                                                  const TroopDataSet& troops,
                                                  std::vector<std::string>* warnings) {
    DataDocument doc = content::LoadDataFile(path, content::KeyPolicy::Warn);
    return ReadFormation(doc, troops, warnings);
}

std::vector<FormationPlacement> AutoFormation(int level, int gold, const TroopDataSet& troops) {
    const game::UnitDataSet& units = game::GetUnitData();
    // Holds a pointer into the caller's troop list, so a candidate must not outlive the call.
    struct Candidate {
        const TroopEntry* troop;
        double value;  // strength per gold
        bool ranged;
    };
    std::vector<Candidate> unlocked;
    for (const TroopEntry& t : troops.troops) {
        const game::UnitData* u = units.Find(t.type);
        // A troop without unit data has no strength to compare and is left out, even when its
        // level is reached.
        if (t.unlockLevel <= level && u) {
            unlocked.push_back({&t, Strength(*u) / t.price, u->ranged});
        }
    }
    // Stable, so kinds of equal value keep their troop list order and the same input buys the same
    // army.
    std::stable_sort(unlocked.begin(), unlocked.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });

    const size_t capacity = static_cast<size_t>(4 * kGridHalf * kGridHalf);
    // These pointers refer to elements of unlocked, which must not be sorted or resized from here
    // on.
    std::vector<const Candidate*> bought;
    const size_t mix = std::min(kMixSize, unlocked.size());
    // Each pass buys at most one of each kind in the mix, and a pass that buys nothing ends the
    // loop. With 130 gold and prices 50, 30 and 20, the first pass spends 100, the second buys
    // only the 30 one, and the third stops. With nothing unlocked the mix is 0 and the loop ends
    // after one pass.
    for (bool any = true; any && bought.size() < capacity;) {
        any = false;
        for (size_t i = 0; i < mix && bought.size() < capacity; ++i) {
            if (gold >= unlocked[i].troop->price) {
                gold -= unlocked[i].troop->price;
                bought.push_back(&unlocked[i]);
                any = true;
            }
        }
    }
    // Spend what is left on the cheapest kind that still fits.
    for (bool any = true; any && bought.size() < capacity;) {
        any = false;
        const Candidate* cheapest = nullptr;
        for (const Candidate& c : unlocked) {
            // Unless the grid is full, no kind of the mix is affordable by now, so this finds
            // kinds outside it. On equal prices the strict comparison keeps the earlier one, which
            // has the better or equal value.
            if (c.troop->price <= gold && (!cheapest || c.troop->price < cheapest->troop->price)) {
                cheapest = &c;
            }
        }
        if (cheapest) {
            gold -= cheapest->troop->price;
            bought.push_back(cheapest);
            any = true;
        }
    }
    // Markers are handed out front first, so moving melee units ahead in the list puts them in the
    // front columns. The buying order survives within each group.
    std::stable_partition(bought.begin(), bought.end(),
                          [](const Candidate* c) { return !c->ranged; });

    const auto order = MarkerOrder();
    std::vector<FormationPlacement> out;
    // bought never exceeds the 196 markers in order, so the shared index stays in range.
    for (size_t i = 0; i < bought.size(); ++i) {
        out.push_back({bought[i]->troop->kind, order[i].first, order[i].second});
    }
    return out;
}

std::string_view SimOutcomeName(SimOutcome outcome) {
    switch (outcome) {
        case SimOutcome::Victory:
            return "victory";
        case SimOutcome::Defeat:
            return "defeat";
        case SimOutcome::TimeLimit:
            return "time limit";
    }
    return "time limit";
}

struct FormationBattle::Parts {
    engine::World world;
    platform::HeadlessBackend backend;
    SimSettings settings;
    SimResult result;
    // Battle time only: the frames Start steps before the battle begins are not counted.
    double seconds = 0;
    double nextProgress = 0;
    bool over = false;
};

FormationBattle::FormationBattle(const SimSettings& s) : _p(std::make_unique<Parts>()) {
    _p->settings = s;
    _p->result.level = s.level;
    _p->result.seed = s.seed;
    _p->nextProgress = s.progressEvery;
    _p->backend.Attach(_p->world);
    // A start that fails, or a limit of zero or less, leaves the battle over at once, with the
    // outcome still TimeLimit and zero seconds.
    _p->over = !Start(true) || s.timeLimit <= 0;
}

// Defined here because unique_ptr needs the complete Parts to delete it, and the header only
// declares that type.
FormationBattle::~FormationBattle() = default;

void FormationBattle::Again(const SimSettings& s) {
    _p->settings = s;
    _p->result = SimResult{};
    _p->result.level = s.level;
    _p->result.seed = s.seed;
    _p->seconds = 0;
    _p->nextProgress = s.progressEvery;
    _p->over = !Start(false) || s.timeLimit <= 0;
}

engine::World& FormationBattle::World() {
    return _p->world;
}

const SimResult& FormationBattle::Result() const {
    return _p->result;
}

bool FormationBattle::Over() const {
    return _p->over;
}

// The world is made first and current while the level, the seed and the advertising state are
// set, so that they land in this battle's own state even when another battle's world exists.
bool FormationBattle::Start(bool freshProcess) {
    const SimSettings& s = _p->settings;
    engine::World& world = _p->world;
    world.MakeCurrent();
    engine::Preferences::Current().SetInt("LEVEL", s.level);
    // A formation battle: no campaign location may make the scene a castle battle.
    game::GameModel::LocationInfo.reset();
    // Without a given background, this leaves the current kind alone, so Again does not return it
    // to a default here.
    if (s.background) {
        game::GameModel::BackgroundType = *s.background;
    }
    // Each battle of a balance run starts as the first battle of a process; the next battle in
    // the same world starts from what the one before left, as in the game.
    if (freshProcess) {
        game::InterstitialIntegration::ResetProcessState();
    }
    // Seeded before the scene loads, so random draws made during loading and the grace frames also
    // follow from the seed.
    engine::Random::Seed(s.seed);
    world.GetSystem<engine::ParticleSimulation>().SetDrawn(s.drawParticles);
    // Nothing draws the figures: their poses are handed over only when asked for.
    game::CharacterFigure::PosesOnDemand = true;
    if (!world.LoadSceneNow(kGameScene)) {
        return false;
    }
    // Rounded up to whole frames: at 1/30 s, 0.25 s is 7.5 frames, so 8 are stepped before the
    // grid is looked up.
    const int grace = static_cast<int>(std::ceil(kGridReadySeconds / s.frameTime));
    for (int i = 0; i < grace; ++i) {
        world.Step(s.frameTime);
    }

    game::CharacterManager* manager = game::CharacterManager::Instance.Get();
    game::FormationButtonsVisuals* grid = game::FormationButtonsVisuals::Instance.Get();
    GameController* controller = GameController::Instance.Get();
    if (!manager || !grid || !controller) {
        return false;
    }
    PlaceFormation(*manager, *grid);
    // Counted before the battle begins, so no loss in the fight can lower it.
    _p->result.playerPlaced = LiveCount(game::GameModel::PlayerTroops);
    controller->OnBattlePlay();
    return true;
}

void FormationBattle::PlaceFormation(game::CharacterManager& manager,
                                     game::FormationButtonsVisuals& grid) {
    const SimSettings& s = _p->settings;
    const TroopDataSet& troops = GetTroopData();
    std::map<std::pair<int, int>, engine::Object*> markers;
    for (const auto& b : grid.Buttons) {
        if (engine::Object* o = b.Get()) {
            if (auto* f = o->GetComponent<game::FormationButton>()) {
                markers[{f->_xIndex, f->_yIndex}] = o;
            }
        }
    }
    // The gold is read after the scene has loaded, and the automatic formation is bought with that
    // amount.
    const std::vector<FormationPlacement> formation =
        s.formation ? *s.formation : AutoFormation(s.level, game::GameModel::Gold, troops);
    for (const FormationPlacement& p : formation) {
        const int index = TroopIndex(troops, p.kind);
        auto marker = markers.find({p.column, p.row});
        const auto skip = [&](const std::string& why) {
            if (s.onSkipped) {
                s.onSkipped(p.kind + " at (" + std::to_string(p.column) + ", " +
                            std::to_string(p.row) + "): " + why);
            }
        };
        // Must come before the lines below, which index the troop list and dereference the marker.
        // A skipped unit does not stop the rest from being placed.
        if (index < 0 || marker == markers.end()) {
            skip("not in the troop list or not on the grid");
            continue;
        }
        const TroopEntry& t = troops.troops[static_cast<size_t>(index)];
        if (t.unlockLevel > s.level) {
            skip("unlocked at level " + std::to_string(t.unlockLevel));
            continue;
        }
        if (game::GameModel::Gold < t.price) {
            skip("not enough gold");
            continue;
        }
        // The spawn call receives only a place, so the kind has to be selected first, for each
        // unit.
        manager.OnSelectUnit(index);
        manager.SpawnCharacter(marker->second->GetTransform());
    }
}

bool FormationBattle::Step() {
    if (_p->over) {
        return false;
    }
    const SimSettings& s = _p->settings;
    SimResult& result = _p->result;
    _p->world.Step(s.frameTime);
    _p->seconds += s.frameTime;
    GameController* c = GameController::Instance.Get();
    // Without a controller no outcome can be read; the battle ends and keeps TimeLimit as its
    // outcome.
    if (!c) {
        _p->over = true;
    } else if (c->_action == &GameController::ActionGameWin) {
        // Win and loss are tested before the time limit, so a battle decided on its last permitted
        // frame still counts as decided.
        result.outcome = SimOutcome::Victory;
        _p->over = true;
    } else if (c->_action == &GameController::ActionGameOver) {
        result.outcome = SimOutcome::Defeat;
        _p->over = true;
    } else {
        // The small tolerance accepts a sum of rounded frame times that lands just under the mark.
        // The report carries the mark itself, such as 5 or 10, and at most one is sent per frame.
        if (s.onProgress && _p->seconds + 1e-6 >= _p->nextProgress) {
            s.onProgress({_p->nextProgress, LiveCount(game::GameModel::PlayerTroops),
                          LiveCount(game::GameModel::PlayerTargets)});
            _p->nextProgress += s.progressEvery;
        }
        _p->over = _p->seconds >= s.timeLimit;
    }
    // Refreshed on the final frame too, so Result agrees with the frame that ended the battle.
    result.seconds = _p->seconds;
    result.playerLeft = LiveCount(game::GameModel::PlayerTroops);
    result.enemyLeft = LiveCount(game::GameModel::PlayerTargets);
    return !_p->over;
}

SimResult SimulateFormationBattle(const SimSettings& s) {
    FormationBattle battle(s);
    // The body is empty because Step does the work; a battle that failed to start skips the loop
    // and returns its initial result.
    while (battle.Step()) {
    }
    return battle.Result();
}

}  // namespace app
