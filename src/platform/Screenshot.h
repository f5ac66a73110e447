#pragma once
// Frame images for screenshots and the tests that check them: an RGBA image with rows stored top
// first (as PNG keeps them), PNG writing and reading, and pixel access in the engine's screen
// coordinates (origin bottom-left), so a test can look inside a rect the UI model resolved.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at an engine screen position (origin bottom-left).
    glm::u8vec4 PixelAt(glm::ivec2 screen) const;

    // From GL read-back order (bottom row first).
    static Image FromBottomUpRows(int width, int height, const uint8_t* rgba);
};

// Writes the image as an 8-bit RGBA PNG. On failure returns false and says why in error.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string* error);
// Reads any PNG stb can decode, as RGBA; nothing if the file is missing or unreadable.
std::optional<Image> ReadPng(const std::filesystem::path& file);

}  // namespace platform
