/*
 * Turns a tap on a grid marker into a request to place a unit there. OnTap first gathers what
 * could be in the way and gives up if something is; otherwise it reaches the production through
 * the grid and hands over its own transform as the place. The indices from Init name the marker's
 * cell, by which a stored formation finds it again.
 */
#include "battle/FormationButton.h"

#include "battle/FormationButtonsVisuals.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "production/CharacterManager.h"
#include "services/AskForReviewUI.h"
#include "services/NotificationUI.h"
#include "services/PrivacyPolicy.h"

namespace game {

namespace {

const char* BoolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void FormationButton::Init(int xIndex, int yIndex) {
    _xIndex = xIndex;
    _yIndex = yIndex;
}

void FormationButton::OnTap() {
    const PrivacyPolicy* privacy = PrivacyPolicy::Instance.Get();
    // A scene without a PrivacyPolicy skips this check, so its absence does not block placing.
    const bool policyActive = privacy && privacy->IsPolicyActive();
    // Without consent nothing is placed, even with every privacy window closed.
    const bool noConsent = privacy && PrivacyPolicy::AgreedStartPolicy() == 0;
    const AskForReviewUI* review = AskForReviewUI::Instance.Get();
    const bool reviewShowing = review && review->IsUIActive();
    const NotificationUI* notification = NotificationUI::Instance.Get();
    const bool notificationShowing = notification && notification->IsUIActive();
    engine::Log(std::string("PrivacyPolicy.Instance.IsPolicyActive()  = ") +
                BoolText(policyActive));
    engine::Log(std::string("NotificationWindow.Instance.IsNotificationShowing()  = ") +
                BoolText(notificationShowing));

    const auto* ui = GetWorld().FindSystem<engine::UiSystem>();
    if ((ui && ui->IsPointerOverUi()) || policyActive || noConsent || notificationShowing ||
        reviewShowing) {
        return;
    }
    // Without a grid or its manager the tap has no effect.
    FormationButtonsVisuals* grid = FormationButtonsVisuals::Instance.Get();
    CharacterManager* manager = grid ? grid->_characterManager.Get() : nullptr;
    if (manager) {
        manager->SpawnCharacter(GetTransform());
    }
}

}  // namespace game
