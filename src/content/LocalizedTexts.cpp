/*
 * Hands the engine's localization service the English texts in a single call, as pairs of a key
 * and the text shown for it.
 */
#include "content/LocalizedTexts.h"

#include "engine/core/Localization.h"

namespace content {

void RegisterLocalizedTexts() {
    // The first group holds pieces of sentences. They have no spaces at their ends, because the
    // code that joins them adds its own, and only a piece that opens a sentence starts with a
    // capital. MORE_STAR_IN is the singular: GET, 1, MORE_STAR_IN, a zone and FIRST read "Collect
    // 1 star in Northumbria first". A changed piece must still fit every sentence it is joined
    // into.
    engine::Localization::AddLanguage(
        engine::Localization::kEnglish,
        {
            // The zone announcement and the locked-zone hint.
            {"UNLOCKED_A", "Unlocked"},
            {"GET_MORE_STARS_IN", "Collect more stars in"},
            {"GET", "Collect"},
            {"MORE_STAR_IN", "star in"},
            {"MORE_STARS_IN", "stars in"},
            {"FIRST", "first"},
            // The map screen.
            {"MAP_TITLE", "Campaign"},
            {"MAP_STARS", "Stars"},
            {"MAP_NEXT_ZONE", "Next zone"},
            {"MAP_PREVIOUS_ZONE", "Previous zone"},
            {"MAP_MENU", "Menu"},
            {"MAP_MISSION", "Mission"},
            {"MAP_START_MISSION", "Start mission"},
            {"MAP_CLOSE", "Close"},
            {"MAP_COMPLETED", "Completed: one star earned"},
            {"MAP_NOT_COMPLETED", "Win this battle to earn a star"},
            {"MAP_NEED_MORE_STARS", "Collect more stars in this zone to open this location"},
            {"MAP_ZONE_LOCKED", "Locked"},
            {"MAP_FIRST_MISSION", "Start here!"},
            {"MAP_LOCATION", "Location"},
            {"NOTIFICATION_OK", "OK"},
            // The outro.
            {"OUTRO_VICTORY", "The last kingdom has fallen"},
            {"OUTRO_VICTORY_LINE", "Every zone of the campaign is yours."},
            {"OUTRO_THANKS", "Thank you for playing"},
            {"OUTRO_THANKS_LINE", "Your armies rest. For now."},
            // The first castle battle's guide.
            {"TUTORIAL_SWIPE", "Swipe!"},
            {"TUTORIAL_TRAIN_GOLD_MINERS", "Train 2 Gold Miners"},
            {"TUTORIAL_TRAIN_SOLDIERS", "Train 3 Soldiers"},
            {"TUTORIAL_ATTACK", "Attack!"},
            {"TUTORIAL_PLACE_UNITS", "Tap the grid to place your units"},
        });
}

}  // namespace content
