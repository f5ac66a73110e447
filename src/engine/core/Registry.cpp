/*
 * Keeps two maps from name to builder, one for scenes and one for templates, which registration
 * fills and lookups read. Each map is a function-local static built on first use, so registering
 * from another file's static initialiser works in whatever order those run.
 */
#include "engine/core/Registry.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, SceneBuilder, std::less<>>& Scenes() {
    static std::map<std::string, SceneBuilder, std::less<>> scenes;
    return scenes;
}
std::map<std::string, TemplateBuilder, std::less<>>& Templates() {
    static std::map<std::string, TemplateBuilder, std::less<>> templates;
    return templates;
}

template <class Map>
std::vector<std::string> Keys(const Map& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) {
        out.push_back(k);
    }
    return out;
}
}  // namespace

void RegisterScene(std::string name, SceneBuilder builder) {
    Scenes()[std::move(name)] = std::move(builder);
}

void RegisterTemplate(std::string path, TemplateBuilder builder) {
    Templates()[std::move(path)] = std::move(builder);
}

const SceneBuilder* FindScene(std::string_view name) {
    auto it = Scenes().find(name);
    // Map nodes do not move, so this pointer survives later registrations; registering the same
    // name again changes the builder it points to.
    return it == Scenes().end() ? nullptr : &it->second;
}

const TemplateBuilder* FindTemplate(std::string_view path) {
    auto it = Templates().find(path);
    return it == Templates().end() ? nullptr : &it->second;
}

std::vector<std::string> TemplatePaths() {
    return Keys(Templates());
}
std::vector<std::string> SceneNames() {
    return Keys(Scenes());
}

}  // namespace engine
