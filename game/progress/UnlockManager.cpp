/*
 * Makes the unlock schedule on the first call to Unlocks and keeps it until Start marks it stale.
 * Make takes the stored index when it matches the maps on disk, and otherwise has Build walk the
 * gates of the map templates. A custom map order goes straight to Build. Both ways give entries
 * with picture, tint, map name and app path.
 */
#include "game/progress/UnlockManager.hpp"

#include <cstdlib>
#include <set>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/MapManager.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/course/Gate.hpp"
#include "game/progress/UnlockIndex.hpp"

namespace Orvane {

// "Map7" gives 7; "Map", "Map7b" and "OldMap7" give -1. The digits are checked first because atoi
// would read "7b" as 7.
int AppUnlockInfo::MapNumber() const {
    const std::string& name = map;
    if (name.rfind("Map", 0) != 0 || name.size() == 3) return -1;
    for (size_t i = 3; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return std::atoi(name.c_str() + 3);
}

namespace {
// The picture of a gate's app: its button's image (sprite and tint). Procedural icons share a
// sprite and differ by tint, so both make the identity.
engine::Image* PictureOf(const std::shared_ptr<engine::Template>& app) {
    return app ? Gate::AppPicture(*app) : nullptr;
}
// The sprite's address stands for the sprite, so a key has meaning only within the running process
// and must not be stored. Alpha is left out: two pictures that differ in it alone count as the
// same app.
std::string KeyOf(const engine::Image& image) {
    const engine::Color& c = image.color;
    return std::to_string(reinterpret_cast<uintptr_t>(image.sprite.get())) + "/" + std::to_string(c.r) + "," +
           std::to_string(c.g) + "," + std::to_string(c.b);
}
}  // namespace

// Lists at most one app per map, the first whose picture no earlier gate has shown. The order of
// the maps therefore decides the result.
std::vector<AppUnlockInfo> UnlockManager::Build(const std::vector<std::shared_ptr<engine::Template>>& maps) {
    std::vector<AppUnlockInfo> unlocks;
    std::set<std::string> seen;
    for (size_t i = 0; i < maps.size(); ++i) {
        const auto& map = maps[i];
        if (!map || !map->root()) continue;
        engine::Transform* gates = nullptr;
        // Only direct children of the root are searched, and the first one named "Gates" is used.
        for (engine::Transform* c : map->root()->transform()->children())
            if (c->name() == "Gates") {
                gates = c;
                break;
            }
        if (!gates) continue;  // a map without gates hands out nothing
        bool hasEntry = false;
        for (engine::Transform* child : gates->children()) {
            auto* gate = child->gameObject()->GetComponent<Gate>();
            engine::Image* picture = gate ? PictureOf(gate->app.get()) : nullptr;
            if (!picture) continue;
            // The picture is marked as seen before the next test can skip it. If map 1 brings in A
            // and then B, only A is listed, and B is no longer new when map 2 shows it.
            if (!seen.insert(KeyOf(*picture)).second) continue;
            if (i == 0 || hasEntry) continue;  // owned from the start, or not the map's first new app
            hasEntry = true;
            // The app's path is kept along with its picture so that the index can store it and
            // ResolvePicture can load it again.
            unlocks.push_back({picture->sprite, picture->color, map->root()->name, gate->app.path});
        }
    }
    return unlocks;
}

// The entry is filled in only on success; on false it is left as it was.
bool UnlockManager::ResolvePicture(AppUnlockInfo& entry) {
    engine::Image* picture = PictureOf(engine::Resources::Load<engine::Template>(entry.appTemplate));
    if (!picture) return false;
    entry.app = picture->sprite;
    entry.appColor = picture->color;
    return true;
}

// A new scene (a test's catalogue, another map order) gets the schedule of its own maps.
void UnlockManager::Start() { made_ = false; }

// The reference is to the member itself, so its contents change when the schedule is made again
// after a Start.
const std::vector<AppUnlockInfo>& UnlockManager::Unlocks() {
    if (!made_) Make();
    return unlocks_;
}

void UnlockManager::Make() {
    // Set before the work, so the early return below counts as made and an empty schedule is not
    // built again on each call.
    made_ = true;
    std::vector<std::shared_ptr<engine::Template>> maps;
    fromIndex_ = false;
    MapManager* mm = context().Get<MapManager>();
    // The index describes Map0, Map1 and so on in catalogue order, so it cannot serve a custom
    // order.
    if (mm && mm->useMapOrder) {
        maps = mm->mapOrder;
    } else if (ResourcesManager* rm = resourcesManager()) {
        if (auto index = engine::Resources::LoadJson(UnlockIndex::PATH)) {
            if (auto unlocks = UnlockIndex::Read(*index, rm->numberMaps)) {
                unlocks_ = std::move(*unlocks);
                fromIndex_ = true;
                return;
            }
            engine::Log::Info("the unlock index does not match the maps: building the schedule from them");
        }
        // The slow way: each map template is fetched so that its gates can be read.
        for (int i = 0; i < rm->numberMaps; ++i) maps.push_back(rm->GetMapData(i));
    }
    // With neither a custom order nor a resources manager the list is empty, and so is the
    // schedule.
    unlocks_ = Build(maps);
}

}  // namespace Orvane
