/*
 * Chooses the map template for the current level and keeps it for retries. GetMap turns the level
 * into an index, GetMapData wraps that index and loads or reuses a template, and ReleaseMapsBut
 * then empties the other cache slots. When MapManager's order is switched on, it replaces both the
 * catalogue's size and the source of the templates.
 */
#include "game/core/ResourcesManager.hpp"

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/time/Random.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/MapManager.hpp"

namespace Orvane {

ResourcesManager* OVBehaviour::resourcesManager() const { return context().Get<ResourcesManager>(); }

void MapManager::OnCreate() {
    OVBehaviour::OnCreate();
    if (!RegisterUnique(this)) return;
    mapOrder.clear();
}

void ResourcesManager::OnCreate() {
    OVBehaviour::OnCreate();
    // A negative count cast to size_t would become huge, hence the floor of 0.
    _maps.assign(static_cast<size_t>(std::max(numberMaps, 0)), nullptr);
    context().Set(this);
}

int ResourcesManager::CatalogueSize() const {
    MapManager* mm = context().Get<MapManager>();
    if (mm && mm->useMapOrder) return static_cast<int>(mm->mapOrder.size());
    return numberMaps;
}

std::shared_ptr<engine::Template> ResourcesManager::GetMap() {
    if (mapLast_) return mapLast_;  // a retry replays the same map
    int i = dataManager()->GetLevel() - 1;
    int size = CatalogueSize();
    // With 5 maps, level 5 gives index 4, while level 6 gives 5 and is drawn at random.
    if (i >= size) i = engine::Random::Range(ignoreFirstMapRandom, size);
    mapLast_ = GetMapData(i);
    ReleaseMapsBut(mapLast_);
    return mapLast_;
}

// A session plays map after map: the templates of those it left go (a level played again loads
// its map again), so memory stays that of one map however long it plays.
void ResourcesManager::ReleaseMapsBut(const std::shared_ptr<engine::Template>& kept) {
    for (auto& m : _maps) {
        if (!m || m == kept) continue;
        // Copied first, because m is null after the reset that gives up this cache's reference.
        std::string path = m->path();
        m.reset();
        engine::Resources::UnloadUnused(path);
    }
}

std::shared_ptr<engine::Template> ResourcesManager::GetMapData(int num) {
    int size = CatalogueSize();
    if (size <= 0) {
        engine::Log::Error("the level catalogue is empty");
        return nullptr;
    }
    // A C++ remainder keeps the dividend's sign, so size is added back: with size 5, -1 gives 4
    // and 7 gives 2.
    int i = ((num % size) + size) % size;
    MapManager* mm = context().Get<MapManager>();
    if (mm && mm->useMapOrder) return mm->mapOrder[static_cast<size_t>(i)];
    if (static_cast<size_t>(i) >= _maps.size()) _maps.resize(static_cast<size_t>(i) + 1);
    if (!_maps[i]) {
        _maps[i] = engine::Resources::Load<engine::Template>(PATH_MAP + "Map" + std::to_string(i));
        ++loads_;
    }
    return _maps[i];
}

}  // namespace Orvane
