// BtDiscord: the crowd app. While it sits on the phone it gathers a follower every 1.5 s (the
// counter on its badge); a tap releases the gathered followers one every 0.25 s, each a
// CharaDiscord that rushes the nearest free obstacle ahead.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/routine/Routine.hpp"
#include "game/apps/BtApp.hpp"

namespace engine {
class Text;
}

namespace Orvane {

class BtDiscord : public BtApp {
public:
    engine::AssetRef<engine::Template> charaDiscord;
    engine::Ref<engine::Text> tChara;
    int nbChara = 0;

    static constexpr float kReleaseInterval = 0.25f;
    static constexpr float kSureReach = 45;  // metres: a follower's rush gets there before the runner

    static constexpr AppFacts kFacts{.use = AppUse::DestroyAhead, .reach = kSureReach};

    void Action() override;
    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void AddChara();
    void SpawnChara();
    void ShowCount() const;
    float _spawnDelay = 1.5f;
    engine::RoutineHandle gathering_;
};

}  // namespace Orvane
