#pragma once
// The renderer's GLSL sources (3.3 core; GlCore adds the #version line).

namespace platform::shaders {

extern const char* const kMeshVertex;
extern const char* const kFigureVertex;
extern const char* const kLitFragment;
extern const char* const kFigureFragment;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;
extern const char* const kSmoothVertex;
extern const char* const kSmoothFragment;

}  // namespace platform::shaders
