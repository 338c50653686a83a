// DataManager: all persistent progress, one operation per item. The stored keys are fixed:
// existing stores rely on them (LEVEL1, BESTSCORE1, BatteryLvl1, PHONESKIN1, PHONESKIN<i>1, ...).
#pragma once

#include <limits>

#include "game/core/ADataManager.hpp"

namespace Orvane {

class DataManager : public ADataManager {
public:
    static inline const std::string LEVEL = "LEVEL";
    static constexpr int DEFAULT_LEVEL = 1;
    // Stored levels are read within what the game can play (a hand-edited or damaged store may
    // hold anything), and advancing stops at the top instead of overflowing.
    static constexpr int MAX_LEVEL = 1000000;
    static constexpr int MAX_BATTERYLEVEL = 1000;
    static inline const std::string BESTSCORE = "BESTSCORE";
    // The best score is shown and traced in metres (ten per unit): read so that stays an int.
    static constexpr int MAX_BESTSCORE = std::numeric_limits<int>::max() / 10;
    static inline const std::string BATTERYLEVEL = "BatteryLvl";
    // The current skin is PHONESKIN1; skin i unlocked is PHONESKIN<i>1.
    static inline const std::string PHONESKIN = "PHONESKIN";

    DataManager() : ADataManager("", 1) {}
    void OnCreate() override;

    int GetLevel() const;
    int NextLevel();
    int GetScore() const;
    void SetScore(int score);
    int GetBatteryLevel() const;
    int NextBatteryLevel();
    int GetCurrentSkin() const;
    void SetCurrentSkin(int id);
    void UnlockSkin(int id, bool state);
    bool IsSkinUnlocked(int id) const;
};

}  // namespace Orvane
