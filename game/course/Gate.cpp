/*
 * Fills the gate's sign from its app template at start and again on each language change, and
 * hands the app over when the runner's collider leaves the trigger. Taking the gate hides the
 * door, adds the app to the tray, then disarms the connected gates and this one. The armed_ flag
 * links the two halves: Disarm() clears it, and OnTriggerExit() checks it through armed().
 */
#include "game/course/Gate.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/apps/AppTray.hpp"
#include "game/course/RunnerTag.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane {

void Gate::Reflect(engine::Fields& f) {
    f("app", app);
    f("door", door);
    f("connectedGates", connectedGates);
    f("icon", icon);
    f("label", label);
}

std::string Gate::AppLabel(const std::string& appObjectName) {
    // A translation wins: "BtJump" is looked up as "app.BtJump". Without one it becomes "Jump",
    // while a bare "Bt" stays whole, so the label is not cut to nothing.
    if (const std::string* name = engine::Strings::Find("app." + appObjectName)) return *name;
    if (appObjectName.size() > 2 && appObjectName.rfind("Bt", 0) == 0) return appObjectName.substr(2);
    return appObjectName;
}

void Gate::Start() {
    engine::Strings::onLanguageChange().AddListener(this, [this] { ShowApp(); });
    ShowApp();
}

engine::Image* Gate::AppPicture(const engine::Template& app) {
    auto* button = app.root() ? app.root()->GetComponentInChildren<engine::Button>(true) : nullptr;
    return button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
}

void Gate::ShowApp() {
    auto tpl = app.get();
    if (!tpl || !tpl->root()) return;
    if (label) label->text = AppLabel(tpl->root()->name);
    engine::Image* picture = AppPicture(*tpl);
    // Sprite and colour are copied as a pair. Without a picture the icon keeps what it had, though
    // the label is already set.
    if (icon && picture && picture->sprite) {
        icon->sprite = picture->sprite;
        icon->color = picture->color;
    }
}

void Gate::OnTriggerExit(engine::Collider& other) {
    if (!armed() || !RunnerTag::IsRunner(other)) return;
    Take();
}

void Gate::Take() {
    if (door) door->SetActive(false);
    if (auto tpl = app.get()) AppTray::Of(context()).Add(*tpl, "gate");
    if (ovManager() && ovManager()->vibrationManager()) ovManager()->vibrationManager()->LightImpact();
    if (ovManager() && ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect("GateTaken", 1.0f);
    // Disarming stops at the gates listed here and does not follow their own lists, so each gate
    // must list all its alternatives.
    for (auto& other : connectedGates)
        if (other) other->Disarm();
    Disarm();
}

// Only the component goes: the gate's object, door and trigger stay, but no longer react.
void Gate::Disarm() {
    armed_ = false;
    scene()->Destroy(this);
}

}  // namespace Orvane
