// Sound effects by name and the music loop. An effect plays only when effects are enabled both in
// the layer's configuration and in the player's settings; one name plays at most once per delta.
#pragma once

#include <string>

#include "game/core/OVBehaviour.hpp"
#include "game/services/RepeatGuard.hpp"

namespace engine {
class AudioSystem;
}

namespace Orvane {

class SoundManager : public OVBehaviour {
public:
    bool effectsEnabled = true;  // the layer's configuration
    bool musicEnabled = true;
    std::string music = "Music";
    // The device the game plays through (the app's; null plays nothing).
    engine::AudioSystem* audio() const;

    bool PlayEffect(const std::string& effect, float volume, const std::string& key = "", float delta = 0.03f);
    bool PlayEffect(const std::string& effect, float volume, float pitch, const std::string& key, float delta);
    void PauseMusic();
    void ResumeMusic();
    // Applies the player's music switch (starts or pauses the loop).
    void RefreshMusic();

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    RepeatGuard guard_;
};

}  // namespace Orvane
