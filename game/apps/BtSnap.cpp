/*
 * A tap pulses the runner's body, calls the player's Ghost and speeds the runner up for
 * `kSpeedTime` seconds.
 */
#include "game/apps/BtSnap.hpp"

#include "engine/time/Random.hpp"
#include "engine/tween/Tween.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

void BtSnap::Action() {
    BtApp::Action();
    Character* ch = runner();
    if (!ch) return;
    if (ch->transform()->childCount() > 0)
        engine::Tween::Scale(ch->transform()->GetChild(0), 0.9f, 0.25f).SetLoops(2, engine::LoopType::Yoyo);
    // No null test is needed here: runner() returns a character only when there is a player.
    player()->Ghost(kGhostTime);
    SetSpeedLines(true);
    PlayEffect("UIPop", 1, engine::Random::Range(0.8f, 1.0f));
    // A runner already faster than the boost keeps its speed.
    if (ch->runSpeed < ch->speedBase * kBoost) ch->runSpeed = ch->speedBase * kBoost;
    InvokeCallback(kSpeedTime, [this] { BackToNormalSpeed(); });
    InvokeCallback(kSpeedTime, [this] { SetSpeedLines(false); });
}

}  // namespace Orvane
