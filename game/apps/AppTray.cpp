/*
 * Adds, removes and wears down the apps under the runner's appPos. Callers get the tray through
 * Of, which sets the context that the other methods dereference and subscribes Wear and
 * HideFingers to their events. Child order stands for age: Add appends, TakeNewest takes from the
 * end.
 */
#include "game/apps/AppTray.hpp"

#include <vector>

#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "game/apps/AppCaption.hpp"
#include "engine/tween/Tween.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/GameContext.hpp"
#include "game/core/GameTrace.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

AppTray& AppTray::Of(GameContext& context) {
    AppTray& tray = context.Value<AppTray>();
    if (!tray.context_) {
        tray.context_ = &context;
        context.onMapBuilt().AddListener(nullptr, GameContext::MapBuiltOrder::Apps, [&tray] { tray.Wear(); });
    }
    // This listener belongs to one runner, so a runner with another handle is subscribed on the
    // next call, while repeated calls for the same one add nothing.
    if (Player* p = context.Get<Player>(); p && p->handle() != tray.listening_) {
        tray.listening_ = p->handle();
        p->onFinishRun().AddListener(p, [&tray] { tray.HideFingers(); });
    }
    return tray;
}

engine::GameObject* AppTray::Add(const engine::Template& app, std::string_view by) {
    Player* p = context_->Get<Player>();
    if (!p || !p->appPos || !app.root()) return nullptr;
    engine::GameObject* button = p->scene()->Instantiate(*app.root(), p->appPos.get());
    button->transform()->SetAsLastSibling();
    button->transform()->setLocalScale(engine::Vec3::Zero());
    engine::Tween::Scale(button->transform(), 1.0f, kPopTime).SetEase(engine::Ease::OutBack);
    GameTrace::App(button->name, "added", by);
    return button;
}

engine::GameObject* AppTray::TakeNewest(std::string_view by) {
    Player* p = context_->Get<Player>();
    if (!p || !p->appPos) return nullptr;
    engine::GameObject* app = nullptr;
    // Passes over children already being destroyed: with A, B and a dying C it settles on B.
    for (engine::Transform* t : p->appPos->children())
        if (!t->gameObject()->destroying()) app = t->gameObject();
    if (!app) return nullptr;
    GameTrace::App(app->name, "removed", by);
    // The button itself stays in the row, so until the caller destroys it another call returns the
    // same app.
    if (auto* bt = app->GetComponent<BtApp>()) bt->setEnabled(false);
    return app;
}

// Each app on the phone (in its row's order) loses a hit point; the worn-out ones go.
void AppTray::Wear() {
    Player* p = context_->Get<Player>();
    if (!p || !p->appPos) return;
    // Walks a copy of the list, so an app leaving the row as it wears out cannot upset the loop.
    for (engine::Transform* t : std::vector<engine::Transform*>(p->appPos->children())) {
        if (!t->gameObject()->activeInHierarchy()) continue;
        if (auto* app = t->gameObject()->GetComponent<BtApp>()) app->LoseHitPoint();
    }
}

void AppTray::HideFingers() {
    Player* p = context_->Get<Player>();
    if (!p || !p->appPos) return;
    for (auto* app : p->appPos->gameObject()->GetComponentsInChildren<BtApp>(true)) {
        if (app->finger) app->finger->SetActive(false);
        if (AppCaption* board = AppCaption::Of(*app)) board->Done(*app);
    }
}

}  // namespace Orvane
