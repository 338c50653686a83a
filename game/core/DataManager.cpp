#include "game/core/DataManager.hpp"

#include <algorithm>

namespace Orvane {

DataManager* OVBehaviour::dataManager() const { return context().Get<DataManager>(); }

void DataManager::OnCreate() {
    ADataManager::OnCreate();
    context().Set(this);
}

int DataManager::GetLevel() const { return std::clamp(GetInt(LEVEL, DEFAULT_LEVEL), 1, MAX_LEVEL); }
int DataManager::NextLevel() {
    int level = std::min(GetLevel() + 1, MAX_LEVEL);
    SetInt(LEVEL, level);
    return level;
}
int DataManager::PrevLevel() {
    int level = std::max(GetLevel() - 1, 1);
    SetInt(LEVEL, level);
    return level;
}
int DataManager::GetScore() const { return GetInt(BESTSCORE, 0); }
void DataManager::SetScore(int score) { SetInt(BESTSCORE, score); }
int DataManager::GetBatteryLevel() const { return std::clamp(GetInt(BATTERYLEVEL, 1), 1, MAX_BATTERYLEVEL); }
void DataManager::SetBatteryLevel(int level) { SetInt(BATTERYLEVEL, level); }
int DataManager::NextBatteryLevel() {
    int level = std::min(GetBatteryLevel() + 1, MAX_BATTERYLEVEL);
    SetInt(BATTERYLEVEL, level);
    return level;
}
int DataManager::GetCurrentSkin() const { return GetInt(CURRENTPHONESKIN, 0); }
void DataManager::SetCurrentSkin(int id) { SetInt(CURRENTPHONESKIN, id); }
void DataManager::UnlockSkin(int id, bool state) { SetBool(PHONESKIN + std::to_string(id), state); }
bool DataManager::IsSkinUnlocked(int id) const { return GetBool(PHONESKIN + std::to_string(id), false); }
int DataManager::GetNumCharacter() const { return GetInt(NUMCHARACTER, -1); }
void DataManager::SetNumCharacter(int num) { SetInt(NUMCHARACTER, num); }
void DataManager::UnlockNumCharacter(int num) { SetInt(NUMCHARACTER + std::to_string(num), 1); }
bool DataManager::IsUnlockNumCharacter(int num) {
    UnlockNumCharacter(0);  // the first character is always available
    return GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}
std::string DataManager::GetPseudo() const { return GetString(PSEUDO, "Player"); }
void DataManager::SetPseudo(const std::string& pseudo) { SetString(PSEUDO, pseudo); }
int DataManager::GetCoins() const { return GetInt(COINS, 0); }
void DataManager::SetCoins(int val) { SetInt(COINS, val); }
void DataManager::AddCoin() { SetCoins(GetCoins() + 1); }

}  // namespace Orvane
