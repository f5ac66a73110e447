/*
 * Maps a mode value to a fixed string with a switch that has no default case, so a value outside
 * the enumerators, such as the unused 7, runs past it to the final return.
 */
#include "model/PremiumModes.h"

namespace game {

const char* PremiumModeName(PremiumModes mode) {
    switch (mode) {
        case PremiumModes::PistolMode:
            return "PistolMode";
        case PremiumModes::RifleMode:
            return "RifleMode";
        case PremiumModes::RPGMode:
            return "RPGMode";
        case PremiumModes::SniperMode:
            return "SniperMode";
        case PremiumModes::MeleeMode:
            return "MeleeMode";
        case PremiumModes::HealingMode:
            return "HealingMode";
        case PremiumModes::GrenadeMode:
            return "GrenadeMode";
        case PremiumModes::AirstrikeMode:
            return "AirstrikeMode";
    }
    return "PremiumModes(?)";
}

}  // namespace game
