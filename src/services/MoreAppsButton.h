#pragma once
// MoreAppsButton: now and then a button that promotes another game. Never on the first scene load
// of a process nor up to level 4; after that it shows on 40 % of loads, with a picture drawn at
// random, and opens that game's store page. `_sprites` and `_urls` go together, index by index.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"
#include "engine/render/Sprite.h"

namespace engine {
class UiImage;
}

namespace game {

class MoreAppsButton : public engine::Component {
public:
    static constexpr int kHiddenUpToLevel = 4;
    static constexpr float kShowAbove = 0.6f;

    engine::Ref<engine::Object> _buttonGO;
    engine::Ref<engine::UiImage> _image;
    std::vector<engine::SpriteRef> _sprites;
    std::vector<std::string> _urls;
    int _index = 0;

    inline static thread_local engine::Ref<MoreAppsButton>& Instance =
        engine::PerWorld<MoreAppsButton, engine::Ref<MoreAppsButton>>();
    inline static thread_local int& _levelLoadCounter = engine::PerWorld<MoreAppsButton, int>();

    void OnStart() override;
    void OnDestroy() override;
    void OnPressMoreApps();
    void SetButtonActive(bool b);
};

}  // namespace game
