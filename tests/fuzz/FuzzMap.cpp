// Fuzz target: loading a map, over any bytes. The bytes are read as a map template (its course
// pieces resolve from the real resources), and a map that loads is read as the game reads maps
// before playing one: the unlock schedule from its gates, and the checks of what a map must hold.
// It must give a map or errors, never crash, hang or exhaust the memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/core/Map.hpp"
#include "game/progress/UnlockManager.hpp"
#include "tests/fuzz/GameReady.hpp"
#include "tools/lint/MapChecks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::GameReady();
    std::vector<engine::TemplateError> errors;
    auto map = engine::Template::Parse(std::string(reinterpret_cast<const char*>(data), size), "Maps/Fuzz.json",
                                       "Maps/Fuzz", errors);
    if (!map) {
        if (errors.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!map->root()->GetComponent<Orvane::Map>()) return 0;  // the game refuses it by name
    // Second in the catalogue, after the first real map: the apps it is the first to hand out.
    static const auto first = engine::Resources::Load<engine::Template>("Maps/Map0");
    for (const auto& entry : Orvane::UnlockManager::Build({first, map}))
        if (entry.appTemplate.empty()) __builtin_trap();  // each unlock names its app
    (void)Orvane::CheckMap(*map);
    return 0;
}
