#pragma once
// The background kinds by name, as the command line and the log spell them ("Forest", "IceSpikes",
// …). Parsing ignores case.

#include <optional>
#include <string>
#include <string_view>

#include "model/BackgroundTypes.h"

namespace game {

inline constexpr BackgroundTypes kAllBackgroundTypes[] = {
    BackgroundTypes::Forest,      BackgroundTypes::Ice,   BackgroundTypes::IceSpikes,
    BackgroundTypes::CityZombies, BackgroundTypes::Grass, BackgroundTypes::Alien,
    BackgroundTypes::Rocky,
};

std::string_view BackgroundTypeName(BackgroundTypes kind);
std::optional<BackgroundTypes> ParseBackgroundType(std::string_view name);
// "Forest, Ice, …, Alien or Rocky".
std::string BackgroundTypeNameList();

}  // namespace game
