/*
 * Turns a JSON array into registered materials in a single pass. An entry must pass the name and
 * colour check before its material is created; emission and queue are then set on the material
 * that came back, so a bad value there loses only that setting, not the entry.
 */
#include "engine/app/MaterialLibrary.hpp"

#include "engine/log/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {
constexpr int kMaxRenderQueue = 5000;  // past the overlays (4000)
}  // namespace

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
        // The order matters: each key is known to exist before it is read, since indexing a const
        // object by a missing key is undefined. FromHex comes last and fills `color`.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("color") ||
            !e["color"].is_string() || !Color::FromHex(e["color"].get<std::string>().c_str(), color)) {
            Log::Error("{}: /{}: expected {{\"name\": ..., \"color\": \"#RRGGBB\"}}", resourcePath, i);
            continue;
        }
        auto m = Materials::Create(e["name"].get<std::string>(), color, e.value("transparent", false));
        m->unlit = e.value("unlit", false);
        if (e.contains("emission") && e["emission"].is_string() &&
            Color::FromHex(e["emission"].get<std::string>().c_str(), emission)) {
            m->emissionColor = emission;
            // An emission colour may wait for the game to switch it on ("emissionEnabled": false).
            if (e.value("emissionEnabled", true)) m->EnableKeyword(Material::kEmission);
        }
        if (e.contains("queue")) {
            // Compared as a double: a huge number is refused, not wrapped into a queue.
            const auto& q = e["queue"];
            // 5000 is accepted; 5001, -1 and 2000.5 are logged, and the material keeps the queue
            // it had.
            if (q.is_number_integer() && q.get<double>() >= 0 && q.get<double>() <= kMaxRenderQueue)
                m->renderQueue = q.get<int>();
            else
                Log::Error("{}: /{}/queue: expected an integer from 0 to {}, got {}", resourcePath, i, kMaxRenderQueue,
                           q.dump());
        }
        // Counts entries, not distinct names: two entries with the same name add 2.
        ++count;
    }
    return count;
}

}  // namespace engine
