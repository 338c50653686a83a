// The services layer's own settings, in the same key space as the game's progress
// (SOUND1, MUSIC1, VIBRATION1).
#pragma once

#include "game/core/ADataManager.hpp"

namespace Orvane {

class OVDataManager : public ADataManager {
public:
    static inline const std::string SOUND = "SOUND";
    static inline const std::string MUSIC = "MUSIC";
    static inline const std::string VIBRATION = "VIBRATION";
    OVDataManager() : ADataManager("", 1) {}

    bool soundOn() const { return GetBool(SOUND, true); }
    void setSoundOn(bool on) { SetBool(SOUND, on); }
    bool musicOn() const { return GetBool(MUSIC, true); }
    void setMusicOn(bool on) { SetBool(MUSIC, on); }
    bool vibrationOn() const { return GetBool(VIBRATION, true); }
    void setVibrationOn(bool on) { SetBool(VIBRATION, on); }
};

}  // namespace Orvane
