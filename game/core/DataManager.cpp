/*
 * Keeps the player's progress under fixed keys in the store, reading the level, score and battery
 * level within set bounds and capping each step up at its maximum.
 */
#include "game/core/DataManager.hpp"

#include <algorithm>

namespace Orvane {

DataManager* OVBehaviour::dataManager() const { return context().Get<DataManager>(); }

void DataManager::OnCreate() {
    ADataManager::OnCreate();
    context().Set(this);
}

int DataManager::GetLevel() const { return GetIntInRange(LEVEL, DEFAULT_LEVEL, 1, MAX_LEVEL); }
int DataManager::NextLevel() {
    int stored = GetLevel();
    int level = std::min(stored + 1, MAX_LEVEL);
    if (level > stored) SetInt(LEVEL, level);  // at the top a larger stored value stays as it is
    return level;
}
int DataManager::GetScore() const { return GetIntInRange(BESTSCORE, 0, 0, MAX_BESTSCORE); }
void DataManager::SetScore(int score) { SetInt(BESTSCORE, score); }
int DataManager::GetBatteryLevel() const { return GetIntInRange(BATTERYLEVEL, 1, 1, MAX_BATTERYLEVEL); }
int DataManager::NextBatteryLevel() {
    // A stored 4 becomes 5; at 1000 the sum 1001 is cut back, and 1000 is written and returned.
    int level = std::min(GetBatteryLevel() + 1, MAX_BATTERYLEVEL);
    SetInt(BATTERYLEVEL, level);
    return level;
}
int DataManager::GetCurrentSkin() const { return GetInt(PHONESKIN, 0); }
void DataManager::SetCurrentSkin(int id) { SetInt(PHONESKIN, id); }
// The id joins the key before the version digit: skin 3 is stored as PHONESKIN31, apart from the
// current skin's PHONESKIN1.
void DataManager::UnlockSkin(int id, bool state) { SetBool(PHONESKIN + std::to_string(id), state); }
bool DataManager::IsSkinUnlocked(int id) const { return GetBool(PHONESKIN + std::to_string(id), false); }

}  // namespace Orvane
