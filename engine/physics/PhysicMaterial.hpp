// PhysicMaterial: surface values shared by every collider that uses it. Changing a value of a
// shared material takes effect at the next physics step for all of them, contacts already
// touching included.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Fields.hpp"

namespace engine {

// How the values of two touching materials combine. When the two differ, the later one in
// this list wins: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

template <>
struct EnumTraits<PhysicMaterialCombine> {
    static const EnumInfo& Info();
};

class PhysicMaterial {
public:
    std::string name;
    float dynamicFriction = 0.6f;
    // Read by templates; the solver has one friction coefficient and uses dynamicFriction.
    float staticFriction = 0.6f;
    float bounciness = 0;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    void Reflect(Fields& f);

    // Materials by name; `InLibrary` finds one there or makes it with default values.
    using Library = std::map<std::string, std::shared_ptr<PhysicMaterial>, std::less<>>;
    static std::shared_ptr<PhysicMaterial> InLibrary(Library& library, std::string_view name);
    // The process-wide material of that name, made with default values on first use.
    static std::shared_ptr<PhysicMaterial> Named(std::string_view name);
    // Turns a template's resource path into a material. By default the path names a material of
    // the process-wide library (Named); the resources layer may install a loader instead.
    using Resolver = std::function<std::shared_ptr<PhysicMaterial>(const std::string& path)>;
    static void SetResolver(Resolver resolver);
    static std::shared_ptr<PhysicMaterial> Resolve(const std::string& path);

    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

// A template field naming a shared material ("material": "res:PhysicMaterials/Ice"); resolving
// it writes the material into the collider's `material` pointer.
class PhysicMaterialRef final : public AssetRefBase {
public:
    explicit PhysicMaterialRef(std::shared_ptr<PhysicMaterial>* target) : target_(target) {}
    const char* KindName() const override { return "PhysicMaterial"; }
    void Invalidate() override;

private:
    std::shared_ptr<PhysicMaterial>* target_;
};

}  // namespace engine
