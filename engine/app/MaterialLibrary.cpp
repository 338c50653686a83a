/*
 * Registers materials from a JSON array, one entry at a time. Name and colour are required, and an
 * entry without them is logged and skipped while the rest still load; the other fields are
 * optional and adjust the material once it is created.
 */
#include "engine/app/MaterialLibrary.hpp"

#include "engine/log/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

int LoadMaterialLibrary(const std::string& resourcePath) {
    auto j = Resources::LoadJson(resourcePath);
    if (!j || !j->is_array()) {
        Log::Error("material library '{}' is missing or not a JSON array", resourcePath);
        return 0;
    }
    int count = 0;
    for (size_t i = 0; i < j->size(); ++i) {
        const auto& e = (*j)[i];
        Color color, emission;
        // The order of these tests matters: each type is checked before get, which throws on a
        // mismatch, and FromHex comes last because it also fills color.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("color") ||
            !e["color"].is_string() || !Color::FromHex(e["color"].get<std::string>().c_str(), color)) {
            Log::Error("{}: /{}: expected {{\"name\": ..., \"color\": \"#RRGGBB\"}}", resourcePath, i);
            continue;
        }
        auto m = Materials::Create(e["name"].get<std::string>(), color, e.value("transparent", false));
        m->unlit = e.value("unlit", false);
        // An emission that is absent or unreadable does not reject the entry; the material just
        // goes without it.
        if (e.contains("emission") && e["emission"].is_string() &&
            Color::FromHex(e["emission"].get<std::string>().c_str(), emission)) {
            m->emissionColor = emission;
            // An emission colour may wait for the game to switch it on ("emissionEnabled": false).
            if (e.value("emissionEnabled", true)) m->EnableKeyword(Material::kEmission);
        }
        if (e.contains("queue") && e["queue"].is_number_integer()) m->renderQueue = e["queue"].get<int>();
        ++count;
    }
    return count;
}

}  // namespace engine
