// Materials: how a surface looks (colour, texture, emission, transparency, draw order). Materials
// are shared between renderers; a renderer that changes its material gets its own copy first
// (MeshRenderer::material()). A small registry gives materials by name ("Road", "Water").
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// Draw order buckets: lower first. Queues above AlphaTest draw after every opaque surface.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

class Material {
public:
    static constexpr const char* kEmission = "_EMISSION";

    Material() = default;
    explicit Material(std::string name, Color color = Color::White()) : name(std::move(name)), color(color) {}
    // A copy is a fresh instance with the same look (its name gets " (Instance)").
    static std::shared_ptr<Material> Instance(const Material& source);

    std::string name;
    Color color = Color::White();
    // Added to the lit colour while the "_EMISSION" keyword is on.
    Color emissionColor = Color::Black();
    // Drawn with alpha blending, after the opaque world, back to front.
    bool transparent = false;
    // Ignores the light and fog (effects, icons).
    bool unlit = false;
    int renderQueue = RenderQueue::Geometry;
    // A texture multiplied with the colour; `texturePath` names it for loaders.
    std::shared_ptr<Texture> mainTexture;
    std::string texturePath;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    // Emission as drawn: the colour while "_EMISSION" is on, else black.
    Color EffectiveEmission() const { return IsKeywordEnabled(kEmission) ? emissionColor : Color::Black(); }
    // Transparent by flag or by queue.
    bool IsTransparent() const { return transparent || renderQueue > RenderQueue::AlphaTest; }

    // Fields for data files: name, color, emission, emissionEnabled, texture, transparent, unlit, queue.
    void Reflect(Fields& f);

private:
    std::set<std::string, std::less<>> keywords_;
};

// Materials by name. The game's palette is registered at start; data files may add or replace.
class Materials {
public:
    // The registered material, or null (logged once per unknown name).
    static std::shared_ptr<Material> Get(std::string_view name);
    static bool Has(std::string_view name);
    static void Register(std::shared_ptr<Material> material);
    static std::shared_ptr<Material> Create(const std::string& name, Color color, bool transparent = false);
    static std::vector<std::string> Names();
    // The white material renderers fall back to.
    static std::shared_ptr<Material> Default();
    // Forgets everything and registers the built-in palette again.
    static void Reset();
};

}  // namespace engine
