/*
 * Decides once per scene load whether the promotion button stays, and opens the address that
 * belongs to the picture drawn.
 */
#include "services/MoreAppsButton.h"

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/UiGraphics.h"
#include "services/AnalyticsIntegration.h"
#include "services/AppSettings.h"

namespace game {

void MoreAppsButton::OnStart() {
    ++_levelLoadCounter;
    // The counter is raised first, so the first load sees 1 and fails; level 5 is the lowest that
    // passes. The random number is drawn only when the other conditions hold.
    if (_levelLoadCounter > 1 &&
        engine::Preferences::Current().GetInt("LEVEL", 1) > kHiddenUpToLevel && !_sprites.empty() &&
        engine::Random::Value() > kShowAbove) {
        _index = engine::Random::Range(0, static_cast<int>(_sprites.size()));
        if (engine::UiImage* image = _image.Get()) {
            image->SetSprite(_sprites[static_cast<size_t>(_index)]);
        }
    } else {
        GetObject().SetActive(false);
    }
    Instance = this;
}

void MoreAppsButton::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void MoreAppsButton::OnPressMoreApps() {
    // _index was drawn from the size of _sprites, so a picture with no matching entry in _urls
    // does nothing when pressed.
    if (_index < 0 || static_cast<size_t>(_index) >= _urls.size()) {
        return;
    }
    const std::string& url = _urls[static_cast<size_t>(_index)];
    OpenWebPage(GetWorld(), url);
    AnalyticsIntegration::LogEvent("OPEN MOREAPPS " + url);
}

void MoreAppsButton::SetButtonActive(bool b) {
    if (engine::Object* o = _buttonGO.Get()) {
        o->SetActive(b);
    }
}

}  // namespace game
