/*
 * Raises the runner's speed and shows the speed lines at once, then leaves two timed callbacks to
 * undo both.
 */
#include "game/apps/BtSpeed.hpp"

#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

void BtSpeed::Action() {
    BtApp::Action();
    Character* ch = runner();
    if (!ch) return;
    if (player()->fxSpeed) player()->fxSpeed->SetActive(true);
    // A runner already faster than the boost keeps its speed.
    if (ch->runSpeed < ch->speedBase * kBoost) ch->runSpeed = ch->speedBase * kBoost;
    PlayEffect("Wind", 1);
    // Otherwise an earlier tap's callbacks would end the boost too soon.
    StopRoutine(speedSequence);
    StopRoutine(fxSequence);
    speedSequence = InvokeCallback(kDuration, [this] {
        if (Character* c = runner()) c->NormalSpeed();
    });
    fxSequence = InvokeCallback(kDuration, [this] {
        if (player() && player()->fxSpeed) player()->fxSpeed->SetActive(false);
    });
}

}  // namespace Orvane
