/*
 * Turns the number keys 1 to 9 into presses on the app buttons under the player's appPos, looking
 * the app up afresh at each key press, so the numbering follows the children's current order.
 */
#include "game/apps/AppKeys.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/BtApp.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

BtApp* AppKeys::AppAt(const engine::Transform& appPos, int n) {
    for (engine::Transform* child : appPos.children()) {
        if (!child->gameObject()->activeInHierarchy()) continue;
        BtApp* app = child->gameObject()->GetComponent<BtApp>();
        // The count drops only for children that hold a BtApp, so others don't use up a number.
        if (app && --n == 0) return app;
    }
    return nullptr;
}

void AppKeys::Update() {
    engine::Input* input = engine::Input::current();
    Player* p = player();
    if (!input || !p || !p->appPos) return;
    for (int n = 1; n <= 9; ++n) {
        // Relies on the digit key codes being consecutive.
        if (!input->GetKeyDown(engine::KeyCode::Digit0 + n)) continue;
        BtApp* app = AppAt(*p->appPos, n);
        // Press() keeps the button's own rules: a cooling app ignores the key.
        if (app && app->bAction) app->bAction->Press();
    }
}

}  // namespace Orvane
