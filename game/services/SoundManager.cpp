/*
 * Decides whether an effect or the music may play and passes it to the audio device from the
 * service options. Effects go through the repeat guard and two switches, the layer's and the
 * player's; music has its own pair, applied by RefreshMusic. Without an OVManager only the layer's
 * switches count.
 */
#include "game/services/SoundManager.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"
#include "game/core/GameTrace.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/ServiceOptions.hpp"

namespace Orvane {

void SoundManager::Reflect(engine::Fields& f) {
    f("effectsEnabled", effectsEnabled);
    f("musicEnabled", musicEnabled);
    f("music", music);
}

void SoundManager::Start() { RefreshMusic(); }

engine::AudioSystem* SoundManager::audio() const { return context().Value<ServiceOptions>().audio; }

bool SoundManager::PlayEffect(const std::string& effect, float volume, const std::string& key, float delta) {
    return PlayEffect(effect, volume, 1.0f, key, delta);
}

bool SoundManager::PlayEffect(const std::string& effect, float volume, float pitch, const std::string& key,
                              float delta) {
    bool played = false;
    OVManager* ov = ovManager();
    bool switchedOn = effectsEnabled && (!ov || ov->settings().soundOn());
    // The guard is asked first, so a request takes up its channel even while sound is off. "UIPop"
    // with no key uses "sound:UIPop|".
    if (guard_.Accept("sound:" + effect + "|" + key, delta, engine::Time::time) && switchedOn) {
        if (audio() && !audio()->HasEffect(effect)) {
            engine::Log::Error("sound effect '{}' is not in the library", effect);
        } else {
            // A silent run reports the effect as played too, so the result and the trace don't
            // depend on having a device.
            played = true;
            if (audio()) audio()->PlayEffect(effect, volume, pitch);
        }
    }
    GameTrace::Sound(effect, volume, pitch, played);
    return played;
}

void SoundManager::PauseMusic() {
    if (audio()) audio()->PauseMusic();
}

void SoundManager::ResumeMusic() { RefreshMusic(); }

void SoundManager::RefreshMusic() {
    if (!audio()) return;
    OVManager* ov = ovManager();
    bool on = musicEnabled && (!ov || ov->settings().musicOn());
    if (!on) {
        audio()->PauseMusic();
        return;
    }
    // Music already running is left alone, so a refresh doesn't restart the track.
    if (!audio()->IsMusicPlaying()) {
        audio()->PlayMusic(music, true);
        audio()->ResumeMusic();
    }
}

}  // namespace Orvane
