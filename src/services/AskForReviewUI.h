#pragma once
// AskForReviewUI: invites the player, at most once per day of the month, to rate the game on its
// store page: from the third launch on, and only with consent given. Each process counts one
// launch ("LAUNCH_COUNTER", -1 before the first, so the first launch stores 0) the first time a
// scene with this window is enabled; the day it was last shown is "DAY_SHOWN_REVIEW" (1-31).
// The formation grid takes no tap while the window shows.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/WorldState.h"

namespace game {

class AskForReviewUI : public engine::Component {
public:
    static constexpr std::string_view kLaunchCounter = "LAUNCH_COUNTER";
    static constexpr std::string_view kDayShownReview = "DAY_SHOWN_REVIEW";

    engine::Ref<engine::Object> _window;

    inline static thread_local engine::Ref<AskForReviewUI>& Instance =
        engine::PerWorld<AskForReviewUI, engine::Ref<AskForReviewUI>>();
    // One launch per world: a world is one run of the game.
    inline static thread_local bool& didLogLaunch = engine::PerWorld<AskForReviewUI, bool>();
    // Today's day of the month; the system clock's unless a test sets another source.
    inline static thread_local auto& DayOfMonthSource =
        engine::PerWorld<AskForReviewUI, int (*)()>();

    static int LaunchCounter();
    static void SetLaunchCounter(int value);
    static int DayShownReview();
    static void SetDayShownReview(int value);
    static int Today();
    // The invitation may be shown now (a new day, consent given, the third launch or later).
    static bool MayShow();

    void OnEnable() override;
    void OnDestroy() override;

    bool IsUIActive() const;
    void OpenWindow();
    void CloseWindow();
    void OnButtonDoReview();

    static void DescribeMethods(engine::MethodTable<AskForReviewUI> m);
};

}  // namespace game
