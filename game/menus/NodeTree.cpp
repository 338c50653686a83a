/*
 * Binds a road node's parts by name, in a left and a right set, so the win menu can use either
 * side of the same template.
 */
#include "game/menus/NodeTree.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace Orvane {

void NodeTree::Reflect(engine::Fields& f) {
    f("leftIcon", leftIcon);
    f("rightIcon", rightIcon);
    f("path", path);
    f("tLevel", tLevel);
    f("iLeftLock", iLeftLock);
    f("iLeftLockCore", iLeftLockCore);
    f("iLeftLockPin", iLeftLockPin);
    f("iRightLock", iRightLock);
    f("iRightLockCore", iRightLockCore);
    f("iRightLockPin", iRightLockPin);
}

}  // namespace Orvane
