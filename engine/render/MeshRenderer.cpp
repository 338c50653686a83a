/*
 * Resolves the mesh and material lazily: the const getters compare the current fields with those
 * last resolved and refresh mutable caches when they differ. A renderer's own copy, instance_,
 * hides the shared material until a setter drops it.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/scene/Transform.hpp"

namespace engine {

const std::shared_ptr<const Mesh>& MeshRenderer::sharedMesh() const {
    if (meshSetInCode_) return mesh_;
    MeshKey key{shape, size, cornerRadius, meshName};
    if (!mesh_ || !(key == meshKey_)) {
        meshKey_ = key;
        mesh_ = meshName.empty() ? nullptr : Mesh::Find(meshName);
        // An unknown name falls back to the shape. The result is kept under this key, so the name
        // isn't looked up again until a field changes or setSharedMesh replaces the mesh.
        if (!mesh_) mesh_ = Mesh::Get(shape, size, cornerRadius);
    }
    return mesh_;
}

void MeshRenderer::setSharedMesh(std::shared_ptr<const Mesh> mesh) {
    meshSetInCode_ = mesh != nullptr;
    mesh_ = std::move(mesh);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    // A missing name is looked up once: shared_ then holds the default material, so the second
    // condition stays false.
    if (materialName_ != resolvedMaterialName_ || (!shared_ && !materialName_.empty())) {
        resolvedMaterialName_ = materialName_;
        shared_ = materialName_.empty() ? nullptr : Materials::Get(materialName_);
    }
    if (!shared_) shared_ = Materials::Default();
    return shared_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    instance_.reset();
    shared_ = std::move(material);
    // The name follows so that copies made through the fields find the same material.
    materialName_ = resolvedMaterialName_ = shared_ ? shared_->name : std::string();
}

void MeshRenderer::setMaterialName(std::string name) {
    instance_.reset();
    materialName_ = std::move(name);
}

Material& MeshRenderer::material() { return *materialPtr(); }

std::shared_ptr<Material> MeshRenderer::materialPtr() {
    if (!instance_) instance_ = Material::Instance(*sharedMaterial());
    return instance_;
}

const Material& MeshRenderer::currentMaterial() const { return instance_ ? *instance_ : *sharedMaterial(); }

Bounds MeshRenderer::worldBounds() const {
    const auto& mesh = sharedMesh();
    Bounds local = mesh ? mesh->bounds() : Bounds{};
    return local.Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::Reflect(Fields& f) {
    f("mesh", shape);
    f("size", size);
    f("cornerRadius", cornerRadius);
    f("meshName", meshName);
    f("material", materialName_);
}

void MeshRenderer::OnCopied(const Component& source) {
    auto& src = static_cast<const MeshRenderer&>(source);
    // Like the source, the copy draws what the source draws now; its own edits copy again.
    shared_ = src.instance_ ? src.instance_ : src.sharedMaterial();
    // Marks the name as resolved; otherwise sharedMaterial() could see a changed name and replace
    // the pointer just taken with a registry lookup.
    resolvedMaterialName_ = materialName_;
    if (src.meshSetInCode_) setSharedMesh(src.mesh_);
}

}  // namespace engine
