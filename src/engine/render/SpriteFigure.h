#pragma once
// The figure a portrait sprite shows (Sprite::figure): a registered shape with its prop in a
// pose and a colour, seen from the front and a little from the side. The GL renderer draws each
// distinct one once into a picture, framed to the figure's own size, and keeps it; headless draws
// only the sprite's shapes.

#include <cstdio>
#include <string>

#include "engine/render/Renderers.h"

namespace engine {

struct SpriteFigure {
    std::string shape = "StickFigure";  // a FigureShapeLibrary name
    FigurePropMode propMode = FigurePropMode::Auto;
    std::string prop;
    Color color = colors::kWhite;
    std::string pose;  // a clip of the clip library; empty: standing at rest
    float poseTime = 0.f;
    float yawDegrees = 35.f;  // turned this far from facing the viewer

    // Figures with the same key look the same: the renderer keeps one picture per key.
    std::string Key() const {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "/%d/%.3f,%.3f,%.3f,%.3f/%.3f/%.1f/",
                      static_cast<int>(propMode), color.r, color.g, color.b, color.a, poseTime,
                      yawDegrees);
        return shape + "/" + prop + buffer + pose;
    }
};

}  // namespace engine
