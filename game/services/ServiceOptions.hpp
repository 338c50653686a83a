// What the app tells the services before the scene is built (the command line, the platform): one
// set a game, kept in its context (`context().Value<ServiceOptions>()`).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class AudioSystem;
}

namespace Orvane {

enum class AdsPolicy {
    House,   // the game's own ads, on screen (default in a window)
    Reward,  // rewarded ads earn at once, interstitials are skipped (default headless)
    Fail,    // no ad is ever available
    None,    // no interstitials, rewarded ads unavailable
};
bool ParseAdsPolicy(const std::string& text, AdsPolicy& out);

struct ServiceOptions {
    AdsPolicy ads = AdsPolicy::Reward;
    std::optional<bool> forcedOnline;      // --online / --offline; unset: the platform says
    bool reduceMotion = false;             // the system asks for less motion (--reduce-motion)
    std::filesystem::path dataDir;         // where analytics.jsonl goes; empty: nowhere
    engine::AudioSystem* audio = nullptr;  // the sound device; null: silent
    // The device's rumble (strength 0..1, milliseconds), set by the platform when it has one.
    std::function<void(float, int)> rumble;
};

}  // namespace Orvane
