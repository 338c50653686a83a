// What the fuzz targets that load templates need once per process: quiet logs, every component
// registered, the game's resources as the roots templates resolve their references under.
#pragma once

#include "engine/app/Registration.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "game/scene/GameRegistration.hpp"

namespace fuzz {

inline void GameReady() {
    static bool ready = [] {
        engine::Log::SetStderrEnabled(false);
        engine::RegisterEngineComponents();
        Orvane::RegisterGameComponents();
        engine::Resources::SetRoots({RH_RESOURCES_DIR});
        return true;
    }();
    (void)ready;
}

}  // namespace fuzz
