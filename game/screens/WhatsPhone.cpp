/*
 * Closes itself by deactivating its own object on the back button, and traces each showing and
 * hiding from the enable and disable callbacks.
 */
#include "game/screens/WhatsPhone.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/GameTrace.hpp"
#include "game/screens/ScreenSound.hpp"

namespace Orvane {

void WhatsPhone::Reflect(engine::Fields& f) { f("bBack", bBack); }

void WhatsPhone::Start() {
    if (bBack)
        bBack->AddListener(this, [this] {
            ScreenSound::Pop(*this);
            gameObject()->SetActive(false);
        });
}

void WhatsPhone::OnEnable() { GameTrace::Screen(gameObject()->name, "shown"); }

void WhatsPhone::OnDisable() { GameTrace::Screen(gameObject()->name, "hidden"); }

}  // namespace Orvane
