/*
 * Converts background kinds to names and back. The parser and the list both walk
 * kAllBackgroundTypes and take each name from BackgroundTypeName, so a new kind needs an array
 * entry and a case here.
 */
#include "model/BackgroundTypeNames.h"

#include <algorithm>
#include <cctype>

namespace game {

std::string_view BackgroundTypeName(BackgroundTypes kind) {
    switch (kind) {
        case BackgroundTypes::Forest:
            return "Forest";
        case BackgroundTypes::Ice:
            return "Ice";
        case BackgroundTypes::IceSpikes:
            return "IceSpikes";
        case BackgroundTypes::CityZombies:
            return "CityZombies";
        case BackgroundTypes::Grass:
            return "Grass";
        case BackgroundTypes::Alien:
            return "Alien";
        case BackgroundTypes::Rocky:
            return "Rocky";
    }
    // Reached only by a value that matches no case, such as an out-of-range integer cast.
    return "Forest";
}

std::optional<BackgroundTypes> ParseBackgroundType(std::string_view name) {
    // Takes unsigned char because std::tolower is undefined for negative values other than EOF.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    for (BackgroundTypes kind : kAllBackgroundTypes) {
        const std::string_view known = BackgroundTypeName(kind);
        // Passing both ends compares lengths too, so "ice" matches Ice but not IceSpikes.
        if (std::equal(name.begin(), name.end(), known.begin(), known.end(),
                       [&](char a, char b) { return lower(a) == lower(b); })) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string BackgroundTypeNameList() {
    std::string out;
    const size_t n = std::size(kAllBackgroundTypes);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            out += i + 1 == n ? " or " : ", ";
        }
        out += BackgroundTypeName(kAllBackgroundTypes[i]);
    }
    return out;
}

}  // namespace game
