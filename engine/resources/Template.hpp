// A template: an inert object tree loaded from JSON (maps, apps, effects, screens). It runs no
// hook, but can be inspected, and Scene::Instantiate copies it into a live scene.
//
// Format: an object has "name", "tag", "layer" (name or number), "active", "transform"
// ({"p": [x,y,z], "r": [pitch,yaw,roll], "s": [x,y,z] or a number}), "components" (each
// {"type": ..., fields...}) and "children". A field refers to an object of the same template by
// path ("@Gates/Gate1", "@" for the root) and to a resource by path ("res:Apps/BtJump").
// A child {"template": "Obstacles/Block", ...} is an instance of another template: its own
// "name"/"tag"/"layer"/"active"/"transform" replace the instance's, its "components" entries set
// fields on the instance root's component of that type (or add one), "overrides" patches
// descendants by path ({"Door": {"active": false, "components": [...]}}), and "children" adds more.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"

namespace engine {

struct TemplateError {
    std::string file;
    std::string location;  // JSON pointer ("/children/2/components/0/speed") or "line L, column C"
    std::string message;
    std::string ToString() const;
};

class Template {
public:
    Template();
    ~Template();
    GameObject* root() const { return root_; }
    const std::string& path() const { return path_; }

    // Loads a template from JSON text; null with `errors` filled on failure.
    static std::shared_ptr<Template> Parse(const std::string& text, const std::string& file, const std::string& path,
                                           std::vector<TemplateError>& errors);
    static std::shared_ptr<Template> LoadFile(const std::string& file, const std::string& path,
                                              std::vector<TemplateError>& errors);
    // Registers the loader with Resources (".json" files).
    static void RegisterLoader();

private:
    friend class TemplateBuilder;
    std::unique_ptr<Scene> scene_;
    GameObject* root_ = nullptr;
    std::string path_;
};

}  // namespace engine
