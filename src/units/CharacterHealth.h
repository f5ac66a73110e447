#pragma once
// The unit's health and death: its lives and the bars that show them, grenade damage, healing,
// and what dying leaves behind (blood, a ragdoll in the unit's colours, the death clip, the
// registries told). A unit dies in its own frame once `lives` is below 1.

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "units/CharacterPart.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class HealthBarsVisuals;
class SetRandomSkinnedMesh;
class SetRandomMaterial;

class CharacterHealth : public CharacterPart<CharacterHealth> {
public:
    float lives = 100.f;
    float startLives = 0.f;
    engine::Ref<engine::Object> health;     // the "Health" child that holds the bar
    engine::Ref<engine::Object> healthbar;  // its "Healthbar" slider
    // Whether a shown "Health" child is turned away from the camera while the unit runs; off in a
    // world that draws nothing (figure poses on demand), where turning it would show nobody.
    bool _turnsHealth = true;
    engine::Ref<HealthBarsVisuals> _healthBarsVisuals;
    bool _grenadeDeath = false;  // set when a grenade took the last lives: the ragdoll is thrown
    std::string DEATH;           // death clip; empty: the unit is removed at once
    bool _useBlood = true;
    std::string _bloodTemplate;  // empty: the default blood
    std::vector<engine::Ref<engine::Object>> _bloodPoints;
    std::string _ragdollTemplate;  // empty: no ragdoll
    // The ragdoll takes over the unit's picked mesh and material.
    engine::Ref<SetRandomSkinnedMesh> _setRandomSkinnedMesh;
    engine::Ref<SetRandomMaterial> _setRandomMaterials;

    void UpdateHealthBar();
    void RestoreHealth();
    void GrenadeDamage(float amount);
    void Death();
    const std::string& BloodTemplate() const { return _bloodTemplate; }
    bool IsDead() const { return _dead; }

protected:
    // Only a Character is made of parts.
    CharacterHealth() = default;
    ~CharacterHealth() = default;

private:
    friend class Character;
    // The "Health" child and its slider, found when the unit starts (hidden until needed).
    void FindHealthBar();
    // The bars over a unit of the player's or the third side, hidden until it first runs.
    void CreateHealthBars();
    void PlaceAndColourBars(engine::Object& bars, HealthBarsVisuals& v);

    bool _dead = false;
};

}  // namespace game
