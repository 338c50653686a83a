/*
 * Rings the phone when the runner enters the trigger during play with its apps still usable.
 * Ring() spawns the helper under the map and the call screen on the phone, joins them through
 * Show(), then plays the ring effects. The rung_ flag keeps later entries from ringing again.
 */
#include "game/helpers/CallMarker.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/RunnerTag.hpp"
#include "game/helpers/HelperBase.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane {

void CallMarker::Reflect(engine::Fields& f) {
    f("helper", helper);
    f("callScreen", callScreen);
    f("fxRing", fxRing);
}

void CallMarker::OnTriggerEnter(engine::Collider& other) {
    // An entry refused by these checks leaves rung_ unset, so the marker can still ring on a later
    // one.
    if (rung_ || !RunnerTag::IsRunner(other)) return;
    if (!game() || game()->state() != Game::States::Playing) return;
    if (!player() || !player()->canUseApps) return;  // nobody rings a phone that has just been hit
    Ring();
}

IncomingCall* CallMarker::Ring() {
    // Set before anything can fail: a marker whose templates or phone are missing is used up too,
    // and returns null.
    rung_ = true;
    Player* p = player();
    auto helperTpl = helper.get();
    auto screenTpl = callScreen.get();
    // The call screen sits on the phone, beside the app row (the holder is the row's grandparent).
    engine::Transform* phone = p && p->appPos && p->appPos->parent() ? p->appPos->parent()->parent() : nullptr;
    if (!helperTpl || !helperTpl->root() || !screenTpl || !screenTpl->root() || !phone) return nullptr;
    // A call still showing is settled before the new one goes up. This comes after the checks, so
    // a marker that cannot ring leaves the earlier call alone.
    if (IncomingCall* earlier = IncomingCall::Showing(context())) earlier->AnswerItself();

    Map* map = game() ? game()->map() : nullptr;
    engine::GameObject* caller = scene()->Instantiate(*helperTpl->root(), map ? map->transform() : nullptr);
    auto* h = caller->GetComponent<HelperBase>();
    auto* call = scene()->Instantiate(*screenTpl->root(), phone)->GetComponent<IncomingCall>();
    if (!h || !call) return nullptr;
    call->Show(*h);
    RingEffects();
    return call;
}

void CallMarker::RingEffects() {
    Player* p = player();
    // The ring effect is a child of the runner's character and moves with it. It comes before the
    // manager check, so without a manager only sound and haptic are lost.
    if (auto fx = fxRing.get(); fx && fx->root() && p && p->character)
        scene()->Instantiate(*fx->root(), p->character->transform());
    if (!ovManager()) return;
    if (ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect("Ring", 1.0f);
    if (ovManager()->vibrationManager()) ovManager()->vibrationManager()->LightImpact();
}

}  // namespace Orvane
