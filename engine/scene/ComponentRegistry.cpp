/*
 * Keeps two tables of factories, one by registered name for Create and one by dynamic type for
 * CreateLike and Stamp. Add fills both for a named type, but only the type table for an anonymous
 * one. Components leave here with default fields and a type name; attaching them and filling their
 * fields is left to the caller.
 */
#include "engine/scene/ComponentRegistry.hpp"

#include <map>
#include <unordered_map>

#include "engine/scene/Transform.hpp"

namespace engine {

namespace {
struct Entry {
    std::string name;
    ComponentRegistry::Factory factory;
    bool isTransform;
};
struct Registry {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, Entry> byType;
    Registry() {
        Entry t{"Transform", [] { return std::unique_ptr<Component>(std::make_unique<Transform>()); }, true};
        byName.emplace("Transform", t);
        byType.emplace(std::type_index(typeid(Transform)), t);
    }
};
// Built on first use, so registrations made during static initialisation find it ready, with
// Transform already in it.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

// Without a name, the entry takes the type's implementation-defined name and cannot be found by
// Create.
void ComponentRegistry::Add(const char* name, std::type_index type, Factory f, bool isTransform) {
    Registry& r = registry();
    std::string n = name ? name : type.name();
    Entry e{n, f, isTransform};
    if (name) r.byName[n] = e;
    auto it = r.byType.find(type);
    // A named registration wins over an anonymous one made earlier by AddComponent.
    if (it == r.byType.end() || name) r.byType[type] = e;
}

bool ComponentRegistry::Knows(std::type_index type) { return registry().byType.count(type) != 0; }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return nullptr;
    auto c = it->second.factory();
    c->typeName_ = it->second.name;
    return c;
}

// typeid on the reference gives the dynamic type, so a derived component is not cut down to its
// base. Null if that type has no factory.
std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& c) {
    Registry& r = registry();
    auto it = r.byType.find(std::type_index(typeid(c)));
    if (it == r.byType.end()) return nullptr;
    auto copy = it->second.factory();
    copy->typeName_ = it->second.name;
    return copy;
}

bool ComponentRegistry::IsTransformType(std::string_view name) {
    auto it = registry().byName.find(name);
    return it != registry().byName.end() && it->second.isTransform;
}

bool ComponentRegistry::IsRegistered(std::string_view name) { return registry().byName.count(name) != 0; }

const std::string& ComponentRegistry::NameOf(std::type_index t) {
    static const std::string unknown;
    auto it = registry().byType.find(t);
    return it == registry().byType.end() ? unknown : it->second.name;
}

// Keeps a name set by Create, which matters when one type is registered under two names: the type
// table holds only the latest.
void ComponentRegistry::Stamp(Component& c) {
    if (c.typeName_.empty()) c.typeName_ = NameOf(std::type_index(typeid(c)));
}

// Sorted by name; anonymous types are left out.
std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, e] : registry().byName) out.push_back(n);
    return out;
}

}  // namespace engine
