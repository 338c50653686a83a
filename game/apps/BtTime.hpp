// BtTime: time slows for the obstacles: every active one runs at half speed for 3 s and its parts
// in the obstacle colour glow. A new tap restarts the 3 s.
#pragma once

#include <string>

#include "engine/math/Vec.hpp"
#include "engine/routine/Routine.hpp"
#include "game/apps/BtApp.hpp"

namespace engine {
class GameObject;
}

namespace Orvane {

class BtTime : public BtApp {
public:
    std::string obstacleMat = "Coral";  // material name: its colour marks the parts that glow

    static constexpr float kSlowTime = 3;
    static constexpr float kSlowFactor = 0.5f;

    static constexpr AppFacts kFacts{.use = AppUse::Slow, .lasts = kSlowTime};

    // Equal within 1e-10 on the sum of the squared differences of the four channels.
    static bool SameColor(const engine::Color& a, const engine::Color& b);

    void Action() override;
    void Reflect(engine::Fields& f) override;

private:
    void SetGlow(engine::GameObject& obstacle, bool on) const;
    void EndEmission();
    engine::RoutineHandle endEmissionSequence;
};

}  // namespace Orvane
