#pragma once
// PremiumModes: the player's special modes during a formation battle, as the mode buttons and the
// battle controller name them. The values are stored as ints in scenes; 7 is unused.

namespace game {

enum class PremiumModes : int {
    PistolMode = 0,
    RifleMode = 1,
    RPGMode = 2,
    SniperMode = 3,
    MeleeMode = 4,
    HealingMode = 5,
    GrenadeMode = 6,
    AirstrikeMode = 8,
};

// "SniperMode", … for log lines; "PremiumModes(?)" for a value with no name.
const char* PremiumModeName(PremiumModes mode);

}  // namespace game
