/*
 * A tap shows the flash for a second and stuns the active obstacles, with one shared timer,
 * `endFxSequence`, to clear the stun effects.
 */
#include "game/apps/BtPhoto.hpp"

#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtPhoto::Action() {
    BtApp::Action();
    SetFlash(true);
    PlayEffect("Photo", 1);
    InvokeCallback(kFlashTime, [this] { SetFlash(false); });
    Map* m = map();
    if (!m) return;
    for (const auto& entry : m->obstacles) {
        if (!entry || !entry->activeInHierarchy()) continue;
        for (Obstacles* o : entry->GetComponentsInChildren<Obstacles>())
            if (o->fxStunned) o->fxStunned->SetActive(true);
        // Stopping the old timer leaves a single one, however many obstacles or taps there are.
        // With taps at 0 and 2 s, the first timer would otherwise clear the effects at 3 s instead
        // of 5.
        StopRoutine(endFxSequence);
        endFxSequence = InvokeCallback(kStunTime, [this] { EndFx(); });
        if (auto* own = entry->GetComponent<Obstacles>()) own->AnimSpeed(kStunTime, 0);
    }
}

void BtPhoto::EndFx() {
    Map* m = map();
    if (!m) return;
    for (const auto& entry : m->obstacles) {
        if (!entry) continue;
        // Inactive children are included, so an obstacle part switched off during the stun does
        // not keep its effect.
        for (Obstacles* o : entry->GetComponentsInChildren<Obstacles>(true))
            if (o->fxStunned) o->fxStunned->SetActive(false);
    }
}

void BtPhoto::SetFlash(bool on) const {
    Character* c = runner();
    if (c && c->fxPhoto) c->fxPhoto->SetActive(on);
}

}  // namespace Orvane
