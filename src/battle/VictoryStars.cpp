/*
 * Lights a run of stars from the front of the list when the component starts.
 */
#include "battle/VictoryStars.h"

#include "engine/core/Random.h"

namespace game {

void VictoryStars::OnStart() {
    if (_stars.empty()) {
        return;
    }
    // The draw is the last lit index, not a count: with three stars, 1 lights indices 0 and 1.
    const int shown = engine::Random::Range(0, static_cast<int>(_stars.size()));
    for (int i = 0; i < static_cast<int>(_stars.size()); ++i) {
        if (engine::Object* star = _stars[i].Get()) {
            star->SetActive(false);
            if (i <= shown) {
                star->SetActive(true);
            }
        }
    }
}

}  // namespace game
