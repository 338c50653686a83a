// BonusApp: the home screen's offer of one extra app for a rewarded ad. Each map load draws an app
// from the pool and plays a slot-machine roll of icons before settling on it; an ad watched to the
// end puts a copy on the phone for three runs, and a new app is drawn and rolled at once. The offer
// waits (its button greyed) while the phone already carries kMostAboard apps into the run.
#pragma once

#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/event/Event.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Orvane {

class BonusApp : public OVBehaviour {
public:
    engine::AssetRef<engine::Template> forceApp;  // kept for the designer; the offer does not read it
    std::vector<engine::AssetRef<engine::Template>> apps;  // the pool; an app listed twice is twice as likely
    engine::Ref<engine::Button> bBonus;
    engine::Ref<engine::Image> iApp;

    static constexpr float kRollInterval = 0.1f;
    static constexpr float kRollEnd = 1.25f;   // the last icon of the roll shows at 1.2 s
    static constexpr float kSettle = 1.35f;
    static constexpr int kBonusRuns = 3;       // the granted copy's hp
    // The phone's row keeps seven apps on a phone's screen and a busy level's gates hand out four:
    // so at most three apps ride along from the home screen, and every app stays within reach.
    static constexpr int kMostAboard = 3;

    // The app on offer, or null before the first draw.
    const engine::Template* offered() const { return _app.get(); }
    bool rolling() const { return IsRoutineRunning(roll_); }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool PhoneHasRoom() const;
    void RandomApp();
    void SpriteRoll();
    void AddApp();
    void StopRoll();
    void ShowIcon(const engine::Template& app);
    std::shared_ptr<engine::Template> _app;
    engine::RoutineHandle roll_, rollEnd_, settle_;
    engine::ListenerId mapLoaded_;
};

}  // namespace Orvane
