#pragma once
// The texts of the campaign map, the outro and the tutorials by key, as the localization service
// (engine/core/Localization.h) serves them. English is the one language shipped; every key the
// game reads has an English text here.
//
// Keys the map composes into sentences (the zone announcement and the locked-zone hint):
//   UNLOCKED_A + " " + zone + " !"                      "Unlocked The Levant !"
//   GET_MORE_STARS_IN + " " + zone + " " + FIRST        "Collect more stars in The Levant first"
//   GET + " " + N + " " + MORE_STAR(S)_IN + " " + zone + " " + FIRST
//                                                       "Collect 5 stars in Northumbria first"
// N there is the zone's whole requirement, so the English reads "Collect 5 stars", never "5 more".

namespace content {

void RegisterLocalizedTexts();

}  // namespace content
