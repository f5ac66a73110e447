#pragma once
// Process-wide registries of scene builders (by scene name) and object templates (by resource path,
// such as "Effects/Smoke"). Content registers them at start-up; the World looks them up when a
// scene is loaded or a template instantiated. Registering a name again replaces the earlier
// builder.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Object;

// Builds a scene's objects into the world (which is empty but for objects that survive loads).
using SceneBuilder = std::function<void(World&)>;
// Fills a fresh root object (already named and placed) with components and children.
using TemplateBuilder = std::function<void(Object& root)>;

void RegisterScene(std::string name, SceneBuilder builder);
void RegisterTemplate(std::string path, TemplateBuilder builder);
const SceneBuilder* FindScene(std::string_view name);
const TemplateBuilder* FindTemplate(std::string_view path);
std::vector<std::string> TemplatePaths();
std::vector<std::string> SceneNames();

}  // namespace engine
