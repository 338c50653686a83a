// NodeTree: one node of the win menu's road of levels: its level number, its stretch of road, and
// the app picture on its left or right with a padlock over it.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Orvane {

class NodeTree : public OVBehaviour {
public:
    engine::Ref<engine::Image> leftIcon, rightIcon, path;
    engine::Ref<engine::Text> tLevel;
    engine::Ref<engine::Image> iLeftLock, iLeftLockCore, iLeftLockPin;
    engine::Ref<engine::Image> iRightLock, iRightLockCore, iRightLockPin;

    void Reflect(engine::Fields& f) override;
};

}  // namespace Orvane
