// MeshRenderer: draws a mesh with a material at its object's transform. The mesh is a procedural
// shape (kind and size) or a named mesh asset; the material is shared until the renderer asks for
// its own copy with material().
#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    // --- fields -----------------------------------------------------------------------------------
    MeshShape shape = MeshShape::Box;
    Vec3 size = Vec3::One();
    float cornerRadius = 0.15f;  // RoundedBox only
    std::string meshName;        // a registered mesh asset; wins over the shape when set

    // --- mesh -------------------------------------------------------------------------------------
    // The mesh drawn: the one set in code, else resolved from meshName, else from shape and size
    // (again whenever those fields change).
    const std::shared_ptr<const Mesh>& sharedMesh() const;
    // A mesh set in code wins over the fields; null goes back to them.
    void setSharedMesh(std::shared_ptr<const Mesh> mesh);

    // --- material ---------------------------------------------------------------------------------
    // The material shared with other renderers (never null: falls back to "Default").
    std::shared_ptr<Material> sharedMaterial() const;
    // Points the renderer at a shared material; drops its own copy, if any.
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: copied from the shared one on first use, then kept; edits
    // change this renderer only.
    Material& material();
    std::shared_ptr<Material> materialPtr();
    // What is drawn: the own copy when there is one, else the shared material.
    const Material& currentMaterial() const;
    bool hasOwnMaterial() const { return instance_ != nullptr; }
    // The registry name the shared material comes from ("Road"); setting it drops the own copy.
    const std::string& materialName() const { return materialName_; }
    void setMaterialName(std::string name);

    // World-space box around the drawn mesh.
    Bounds worldBounds() const;

    void Reflect(Fields& f) override;
    void OnCopied(const Component& source) override;

    // Renderer bookkeeping: slot in the renderer's list of live mesh renderers.
    size_t renderSlot = SIZE_MAX;

private:
    std::string materialName_;
    mutable std::string resolvedMaterialName_;
    mutable std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;

    // What the cached mesh was built from, to notice field changes.
    struct MeshKey {
        MeshShape shape;
        Vec3 size;
        float radius;
        std::string name;
        bool operator==(const MeshKey&) const = default;
    };
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable MeshKey meshKey_{};
    bool meshSetInCode_ = false;
};

}  // namespace engine
