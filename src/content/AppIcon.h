#pragma once
// The game's icon: a blue stick figure with a sword facing a red one with a club on a strip of
// ground under a blue sky, on a rounded tile. It is one list of shapes on a 256-unit square,
// written out as SVG for the scalable icon and drawn here at any pixel size for the PNG icons and
// the window, so every size shows the same picture.

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct IconPixels {
    int size = 0;
    std::vector<std::uint8_t> rgba;  // size * size * 4, straight alpha, top row first
};

// The icon at size × size pixels (size from 1), antialiased.
IconPixels DrawAppIcon(int size);

// The same icon as a standalone SVG document.
std::string AppIconSvg();

}  // namespace content
