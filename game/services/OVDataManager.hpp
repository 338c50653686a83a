// The services layer's own settings, in the same key space as the game's progress
// (SOUND1, MUSIC1, VIBRATION1, REDUCEMOTION1, LANGUAGE1).
#pragma once

#include "engine/store/KeyValueStore.hpp"
#include "game/core/ADataManager.hpp"

namespace Orvane {

class OVDataManager : public ADataManager {
public:
    static inline const std::string SOUND = "SOUND";
    static inline const std::string MUSIC = "MUSIC";
    static inline const std::string VIBRATION = "VIBRATION";
    static inline const std::string REDUCEMOTION = "REDUCEMOTION";
    // What the system asks for (the browser's prefers-reduced-motion, --reduce-motion) until the
    // player chooses in the settings; the choice is stored and wins from then on.
    bool reduceMotionDefault = false;
    static inline const std::string LANGUAGE = "LANGUAGE";
    OVDataManager() : ADataManager("", 1) {}

    bool soundOn() const { return GetBool(SOUND, true); }
    void setSoundOn(bool on) { SetBool(SOUND, on); }
    bool musicOn() const { return GetBool(MUSIC, true); }
    void setMusicOn(bool on) { SetBool(MUSIC, on); }
    bool vibrationOn() const { return GetBool(VIBRATION, true); }
    void setVibrationOn(bool on) { SetBool(VIBRATION, on); }
    bool reduceMotionOn() const { return GetBool(REDUCEMOTION, reduceMotionDefault); }
    void setReduceMotionOn(bool on) { SetBool(REDUCEMOTION, on); }
    // The language the player chose in the settings ("de"), empty when none was chosen.
    std::string language() const { return store().GetString(GetKey(LANGUAGE)); }
    void setLanguage(const std::string& code) { store().SetString(GetKey(LANGUAGE), code); }
};

}  // namespace Orvane
