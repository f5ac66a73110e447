/*
 * Runs the player's unit production, from build button to castle gate. A click goes through
 * selectUnit to AddCharacterToBuildQueue, which takes the gold and queues the unit;
 * ActionBuildCharacter counts its time down each frame, and SpawnCharacter() puts it at the gate.
 * _characterBuildAction is the state, idle or building, and selectedUnit is shared by selection,
 * payment and spawning, so it must be set before each of them. The rest places units directly on
 * markers, toggles selection mode and shows the gold notices.
 */
#include "production/CharacterManager.h"

#include <algorithm>
#include <string>

#include "audio/GameSounds.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiSystem.h"
#include "model/GameFactory.h"
#include "model/GameModel.h"
#include "model/UnitsRegistry.h"
#include "production/GoldMinerWork.h"
#include "production/LeaveGate.h"
#include "production/PlayerCastleVisuals.h"
#include "production/TutorialCounts.h"
#include "production/buttonStats.h"
#include "units/Character.h"

namespace game {

namespace {

// Layer 2 is the one raycasts skip: taps go through placed units to the grid.
constexpr int kPlacedUnitLayer = 2;
// Brightness of a button whose unit is neither affordable nor queued.
constexpr float kGreyLevel = 0.7f;

// By name, active or not: the notices may start hidden.
engine::Object* FindByName(const engine::World& world, std::string_view name) {
    // A linear scan that returns the first match, skipping objects already being destroyed.
    for (const auto& o : world.Objects()) {
        if (o->Name() == name && !o->IsDestroying()) {
            return o.get();
        }
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- SelectActionList

void SelectActionList::Remove(const SelectAction& action) {
    // Searches from the back, so of several equal subscriptions the latest goes. An action that is
    // not in the list changes nothing.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        if (*it == action) {
            // base() of a reverse iterator points one element past it, so it is advanced first.
            // For the last of three entries, next(it).base() lands on index 2.
            _actions.erase(std::next(it).base());
            return;
        }
    }
}

void SelectActionList::Invoke() const {
    // Listeners may add or remove subscriptions while being called; looping over a copy keeps the
    // iterators valid. One removed midway is still called this round.
    const auto snapshot = _actions;
    for (const SelectAction& a : snapshot) {
        a.Invoke();
    }
}

// ---------------------------------------------------------------- life cycle

void CharacterManager::OnCreate() {
    engine::World& world = GetWorld();
    // Parent for the units that come out of the gate.
    _characters = &world.CreateObject("Characters");
    selectButton = FindByName(world, kSelectButtonName);
}

void CharacterManager::OnStart() {
    GameModel::OnPlayerSelectDefenseInvoke();
    Instance = this;
    buildQueue.clear();
    characterBuildSliders.clear();
    characterButtonStatsList.clear();
    _characterBuildAction = &CharacterManager::ActionNoBuild;

    engine::World& world = GetWorld();
    _characterButtons = FindByName(world, "Character buttons");
    _addedGoldText = FindByName(world, "added gold text");
    _goldWarning = FindByName(world, "gold warning");
    if (engine::Object* warning = _goldWarning.Get()) {
        warning->SetActive(false);
    }

    selectedUnit = 0;
    // Subscribers already registered learn that unit 0 is selected.
    OnUnitSelectInvoke();
}

void CharacterManager::OnUpdate() {
    // The build buttons wait for the location, which the castle battle may set after this start.
    if (!_buttonsMade && GameModel::LocationInfo && _characterButtons) {
        _buttonsMade = true;
        // The buttons come first: this call fills the stats list and the troop buttons that the
        // next two calls update.
        addCharacterButtons();
        UpdateBuildQueueVisuals();
        UpdateCharacterButtonsGrey();
    }
    // Production runs here so queued units come out wherever a queue is filled.
    if (_characterBuildAction) {
        (this->*_characterBuildAction)();
    }
}

void CharacterManager::OnDestroy() {
    // Cleared only if it still points here, so a newer manager that has taken over stays
    // registered.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// ---------------------------------------------------------------- selection

void CharacterManager::OnSelectUnit(int index) {
    selectedUnit = index;
    OnUnitSelectInvoke();
}

void CharacterManager::OnUnitSelectInvoke() {
    if (UnitSelectAction.HasSubscribers()) {
        UnitSelectAction.Invoke();
    }
}

// An index outside the troop list costs 0.
int CharacterManager::GetUnitPrice(int index) const {
    if (index < 0 || index >= static_cast<int>(troops.size())) {
        return 0;
    }
    return troops[static_cast<size_t>(index)].troopCosts;
}

void CharacterManager::selectUnit(int unit) {
    if (highlightSelectedButton) {
        // All outlines are switched off first, then the one on the UI's selected object is
        // switched on, so at most one build button stays highlighted.
        const int count = AvailableButtonCount();
        for (int i = 0; i < count && i < static_cast<int>(troops.size()); ++i) {
            if (engine::UiButton* b = troops[static_cast<size_t>(i)].button.Get()) {
                if (auto* outline = b->GetObject().GetComponent<engine::UiOutline>()) {
                    outline->SetEnabled(false);
                }
            }
        }
        if (auto* ui = GetWorld().FindSystem<engine::UiSystem>()) {
            if (engine::Object* selected = ui->SelectedObject()) {
                if (auto* outline = selected->GetComponent<engine::UiOutline>()) {
                    outline->SetEnabled(true);
                }
            }
        }
    }
    // Must precede the queue call, which takes the price from SelectedTroop() and not from its
    // argument.
    selectedUnit = unit;
    AddCharacterToBuildQueue(unit);
    UnitSelectAction.Invoke();
}

// Null when selectedUnit is out of range. The pointer goes into troops, so it must not be kept
// across a change to that list.
const Troop* CharacterManager::SelectedTroop() const {
    if (selectedUnit < 0 || selectedUnit >= static_cast<int>(troops.size())) {
        return nullptr;
    }
    return &troops[static_cast<size_t>(selectedUnit)];
}

int CharacterManager::AvailableButtonCount() const {
    // The count comes with a campaign location (castle battle); the formation battle has none.
    if (!GameModel::LocationInfo) {
        return 0;
    }
    // Clamped so callers can index troops up to the result: with 5 troops and 8 types available it
    // gives 5.
    return std::clamp(GameModel::LocationInfo->PlayerAvailableUnitTypes(), 0,
                      static_cast<int>(troops.size()));
}

// ---------------------------------------------------------------- placement

bool CharacterManager::GameIsOver() {
    // The callback is optional; while unset, the battle counts as still running.
    return BattleIsOver && BattleIsOver();
}

// Places the selected unit directly on a marker, bypassing the build queue, and pays at once.
void CharacterManager::SpawnCharacter(engine::Transform& spawnPos) {
    if (GameIsOver()) {
        return;
    }
    const Troop* troop = SelectedTroop();
    if (!troop) {
        return;
    }
    const int price = troop->troopCosts;
    engine::Log(" troops[selectedUnit].troopCosts  = " + std::to_string(price) +
                ",  GameModel.Gold= " + std::to_string(GameModel::Gold));
    if (GameModel::Gold < price) {
        StartRoutine(GoldWarning());
        return;
    }
    engine::Log("CharacterManager spawn unit " + std::to_string(selectedUnit));
    engine::Object* unit =
        GameFactory::CreateSceneObject(troop->deployableTroops, spawnPos.Position());
    // Gold is taken further down, so a unit that could not be created costs nothing.
    if (!unit) {
        return;
    }
    engine::Transform& t = unit->GetTransform();
    // Varies the size by up to a tenth: a draw of 0 gives 0.9, 0.25 gives 0.95 and 1 gives 1.1.
    const float size = 1.f + (engine::Random::Value() * 0.2f - 0.1f);
    t.SetLocalScale(t.LocalScale() * size);
    t.SetEulerAngles({0.f, 90.f, 0.f});
    GameModel::AddPlayerTroop(unit, UnitsRegistry::IsStrong(troop->UnitType),
                              UnitsRegistry::IsHuman(troop->UnitType));
    GameModel::Gold -= price;
    // The optional hook runs before the marker is switched off and before the unit is activated.
    if (OnPlacedOnMarker) {
        OnPlacedOnMarker(*unit, spawnPos, selectedUnit, price);
    }
    spawnPos.GetObject().SetActive(false);
    unit->SetActive(true);
    unit->SetLayer(kPlacedUnitLayer);
}

// ---------------------------------------------------------------- production

void CharacterManager::AddCharacterToBuildQueue(int characterIndex) {
    // The first battle's guide counts requests, paid or not.
    if (GameModel::CurrentLocationIndex == 0 && GameModel::Level() == 0) {
        if (characterIndex == kSoldierIndex) {
            ++TutorialCounts::Live().TrainedSoldiers;
        } else if (characterIndex == kGoldMinerIndex) {
            ++TutorialCounts::Live().TrainedGoldMiners;
        }
    }
    if (GameSounds* sounds = GameSounds::Instance.Get()) {
        sounds->PlayButtonSound();
    }
    // The price belongs to selectedUnit while the queue stores characterIndex, so callers must
    // pass the unit they have just selected.
    const Troop* troop = SelectedTroop();
    if (!troop) {
        return;
    }
    if (GameModel::Gold < troop->troopCosts) {
        StartRoutine(GoldWarning());
        return;
    }
    // Paid on queueing, so the later spawn charges nothing. With 50 gold and a price of 20, two
    // requests are queued, and the third finds 10 left and only shows the warning.
    GameModel::Gold -= troop->troopCosts;
    buildQueue.push_back(characterIndex);
    // Only an idle manager needs starting; a running build moves on to the next entry itself when
    // it finishes.
    if (_characterBuildAction == &CharacterManager::ActionNoBuild || !_characterBuildAction) {
        NextCharacterBuildStart();
    }
    UpdateBuildQueueVisuals();
    UpdateCharacterButtonsGrey();
}

void CharacterManager::NextCharacterBuildStart() {
    if (buildQueue.empty()) {
        return;
    }
    // The entry is read but stays in the queue until its unit is done, so the counts on the
    // buttons include the unit being built.
    _currentCharacterBuildIndex = buildQueue.front();
    const int i = _currentCharacterBuildIndex;
    // An index outside the troop list gets a build time of 0.
    const float time = i >= 0 && i < static_cast<int>(troops.size())
                           ? troops[static_cast<size_t>(i)].buildTime
                           : 0.f;
    _currentCharacterBuildTimeRemaining = _currentCharacterBuildTimeMax = time;
    _characterBuildAction = &CharacterManager::ActionBuildCharacter;
    // All sliders are hidden first, so only the kind now being built shows progress.
    for (const auto& s : characterBuildSliders) {
        if (engine::UiSlider* slider = s.Get()) {
            slider->GetObject().SetActive(false);
        }
    }
    // Sliders are appended in button order, so index i matches troop i only as long as each button
    // made before it has a slider.
    if (i >= 0 && i < static_cast<int>(characterBuildSliders.size())) {
        if (engine::UiSlider* slider = characterBuildSliders[static_cast<size_t>(i)].Get()) {
            slider->GetObject().SetActive(true);
        }
    }
    UpdateBuildQueueVisuals();
}

void CharacterManager::ActionBuildCharacter() {
    _currentCharacterBuildTimeRemaining -= GetWorld().DeltaTime();
    // Done only once the time is below zero; exactly 0 waits one more frame. With 0.05 left and
    // frames of 0.02, it goes 0.03, 0.01, -0.01 and finishes on the third.
    if (!(_currentCharacterBuildTimeRemaining < 0.f)) {
        return;
    }
    if (buildQueue.empty()) {
        _characterBuildAction = &CharacterManager::ActionNoBuild;
        return;
    }
    // SpawnCharacter() takes the kind from selectedUnit, so the finished entry is put there first.
    selectedUnit = buildQueue.front();
    // Spawning comes before NextCharacterBuildStart, because it hides the slider of
    // _currentCharacterBuildIndex, which the next build overwrites.
    SpawnCharacter();
    buildQueue.erase(buildQueue.begin());
    if (buildQueue.empty()) {
        _characterBuildAction = &CharacterManager::ActionNoBuild;
    } else {
        NextCharacterBuildStart();
    }
    UpdateBuildQueueVisuals();
    UpdateCharacterButtonsGrey();
}

// Brings a paid unit out at the castle gate and gives it its first order. No gold is taken here.
void CharacterManager::SpawnCharacter() {
    if (GameIsOver()) {
        return;
    }
    engine::Log("selectedUnit = " + std::to_string(selectedUnit));
    const Troop* troop = SelectedTroop();
    PlayerCastleVisuals* castle = PlayerCastleVisuals::Instance.Get();
    engine::Object* gate = castle ? castle->GatePosPlayer.Get() : nullptr;
    // A missing castle also leaves gate null, so past this check castle is valid for the defence
    // position below.
    if (!troop || !gate) {
        return;
    }
    const glm::vec3 at = gate->GetTransform().Position();
    engine::Object* unit = GameFactory::CreateSceneObject(troop->deployableTroops, at);
    if (!newUnitEffect.empty()) {
        GameFactory::CreateSceneObject(newUnitEffect, at);
    }
    if (!unit) {
        return;
    }
    if (engine::Object* parent = _characters.Get()) {
        unit->GetTransform().SetParent(&parent->GetTransform());
    }
    engine::Transform& t = unit->GetTransform();
    const float scale = selectedUnit == kSmallProducedIndex ? kProducedScaleSmall : kProducedScale;
    // Multiplies the scale the created object came with instead of replacing it.
    t.SetLocalScale(t.LocalScale() * scale);
    const int i = _currentCharacterBuildIndex;
    if (i >= 0 && i < static_cast<int>(characterBuildSliders.size())) {
        if (engine::UiSlider* slider = characterBuildSliders[static_cast<size_t>(i)].Get()) {
            slider->GetObject().SetActive(false);
        }
    }
    GameModel::AddPlayerTroop(unit, false, false);
    unit->SetTag(std::string(kProducedTag));
    unit->SetActive(true);
    // Units with GoldMinerWork get no fighting or gathering order.
    if (Character* c = unit->GetComponent<Character>(); c && !unit->GetComponent<GoldMinerWork>()) {
        if (GameModel::PlayerTactic == TacticTypes::Attack) {
            // The attack button cannot be pressed again while attacking: join the attack at once.
            c->_joinFightOnStart = true;
        } else if (engine::Object* defence = castle->DefensePosPlayer.Get()) {
            // Outside an attack the unit walks to the defence position, with a spread on x and z.
            LeaveGate::Send(*c, defence->GetTransform().Position(), kGatherSpreadX, kGatherSpreadZ);
        }
    }
}

float CharacterManager::CurrentBuildProgress() const {
    // Runs from 0 towards 1: with a build time of 4 and 1 left it gives 0.75.
    return 1.f - _currentCharacterBuildTimeRemaining / _currentCharacterBuildTimeMax;
}

void CharacterManager::AddGold(int amount, bool showNotification) {
    GameModel::Gold += amount;
    // More gold can make a unit affordable, so the button colours are worked out again.
    UpdateCharacterButtonsGrey();
    // Stored before the routine starts, which reads it for its label.
    amountAdded = amount;
    if (showNotification) {
        StartRoutine(AddedGoldText());
    }
}

// ---------------------------------------------------------------- build buttons

void CharacterManager::UpdateBuildQueueVisuals() {
    // The smaller of the two counts, so i is valid for the stats list as well.
    const int count =
        std::min(AvailableButtonCount(), static_cast<int>(characterButtonStatsList.size()));
    for (int i = 0; i < count; ++i) {
        buttonStats* stats = characterButtonStatsList[static_cast<size_t>(i)].Get();
        if (!stats) {
            continue;
        }
        // Counts the entries of this kind: a queue of 0, 2, 0 shows 2 on button 0 and 1 on button
        // 2. At zero the visuals are hidden, so the old text can stay.
        const auto queued = std::count(buildQueue.begin(), buildQueue.end(), i);
        if (engine::Object* visuals = stats->BuildQueueVisuals.Get()) {
            visuals->SetActive(queued > 0);
        }
        if (queued > 0) {
            if (engine::UiText* text = stats->BuildQueueText.Get()) {
                text->SetText(std::to_string(queued));
            }
        }
    }
}

void CharacterManager::UpdateCharacterButtonsGrey() {
    const int count = std::min(AvailableButtonCount(), static_cast<int>(troops.size()));
    for (int i = 0; i < count; ++i) {
        const Troop& troop = troops[static_cast<size_t>(i)];
        engine::UiButton* b = troop.button.Get();
        engine::UiImage* image = b ? b->GetObject().GetComponent<engine::UiImage>() : nullptr;
        if (!image) {
            continue;
        }
        const bool queued = std::find(buildQueue.begin(), buildQueue.end(), i) != buildQueue.end();
        // Full brightness if affordable or already queued. With 10 gold and a price of 20 the
        // button is grey, unless one of its units is in the queue.
        const float grey = GameModel::Gold >= troop.troopCosts || queued ? 1.f : kGreyLevel;
        image->SetColor({grey, grey, grey, 1.f});
    }
}

void CharacterManager::addCharacterButtons() {
    engine::Object* parent = _characterButtons.Get();
    const int count = std::min(AvailableButtonCount(), static_cast<int>(troops.size()));
    for (int i = 0; i < count && parent; ++i) {
        Troop& troop = troops[static_cast<size_t>(i)];
        engine::Object* made = GetWorld().Instantiate(button, {0.f, 0.f, 0.f});
        if (!made) {
            // Stops making buttons altogether, as the next one would come from the same template.
            return;
        }
        made->GetTransform().SetParent(&parent->GetTransform(), false);
        auto* b = made->GetComponent<engine::UiButton>();
        if (auto* outline = made->GetComponent<engine::UiOutline>()) {
            outline->SetColor(buttonHighlight);
            // The first button starts highlighted, matching the selectedUnit of 0 set in OnStart.
            outline->SetEnabled(i == 0 && highlightSelectedButton);
        }
        if (auto* image = made->GetComponent<engine::UiImage>()) {
            image->SetSprite(troop.buttonImage);
        }
        // The name carries the troop index: the click handler parses it with std::stoi, which
        // throws on a name that is not a number, so these objects must not be renamed.
        made->SetName(std::to_string(i));
        if (b) {
            // The handler holds references that are looked up at click time, so it does nothing
            // once the manager or the button is gone.
            b->onClick.AddListener([self = engine::Ref<CharacterManager>(this),
                                    at = engine::Ref<engine::Object>(made)] {
                CharacterManager* m = self.Get();
                engine::Object* o = at.Get();
                if (m && o) {
                    m->selectUnit(std::stoi(o->Name()));
                }
            });
        }
        if (auto* slider = made->GetComponentInChildren<engine::UiSlider>(true)) {
            characterBuildSliders.emplace_back(slider);
            slider->GetObject().SetActive(false);
        }
        if (auto* stats = made->GetComponentInChildren<buttonStats>(true)) {
            characterButtonStatsList.emplace_back(stats);
            if (engine::Object* visuals = stats->BuildQueueVisuals.Get()) {
                visuals->SetActive(false);
            }
        }
        if (auto* label = made->GetComponentInChildren<engine::UiText>(true)) {
            // Shown as every amount the player sees: × 3.
            label->SetText(std::to_string(troop.troopCosts * GameModel::GoldFakeMultiplier));
        }
        // Null if the template has no UiButton; selectUnit and UpdateCharacterButtonsGrey check
        // for that.
        troop.button = b;
    }
}

// ---------------------------------------------------------------- selection mode

void CharacterManager::selectCharacters() {
    // Flipped first, so the branch below handles leaving the mode and returns, and the rest of the
    // method handles entering it.
    selectionMode = !selectionMode;
    engine::UiImage* image = selectButton ? selectButton->GetComponent<engine::UiImage>() : nullptr;
    engine::Object* controls = FindByName(GetWorld(), kOnScreenControlsName);
    ControlModes& modes = ControlModes::Live();
    if (!selectionMode) {
        if (image) {
            image->SetColor(engine::colors::kWhite);
        }
        // Leaving the mode unmarks each character still alive; the knights list itself is kept.
        for (const auto& k : knights) {
            if (engine::Object* o = k.Get()) {
                if (Character* c = o->GetComponent<Character>()) {
                    c->selected = false;
                }
            }
        }
        if (engine::Object* marker = target.Get()) {
            marker->SetActive(false);
        }
        if (controls) {
            modes.camEnabled = true;
        }
        return;
    }
    if (image) {
        image->SetColor({1.f, 0.f, 0.f, 1.f});
    }
    if (controls) {
        // Deploy and selection exclude each other: the controls switch deploy mode off themselves.
        if (modes.deployMode) {
            controls->SendMessage("toggleDeployMode");
        }
        // The camera is held still while selecting and released again on leaving, both only when
        // the on-screen controls exist.
        modes.camEnabled = false;
    }
}

// ---------------------------------------------------------------- notices

engine::Routine CharacterManager::GoldWarning() {
    engine::Object* warning = _goldWarning.Get();
    // While the warning is showing, another request ends at once, so a single timer hides it.
    if (!warning || warning->ActiveSelf()) {
        co_return;
    }
    warning->SetActive(true);
    co_await engine::Seconds(kGoldWarningSeconds);
    // Looked up again because the object may have been destroyed during the wait; the earlier
    // pointer could dangle.
    if (engine::Object* w = _goldWarning.Get()) {
        w->SetActive(false);
    }
}

engine::Routine CharacterManager::AddedGoldText() {
    engine::Object* text = _addedGoldText.Get();
    if (!text) {
        co_return;
    }
    if (auto* label = text->GetComponent<engine::UiText>()) {
        label->SetText("+" + std::to_string(amountAdded));
    }
    text->SetActive(true);
    co_await engine::Seconds(kAddedGoldSeconds);
    // Fetched anew after the wait, for the same reason as in GoldWarning.
    if (engine::Object* t = _addedGoldText.Get()) {
        t->SetActive(false);
    }
}

}  // namespace game
