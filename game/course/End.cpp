/*
 * Detects that the runner has crossed the finish line and runs the bonus stretch behind it. The
 * trigger and the distance check in FixedUpdate both lead to StartEnd, which starts the player's
 * finish routine and CountMeters. Once a frame while the game is Playing, that loop recycles track
 * pieces, moves the markers and updates score_. A running counter_ means the line was crossed, so
 * both detectors test it first, and shouldSave_ marks a new best for SaveBest to store.
 */
#include "game/course/End.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Metres.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void End::Reflect(engine::Fields& f) {
    f("chunkTemplates", chunkTemplates);
    f("winEffect", winEffect);
    f("scoreLine", scoreLine);
    f("lines", lines);
    f("bestScoreLine", bestScoreLine);
    f("scoreText", scoreText);
}

engine::Transform* End::SpawnChunk(float localZ) {
    int n = static_cast<int>(chunkTemplates.size());
    if (n == 0) return nullptr;
    // Draws again while the template matches the previous one, so two in a row differ. With a
    // single template the loop is skipped, as it could not end.
    int index = engine::Random::Range(0, n);
    while (n > 1 && index == previous) index = engine::Random::Range(0, n);
    previous = index;
    auto t = chunkTemplates[static_cast<size_t>(index)].get();
    if (!t) return nullptr;
    engine::GameObject* chunk = scene()->Instantiate(*t->root(), transform());
    chunk->transform()->SetLocalPositionAndRotation({0, 0, localZ}, engine::Quat::Identity());
    return chunk->transform();
}

void End::Start() {
    game()->onStateChange().AddListener(this, [this](Game::States s) {
        // A run that ended before the line has no counter running and so traces no score.
        if (s != Game::States::Playing && counting()) GameTrace::Score(score_);
        if (playerEndSequence) StopRoutine(playerEndSequence);
        // Stored now: going home destroys the map (and this counter) before its next frame.
        if (s != Game::States::Playing) SaveBest();
    });
    chunks_.clear();
    // Ten pieces of 40 units start at local z 0, 40 and so on up to 360.
    for (int i = 0; i < 10; ++i)
        if (engine::Transform* c = SpawnChunk(kChunkLength * i)) chunks_.emplace_back(c);
    // Until the line is crossed score_ holds the stored best, which places the best line below;
    // CountMeters then overwrites it with the live score.
    score_ = dataManager()->GetScore();
    if (scoreLine) scoreLine->SetActive(false);
    if (bestScoreLine) {
        bestScoreLine->SetActive(score_ != 0);
        // Uses the same 100 units per point as the live score line in CountMeters: a best of 12
        // sits at 1200.
        if (score_ > 0)
            if (auto* rt = engine::ComponentCast<engine::RectTransform>(bestScoreLine->transform()))
                rt->setAnchoredPosition({0, 100.0f * score_});
    }
}

void End::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !game() || game()->state() != Game::States::Playing) return;
    if (counting()) return;  // crossed once per run: the counter is already going
    StartEnd();
}

void End::FixedUpdate() {
    if (counting() || !game() || game()->state() != Game::States::Playing) return;
    Player* p = player();
    if (!p || !p->character) return;
    // Measured along z only, so height and sideways offset do not matter: with the line at z 100,
    // the run counts as finished from 103.5.
    float past = p->character->transform()->position().z - transform()->position().z;
    if (past >= kCrossedPast) StartEnd();
}

void End::Fireworks(float lo, float hi) {
    if (ovManager() && ovManager()->soundManager())
        ovManager()->soundManager()->PlayEffect("Fireworks", 1.0f, engine::Random::Range(lo, hi), "", 0.03f);
}

void End::StartEnd() {
    GameTrace::Finish();
    if (auto* mesh = gameObject()->GetComponent<engine::MeshRenderer>()) mesh->setEnabled(false);
    // Once this handle is set and the routine runs, counting() is true and further crossings are
    // ignored.
    counter_ = StartRoutine(CountMeters());
    playerEndSequence = StartRoutine(player()->End());
    Fireworks(1.5f, 2.0f);
    InvokeCallback(0.15f, [this] { Fireworks(0.5f, 1.0f); });
    InvokeCallback(0.3f, [this] { Fireworks(1.5f, 2.0f); });
    if (auto fx = winEffect.get(); fx && player()->character)
        scene()->Instantiate(*fx->root(), nullptr, player()->character->transform()->position());
}

void End::SaveBest() {
    if (shouldSave_) dataManager()->SetScore(score_);
    // Both the state listener and the end of CountMeters call this; clearing the flag makes the
    // second call do nothing.
    shouldSave_ = false;
}

engine::Routine End::CountMeters() {
    shouldSave_ = false;
    // Read once, before any save in this run, so the score to beat stays fixed while score_
    // climbs.
    int best = dataManager()->GetScore();
    if (scoreLine) scoreLine->SetActive(true);
    while (game()->state() == Game::States::Playing) {
        engine::Vec3 d = player()->character->transform()->position() - transform()->position();
        // Each half unit along z is one point: a d.z of 6.2 gives 12.4, hence a score of 12.
        float a = 2.0f * d.z;
        // Recycle the piece farthest behind once the runner is two pieces past its start. (The
        // distance value a counts double; compared with the chunks' own z it would recycle the
        // pieces ahead of the runner and run the track out under it.)
        if (!chunks_.empty() && chunks_.front() && d.z >= chunks_.front()->localPosition().z + 2 * kChunkLength) {
            // Read before the front piece is destroyed, since that piece may be the one supplying
            // it. With pieces at 0 to 360, reaching 80 drops the one at 0 and adds one at 400.
            float lastZ = chunks_.back() ? chunks_.back()->localPosition().z : chunks_.front()->localPosition().z;
            scene()->Destroy(chunks_.front()->gameObject());
            chunks_.erase(chunks_.begin());
            if (engine::Transform* c = SpawnChunk(lastZ + kChunkLength)) chunks_.emplace_back(c);
        }
        if (lines) lines->setAnchoredPosition({200.0f * d.x, 50});
        // The number keeps under the runner, where the camera looks, however far it steers.
        if (auto* rt = scoreText ? engine::ComponentCast<engine::RectTransform>(scoreText->transform()) : nullptr)
            rt->setAnchoredPosition({200.0f * d.x, rt->anchoredPosition().y});
        if (scoreLine)
            if (auto* rt = engine::ComponentCast<engine::RectTransform>(scoreLine->transform()))
                rt->setAnchoredPosition({0, 100.0f * a});
        // The trigger reaches a little before the line: a runner just in it has not passed it yet.
        score_ = std::max(0, static_cast<int>(std::floor(a)));
        // Equalling the best is not enough. celebrated_ stays set after SaveBest clears
        // shouldSave_, so the celebration cannot repeat; score_ keeps rising afterwards, and
        // SaveBest stores its latest value.
        if (!shouldSave_ && !celebrated_ && score_ > best) {
            shouldSave_ = celebrated_ = true;
            Fireworks(0.5f, 1.5f);
            InvokeCallback(0.15f, [this] { Fireworks(0.25f, 0.5f); });
            InvokeCallback(0.3f, [this] { Fireworks(0.5f, 1.5f); });
            if (bestScoreLine)
                for (auto* ps : bestScoreLine->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play();
        }
        if (scoreText) scoreText->text = MetresText(score_);
        // The routine resumes on the next frame and tests the game state again before touching the
        // player.
        co_await engine::NextFrame();
    }
    SaveBest();
}

}  // namespace Orvane
