// Maps component type names ("BoxCollider") to factories, for templates, and dynamic types to
// factories, for copies made by Instantiate.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    template <typename T>
    static void Register(const char* name) {
        Add(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            std::is_base_of_v<Transform, T>);
    }
    // Lets code-built components be copied even if no template names them.
    template <typename T>
    static void EnsureFactory() {
        if (!Knows(std::type_index(typeid(T))))
            Add(nullptr, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                std::is_base_of_v<Transform, T>);
    }

    // A new component of the named type, or null when the name is unknown.
    static std::unique_ptr<Component> Create(std::string_view name);
    // A new default component of the same dynamic type as `c`.
    static std::unique_ptr<Component> CreateLike(const Component& c);
    static bool IsTransformType(std::string_view name);
    static bool IsRegistered(std::string_view name);
    static const std::string& NameOf(std::type_index t);
    static std::vector<std::string> Names();
    // Gives a component its registered type name (from its dynamic type) if it has none yet.
    static void Stamp(Component& c);

private:
    static void Add(const char* name, std::type_index type, Factory f, bool isTransform);
    static bool Knows(std::type_index type);
};

}  // namespace engine
