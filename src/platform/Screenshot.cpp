/*
 * Converts between the bottom-up rows of GL and the engine's screen and the top-down rows of PNG,
 * and moves images to and from files through stb. Images are tightly packed, four bytes a pixel,
 * and the flip happens once when an image is built and again in each pixel lookup.
 */
#include "platform/Screenshot.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace platform {

// Outside the image the result is transparent black. In an image 10 wide and 4 high, (2, 0) is in
// stored row 3, at byte (3 * 10 + 2) * 4 = 128.
glm::u8vec4 Image::PixelAt(glm::ivec2 screen) const {
    if (screen.x < 0 || screen.y < 0 || screen.x >= width || screen.y >= height) {
        return {0, 0, 0, 0};
    }
    const size_t row = static_cast<size_t>(height - 1 - screen.y);
    const uint8_t* p =
        &rgba[(row * static_cast<size_t>(width) + static_cast<size_t>(screen.x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Image Image::FromBottomUpRows(int w, int h, const uint8_t* data) {
    Image image;
    image.width = w;
    image.height = h;
    const size_t stride = static_cast<size_t>(w) * 4;
    image.rgba.resize(stride * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(&image.rgba[static_cast<size_t>(y) * stride],
                    data + static_cast<size_t>(h - 1 - y) * stride, stride);
    }
    return image;
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string* error) {
    if (image.Empty()) {
        // A caller may pass null when the reason does not matter.
        if (error) {
            *error = "the image is empty";
        }
        return false;
    }
    // The folder must be there already: a mistyped path is the caller's to hear about, not to
    // turn into new folders.
    if (std::error_code ec;
        file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        if (error) {
            *error = "cannot write " + file.string() + ": the folder " +
                     file.parent_path().string() + " does not exist";
        }
        return false;
    }
    const int ok = stbi_write_png(file.string().c_str(), image.width, image.height, 4,
                                  image.rgba.data(), image.width * 4);
    if (!ok && error) {
        *error = "cannot write " + file.string();
    }
    return ok != 0;
}

std::optional<Image> ReadPng(const std::filesystem::path& file) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb expand any file to RGBA, so the copy below can count on four bytes a
    // pixel; channels only receives the file's own count.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace platform
