#pragma once
// MaterialsSettings: the army colours of a scene, one entry per colour index (body colour of the
// figures and the matching light-sword blade). One per scene that shows units or colour previews;
// published in `Instance` when it starts. The button colour tables are only read by the artwork.
// ButtonCharacterColors marks a unit icon of a button; it has no behaviour.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldState.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Sprite.h"

namespace game {

class MaterialsSettings : public engine::Component {
public:
    inline static thread_local engine::Ref<MaterialsSettings>& Instance =
        engine::PerWorld<MaterialsSettings, engine::Ref<MaterialsSettings>>();
    std::vector<engine::Color> Materials;
    std::vector<engine::SpriteRef> LightSaberSprites;
    std::vector<engine::Color> ButtonCharacterMainColors;
    std::vector<engine::Color> ButtonCharacterSwordColors;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    int ColorCount() const { return static_cast<int>(Materials.size()); }
};

class ButtonCharacterColors : public engine::Component {};

}  // namespace game
