#pragma once
// Colours as the engine passes them around: linear RGBA in 0..1, held in a glm::vec4. The named
// colours are the ones rich text accepts in <color=name>.

#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};
inline constexpr Color kClear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
inline constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
inline constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};
inline constexpr Color kYellow{1.f, 0.92f, 0.016f, 1.f};
inline constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace colors

// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "orange", …; case-insensitive). Nothing when the
// text is neither.
std::optional<Color> ParseColor(std::string_view text);

// 0xRRGGBB with full opacity, for content tables.
constexpr Color ColorFromHex(unsigned rgb, float alpha = 1.f) {
    return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.f,
                 static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                 static_cast<float>(rgb & 0xff) / 255.f, alpha);
}

}  // namespace engine
