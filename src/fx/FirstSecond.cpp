/*
 * Asks the installed callback; a null one counts as passed.
 */
#include "fx/FirstSecond.h"

namespace game {

bool BattleFirstSecondPassed() {
    return !FirstSecond::FirstSecondPassed || FirstSecond::FirstSecondPassed();
}

}  // namespace game
