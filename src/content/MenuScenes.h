#pragma once
// The scenes around the battles: "Privacy" (the consent screen of the first launch), "MainMenu"
// (the title screen) and "CharacterCustomization" (the colour screen on the way into the
// formation battle), and the service windows the Game scene shares with them: the privacy
// windows, the review invitation and the question before leaving a battle.
//
// FirstSceneName is where the program starts without --scene: the consent screen until consent
// was given, the menu afterwards.

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class World;
class UiButton;
class UiToggle;
}  // namespace engine

namespace game {
class AskForReviewUI;
class GameQuitDialog;
class LeaveBattleDialog;
class PrivacyPolicy;
}  // namespace game

namespace content {

inline constexpr const char* kPrivacyScene = "Privacy";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kColorScene = "CharacterCustomization";

// What the latest build of one of these scenes made, for tests and screenshots.
struct MenuSceneRefs {
    engine::Ref<game::PrivacyPolicy> privacy;
    engine::Ref<engine::UiToggle> consentToggle;
    engine::Ref<engine::UiButton> acceptButton;
    engine::Ref<engine::UiButton> privacyButton;
    engine::Ref<engine::UiButton> linksButton;
    engine::Ref<engine::UiButton> withdrawButton;
    engine::Ref<engine::UiButton> withdrawConfirmButton;
    engine::Ref<engine::Object> adsObject;
    engine::Ref<game::AskForReviewUI> review;
    engine::Ref<engine::UiButton> formationButton;
    engine::Ref<engine::UiButton> campaignButton;
    engine::Ref<engine::UiButton> settingsButton;
    engine::Ref<engine::UiButton> chooseColorButton;
    engine::Ref<engine::UiButton> quitButton;
    engine::Ref<engine::UiButton> nextButton;
    std::vector<engine::Ref<engine::UiButton>> swatches;
    std::vector<engine::Ref<engine::Object>> swatchMarks;
    std::vector<engine::Ref<engine::Object>> previews;
    engine::Ref<game::LeaveBattleDialog> leaveDialog;
    engine::Ref<engine::UiButton> leaveButton;
    engine::Ref<engine::UiButton> stayButton;
    engine::Ref<game::GameQuitDialog> quitDialog;
    engine::Ref<engine::UiButton> quitOkButton;
    engine::Ref<engine::UiButton> quitCancelButton;
    engine::Ref<engine::Object> banner;
    engine::Ref<engine::UiButton> bannerOpenButton;
    engine::Ref<engine::UiButton> bannerCloseButton;
    engine::Ref<engine::UiButton> agreeButton;
};

void RegisterMenuScenes();
std::string FirstSceneName();
const MenuSceneRefs& LastMenuScene();

// The Game scene's share: its colour table, the privacy windows over a canvas of their own
// (gating `adsObject`, which is made inactive here), the review invitation and Escape's question.
void BuildBattleServices(engine::World& world, engine::Object& adsObject);
// The castle battle's share: the question before leaving it with Escape.
void BuildLeaveBattleDialog(engine::World& world);
// The privacy windows alone, over a canvas of their own (the campaign map's share).
game::PrivacyPolicy& BuildPrivacyWindows(engine::World& world);

}  // namespace content
