#pragma once
// LocationObjectivesUIOnMapNew: the map's mission panel of the second kind: the location's
// picture and its mission line (at size 57 below 31 characters, else 48, so long lines fit). Its
// need-more-stars call does nothing: the first kind's panel carries that message.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class UiAnimator;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class LocationInfo;

class LocationObjectivesUIOnMapNew : public engine::Component {
public:
    static constexpr float kShortTextSize = 57.f;
    static constexpr float kLongTextSize = 48.f;
    static constexpr size_t kShortTextLength = 31;

    engine::SpriteRef _checkmarkOnSprite;
    engine::SpriteRef _checkmarkOffSprite;
    engine::Ref<engine::UiImage> _checkbox;
    engine::Ref<engine::UiImage> _objectiveIcon;
    engine::Ref<engine::UiText> _objectivesText;
    engine::Ref<engine::UiAnimator> _UIAnimator;
    engine::Ref<engine::Object> _objectivesUI;
    engine::Ref<engine::Object> _needMoreStarsUI;
    engine::Ref<engine::UiText> _needMoreStarsText;

    void SetObjectives(const LocationInfo& locationInfo, int index, const engine::SpriteRef& image);
    void SetNeedMoreStars(const LocationInfo* locationInfo, int activeZone);
    void CloseObjectives();
};

}  // namespace game
