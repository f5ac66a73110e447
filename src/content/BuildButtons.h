#pragma once
// The castle battle's build button, instantiated once per offered unit by
// CharacterManager::addCharacterButtons under the panel object "Character buttons":
//   "UI/CharacterBuildButton"  a 96 × 120 button: the unit's picture (the button's own image,
//                              tinted grey when the unit is unaffordable), its price below
//                              ("Price"), the build progress bar across the bottom ("Build
//                              Slider", shown only while this unit is being built) and the queue
//                              counter badge in the top-right corner ("Queue", buttonStats).
// BuildCharacterButtonsRow makes the "Character buttons" parent itself: a row anchored at the
// bottom centre of its parent that keeps its buttons side by side, left to right in index order.

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

// Lays the children of its object out in one row, centred, in child order.
class BuildButtonRow : public engine::Component {
public:
    void OnLateUpdate() override;
};

inline constexpr std::string_view kCharacterBuildButtonTemplate = "UI/CharacterBuildButton";
inline constexpr glm::vec2 kBuildButtonSize{96.f, 120.f};
inline constexpr float kBuildButtonGap = 8.f;

void RegisterBuildButtonTemplates();
// "Character buttons" under `parent`, `bottom` above its lower edge.
engine::Object& BuildCharacterButtonsRow(engine::Object& parent, float bottom);

}  // namespace game
