/*
 * Keeps a stock of followers in `nbChara`, filled by a repeating routine from creation on and
 * emptied by taps. AddChara and SpawnChara both change the count and then refresh the badge
 * through ShowCount.
 */
#include "game/apps/BtDiscord.hpp"

#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtDiscord::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("charaDiscord", charaDiscord);
    f("tChara", tChara);
}

void BtDiscord::OnCreate() {
    BtApp::OnCreate();
    // The first follower is counted at once, as the repeating routine adds its first only after
    // `_spawnDelay`.
    AddChara();
    gathering_ = InvokeRepeating(_spawnDelay, _spawnDelay, [this] { AddChara(); });
}

void BtDiscord::AddChara() {
    PlayEffect("UIPop", 1);
    if (tChara && tChara->transform()->parent())
        engine::Tween::Scale(tChara->transform()->parent(), 1.2f, 0.2f).SetLoops(2, engine::LoopType::Yoyo);
    nbChara += 1;
    ShowCount();
}

void BtDiscord::Action() {
    BtApp::Action();
    SpawnChara();
}

void BtDiscord::SpawnChara() {
    if (nbChara <= 0) return;
    Character* ch = runner();
    Map* m = map();
    auto follower = charaDiscord.get();
    if (ch && m && follower && follower->root())
        scene()->Instantiate(*follower->root(), m->transform(), ch->transform()->position() + engine::Vec3{0, 1, 0},
                             ch->transform()->rotation());
    PlayEffect("BubblePop", 1, engine::Random::Range(0.9f, 1.1f));
    nbChara -= 1;
    ShowCount();
    // Each release schedules the next, and the chain ends at the check for zero above. With 3
    // gathered, followers leave at 0, 0.25 and 0.5 s, and the call at 0.75 s stops; one gathered
    // meanwhile joins the same chain.
    InvokeCallback(kReleaseInterval, [this] { SpawnChara(); });
}

void BtDiscord::ShowCount() const {
    if (tChara) tChara->text = std::to_string(nbChara);
}

}  // namespace Orvane
