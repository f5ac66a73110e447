#pragma once
// LocationObjectivesUIOnMap: the map's mission panel of the first kind, which also carries the
// need-more-stars message for both kinds of location button. Code switches between its two
// pages and plays its animator ("ObjectivesUIAppear", "ObjectivesUIClose"); the texts and stars
// on it are the scene's (the map's content fills them from the chosen location).

#include <vector>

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

class LocationObjectivesUIOnMap : public engine::Component {
public:
    static constexpr const char* kAppear = "ObjectivesUIAppear";
    static constexpr const char* kClose = "ObjectivesUIClose";

    engine::SpriteRef _starOn;
    engine::SpriteRef _starOff;
    std::vector<engine::Ref<engine::UiImage>> _stars;
    engine::Ref<engine::UiText> _objectivesText;
    engine::Ref<engine::UiAnimator> _UIAnimator;
    engine::Ref<engine::Object> _objectivesUI;
    engine::Ref<engine::Object> _needMoreStarsUI;
    engine::Ref<engine::UiText> _needMoreStarsText;

    void SetNeedMoreStars(const LocationInfo* locationInfo, int activeZone);
    void SetObjectives(const LocationInfo* locationInfo);
    void CloseObjectives();
};

}  // namespace game
