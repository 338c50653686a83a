/*
 * Keeps the process-wide library of named materials, turns resource paths into materials through a
 * replaceable resolver, and combines the surface values of two touching materials. A material
 * reference resolves its path through the same route and overwrites the pointer it was given.
 */
#include "engine/physics/PhysicMaterial.hpp"

#include <algorithm>
#include <map>

namespace engine {

const EnumInfo& EnumTraits<PhysicMaterialCombine>::Info() {
    static const EnumInfo info{"PhysicMaterialCombine",
                               {{"Average", 0}, {"Multiply", 1}, {"Minimum", 2}, {"Maximum", 3}}};
    return info;
}

namespace {
PhysicMaterial::Library& library() {
    // Allocated once and not freed, so it can still be used while other statics are destroyed at
    // exit.
    static auto* materials = new PhysicMaterial::Library;
    return *materials;
}
PhysicMaterial::Resolver& resolver() {
    static PhysicMaterial::Resolver r;
    return r;
}
// Ranks differ from the enum's own values: Multiply is 1 there but ranks 2, above Minimum.
int Precedence(PhysicMaterialCombine m) {
    switch (m) {
        case PhysicMaterialCombine::Average: return 0;
        case PhysicMaterialCombine::Minimum: return 1;
        case PhysicMaterialCombine::Multiply: return 2;
        case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
}
}  // namespace

void PhysicMaterial::Reflect(Fields& f) {
    f("dynamicFriction", dynamicFriction);
    f("staticFriction", staticFriction);
    f("bounciness", bounciness);
    f("frictionCombine", frictionCombine);
    f("bounceCombine", bounceCombine);
}

// Callers asking for the same name share one object, so a value changed through one pointer is
// seen by all.
std::shared_ptr<PhysicMaterial> PhysicMaterial::InLibrary(Library& lib, std::string_view name) {
    auto it = lib.find(name);
    if (it != lib.end()) return it->second;
    auto m = std::make_shared<PhysicMaterial>();
    m->name = std::string(name);
    lib.emplace(m->name, m);
    return m;
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Named(std::string_view name) { return InLibrary(library(), name); }

void PhysicMaterial::SetResolver(Resolver r) { resolver() = std::move(r); }

std::shared_ptr<PhysicMaterial> PhysicMaterial::Resolve(const std::string& path) {
    // An empty path means no material and does not reach the resolver.
    if (path.empty()) return nullptr;
    if (resolver()) return resolver()(path);
    return Named(path);
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // Friction 0.6 with Average against 0.2 with Minimum gives 0.2; were the first Multiply, it
    // would win and give 0.12.
    PhysicMaterialCombine mode = Precedence(modeA) >= Precedence(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

void PhysicMaterialRef::Invalidate() {
    // An empty path resets the target to null.
    if (target_) *target_ = PhysicMaterial::Resolve(path);
}

}  // namespace engine
