/*
 * Turns taps on the plus and minus buttons into signed steps of +1 or -1, applied as differences
 * to the live character and camera. Two counters hold the net steps, and UpdateButtons derives
 * from them which buttons still respond. Because the steps are relative, the counters are only
 * right while they are reset together with the model, speed and view they describe.
 */
#include "game/screens/ScreenSettings.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/GameTrace.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/screens/ScreenSound.hpp"

namespace Orvane {

void ScreenSettings::Reflect(engine::Fields& f) {
    f("bBack", bBack);
    f("bSizePlus", bSizePlus);
    f("bSizeMinus", bSizeMinus);
    f("bSpeedPlus", bSpeedPlus);
    f("bSpeedMinus", bSpeedMinus);
}

void ScreenSettings::Start() {
    size = 0;
    speed = 0;
    // A new map or a retry puts the phone back to full size and its normal speed: the steps count
    // from there again, or the screen could no longer shrink the phone as far as the map needs.
    context().onMapBuilt().AddListener(this, GameContext::MapBuiltOrder::Screens, [this] {
        size = 0;
        speed = 0;
        // Without this a button greyed out at its limit would stay so after the reset, though the
        // counter is back at 0.
        UpdateButtons();
    });
    if (bBack)
        bBack->AddListener(this, [this] {
            ScreenSound::Pop(*this);
            gameObject()->SetActive(false);
        });
    if (bSizePlus) bSizePlus->AddListener(this, [this] { StepSize(+1); });
    if (bSizeMinus) bSizeMinus->AddListener(this, [this] { StepSize(-1); });
    if (bSpeedPlus) bSpeedPlus->AddListener(this, [this] { StepSpeed(+1); });
    if (bSpeedMinus) bSpeedMinus->AddListener(this, [this] { StepSpeed(-1); });
}

void ScreenSettings::OnEnable() {
    UpdateButtons();
    GameTrace::Screen(gameObject()->name, "shown");
}

void ScreenSettings::OnDisable() { GameTrace::Screen(gameObject()->name, "hidden"); }

void ScreenSettings::UpdateButtons() {
    // This is where the limit is kept: the step methods do not test it themselves. At size 3 the
    // plus button goes dead while minus still works, down to -3.
    if (bSizePlus) bSizePlus->setInteractable(size < kMaxSteps);
    if (bSizeMinus) bSizeMinus->setInteractable(size > -kMaxSteps);
    if (bSpeedPlus) bSpeedPlus->setInteractable(speed < kMaxSteps);
    if (bSpeedMinus) bSpeedMinus->setInteractable(speed > -kMaxSteps);
}

void ScreenSettings::StepSize(int by) {
    ScreenSound::Pop(*this);
    size += by;
    UpdateButtons();
    Character* ch = player() ? player()->character.get() : nullptr;
    // The scale goes on the first child, the model, and leaves the character's own transform
    // alone. From a scale of 1, three steps up give 1.3 on each axis.
    if (ch && ch->transform()->childCount() > 0) {
        engine::Transform* model = ch->transform()->GetChild(0);
        const float d = kSizeStep * static_cast<float>(by);
        model->setLocalScale(model->localScale() + engine::Vec3{d, d, d});
    }
    GameTrace::ScreenStep(gameObject()->name, "size", size);
}

void ScreenSettings::StepSpeed(int by) {
    ScreenSound::Pop(*this);
    speed += by;
    UpdateButtons();
    // Each step moves the view by 2 degrees and the run speed by 1, so the full range is 6 degrees
    // and 3 units a second either way.
    if (cam() && cam()->ovCamera) cam()->ovCamera->fieldOfView += kViewStep * static_cast<float>(by);
    if (Character* ch = player() ? player()->character.get() : nullptr) ch->runSpeed += kSpeedStep * static_cast<float>(by);
    GameTrace::ScreenStep(gameObject()->name, "speed", speed);
}

}  // namespace Orvane
