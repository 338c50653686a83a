/*
 * Implements material copies, keyword switches and a registry that finds shared materials by name.
 * The registry is a function-local static that Seeded() fills with the palette on first use.
 * Create builds a material and passes it to Register, and Get hands out the stored pointer itself,
 * so an edit to a material fetched by name shows wherever that pointer is held.
 */
#include "engine/render/Material.hpp"

#include <map>

#include "engine/log/Log.hpp"

namespace engine {

std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto m = std::make_shared<Material>(source);
    static constexpr std::string_view suffix = " (Instance)";
    // Copying a copy doesn't stack the suffix: "Road" becomes "Road (Instance)", and a copy of
    // that keeps the same name.
    if (!m->name.ends_with(suffix)) m->name += suffix;
    return m;
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

void Material::Reflect(Fields& f) {
    f("name", name);
    f("color", color);
    f("emission", emissionColor);
    // The keyword set has no bool to pass, so the flag goes through a local, and whatever f leaves
    // in it is applied to the set. An unchanged flag leaves the set as it was.
    bool emission = IsKeywordEnabled(kEmission);
    f("emissionEnabled", emission);
    if (emission)
        EnableKeyword(kEmission);
    else
        DisableKeyword(kEmission);
    f("texture", texturePath);
    f("transparent", transparent);
    f("unlit", unlit);
    f("queue", renderQueue);
}

// ------------------------------------------------------------------------------ registry

namespace {

struct Registry {
    std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
    std::set<std::string, std::less<>> reportedMissing;
    bool seeded = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The game's palette: bright and soft; warm for danger, cool for gates, gold for rewards.
void RegisterPalette() {
    Materials::Create("Default", {0.93f, 0.93f, 0.95f});
    Materials::Create("White", {1.0f, 1.0f, 1.0f});
    Materials::Create("Dark", {0.20f, 0.22f, 0.27f});
    Materials::Create("Road", {1.0f, 0.93f, 0.80f});
    Materials::Create("Ground", {0.66f, 0.88f, 0.62f});
    Materials::Create("Obstacle", {1.0f, 0.50f, 0.42f});  // coral
    Materials::Create("Coral", {1.0f, 0.50f, 0.42f});
    Materials::Create("Orange", {1.0f, 0.63f, 0.26f});
    Materials::Create("Red", {0.94f, 0.29f, 0.31f});
    Materials::Create("Gate", {0.36f, 0.64f, 0.98f});
    Materials::Create("Mint", {0.45f, 0.88f, 0.78f});
    auto gold = Materials::Create("Gold", {1.0f, 0.80f, 0.26f});
    gold->emissionColor = {0.35f, 0.25f, 0.05f};
    // The colour alone has no effect: EffectiveEmission() returns black until the keyword is on.
    gold->EnableKeyword(Material::kEmission);
    auto water = Materials::Create("Water", {0.25f, 0.80f, 0.84f, 0.78f}, true);
    water->renderQueue = RenderQueue::Transparent - 10;  // under effects drawn on top of it
    Materials::Create("Ghost", {0.80f, 0.90f, 1.0f, 0.45f}, true);
    auto fx = Materials::Create("Effect", {1, 1, 1, 1}, true);
    fx->unlit = true;
}

// Every entry point seeds the palette first, so names registered by the game replace it, never
// the reverse.
Registry& Seeded() {
    Registry& r = registry();
    if (!r.seeded) {
        // Must be set before the palette runs: RegisterPalette calls Create, which calls Register,
        // which comes back here. With the flag still false that would recurse without end.
        r.seeded = true;
        RegisterPalette();
    }
    return r;
}

}  // namespace

std::shared_ptr<Material> Materials::Create(const std::string& name, Color color, bool transparent) {
    auto m = std::make_shared<Material>(name, color);
    m->transparent = transparent;
    if (transparent) m->renderQueue = RenderQueue::Transparent;
    Register(m);
    return m;
}

void Materials::Register(std::shared_ptr<Material> material) {
    if (!material) return;
    // std::move is only a cast, so the name is still readable as the key; the pointer is emptied
    // inside the assignment. An entry with the same name is replaced, while holders of the old
    // pointer keep the old material.
    Seeded().byName[material->name] = std::move(material);
}

std::shared_ptr<Material> Materials::Get(std::string_view name) {
    Registry& r = Seeded();
    auto it = r.byName.find(name);
    if (it != r.byName.end()) return it->second;
    // emplace reports true only for a name not yet in the set, so repeated lookups of a missing
    // name log once.
    if (r.reportedMissing.emplace(name).second) Log::Warning("no material named '{}'", name);
    return nullptr;
}

bool Materials::Has(std::string_view name) {
    return Seeded().byName.count(name) != 0;
}

std::vector<std::string> Materials::Names() {
    std::vector<std::string> out;
    for (auto& [n, m] : Seeded().byName) out.push_back(n);
    return out;
}

std::shared_ptr<Material> Materials::Default() {
    auto m = Get("Default");
    if (!m) m = Create("Default", {0.93f, 0.93f, 0.95f});
    return m;
}

void Materials::Reset() {
    Registry& r = registry();
    r.byName.clear();
    r.reportedMissing.clear();
    // Marked before the palette is registered, or the first Create on an unseeded registry would
    // make Seeded() run the whole palette once more, nested inside this call.
    r.seeded = true;
    RegisterPalette();
}

}  // namespace engine
