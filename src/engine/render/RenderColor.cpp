/*
 * Turns colour text into a Color by one of two routes, picked by the first character. After '#'
 * the digits are read in pairs, one pair a channel; other text is lowered and looked up in the
 * name table. Both routes give an empty optional on bad input.
 */
#include "engine/render/RenderColor.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

// Returns -1 for a character that is no hex digit. The cast to unsigned char matters because
// tolower is undefined for negative values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Names must be lower case here, since the text is lowered before the comparison.
constexpr std::array<std::pair<std::string_view, unsigned>, 22> kNamed{{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"white", 0xffffff},   {"yellow", 0xffff00},
}};

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        // Alpha stays 1 when only six digits follow: "#FF8000" gives 1, 128/255, 0, 1.
        float channels[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]);
            int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& [name, rgb] : kNamed) {
        if (name == lower) {
            return ColorFromHex(rgb);
        }
    }
    return std::nullopt;
}

}  // namespace engine
