// FaceCamera: keeps its object square to the camera, whatever its parent does: the phone's app row
// stays flat to the player's eye while the phone leans and turns as it steers, so the apps keep
// their size on screen and a thumb finds them where it saw them.
#pragma once

#include "engine/scene/Component.hpp"

namespace Orvane {

class FaceCamera : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace Orvane
