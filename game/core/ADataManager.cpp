#include "game/core/ADataManager.hpp"

#include "engine/store/KeyValueStore.hpp"

namespace Orvane {

engine::KeyValueStore& ADataManager::store() const { return engine::KeyValueStore::Default(); }

std::string ADataManager::GetKey(const std::string& key) const { return _prefix + key + std::to_string(_version); }

// A write the file refuses is kept by the store in memory (and reads return it) until the file
// takes it, and the store reports it once: the game never stops for it.
// So a setter's result (false: kept in memory for now) needs no check here.

int ADataManager::GetInt(const std::string& key, int defaultValue) const { return store().GetInt(GetKey(key), defaultValue); }
int ADataManager::GetIntInRange(const std::string& key, int defaultValue, int min, int max) const {
    return store().GetIntInRange(GetKey(key), defaultValue, min, max);
}
void ADataManager::SetInt(const std::string& key, int value) { store().SetInt(GetKey(key), value); }
bool ADataManager::GetBool(const std::string& key, bool defaultValue) const {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

}  // namespace Orvane
