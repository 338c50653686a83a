/*
 * After the shared press handling, a tap instantiates the call screen under the runner's
 * transform; without a runner or a loaded template nothing opens.
 */
#include "game/apps/BtCallPresident.hpp"

#include "engine/scene/Scene.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtCallPresident::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("Template_CallPresident", Template_CallPresident);
}

void BtCallPresident::Action() {
    BtApp::Action();
    Character* ch = runner();
    auto screen = Template_CallPresident.get();
    if (ch && screen && screen->root()) scene()->Instantiate(*screen->root(), ch->transform());
}

}  // namespace Orvane
