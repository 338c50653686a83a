#include "game/services/SoundManager.hpp"

#include "engine/app/Trace.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"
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

bool SoundManager::PlayEffect(const std::string& song, float volume, const std::string& key, float delta) {
    return PlayEffect(song, volume, 1.0f, key, delta);
}

bool SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key,
                              float delta) {
    bool played = false;
    OVManager* ov = ovManager();
    bool switchedOn = effectsEnabled && (!ov || ov->settings().soundOn());
    if (guard_.Accept("sound:" + song + "|" + key, delta, engine::Time::time) && switchedOn) {
        if (audio() && !audio()->HasEffect(song)) {
            engine::Log::Error("sound effect '{}' is not in the library", song);
        } else {
            played = true;
            if (audio()) audio()->PlayEffect(song, volume, pitch);
        }
    }
    engine::Trace::Write(
        {{"event", "sound"}, {"name", song}, {"volume", volume}, {"pitch", pitch}, {"played", played}});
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
    if (!audio()->IsMusicPlaying()) {
        audio()->PlayMusic(music, true);
        audio()->ResumeMusic();
    }
}

}  // namespace Orvane
