/*
 * Marks and slows the active obstacles, then takes the glow off from a timed callback. The
 * slowdown has no undo here, as each obstacle is handed its own duration; only the glow depends on
 * EndEmission.
 */
#include "game/apps/BtTime.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"

namespace Orvane {

void BtTime::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("obstacleMat", obstacleMat);
}

bool BtTime::SameColor(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // One channel off by 0.001 gives 1e-6, so the colours differ.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void BtTime::Action() {
    BtApp::Action();
    PlayEffect("TimeStop", 1);
    Map* m = map();
    if (!m) return;
    for (const auto& entry : m->obstacles) {
        if (!entry || !entry->activeInHierarchy()) continue;
        SetGlow(*entry, true);
        // Replaces the pending end on each pass, so a single one is left; with nothing active, no
        // new one is scheduled.
        StopRoutine(endEmissionSequence);
        endEmissionSequence = InvokeCallback(kSlowTime, [this] { EndEmission(); });
        if (auto* own = entry->GetComponent<Obstacles>()) own->AnimSpeed(kSlowTime, kSlowFactor);
    }
}

void BtTime::EndEmission() {
    PlayEffect("TimeResume", 1);
    Map* m = map();
    if (!m) return;
    // Inactive entries are included, since one may have been switched off while glowing.
    for (const auto& entry : m->obstacles)
        if (entry) SetGlow(*entry, false);
}

void BtTime::SetGlow(engine::GameObject& obstacle, bool on) const {
    auto mark = engine::Materials::Get(obstacleMat);
    if (!mark) return;
    for (auto* r : obstacle.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!SameColor(r->currentMaterial().color, mark->color)) continue;
        if (on) r->material().EnableKeyword(engine::Material::kEmission);
        else r->material().DisableKeyword(engine::Material::kEmission);
    }
}

}  // namespace Orvane
