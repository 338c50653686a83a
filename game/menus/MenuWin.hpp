// The win menu: the road of levels with the next app's padlock opening (or, in the other variant,
// the progress towards the next app in percent), then on to the next level.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/AMenu.hpp"

namespace engine {
class Button;
class Image;
class Text;
class RectTransform;
class ScrollRect;
class GameObject;
}  // namespace engine

namespace Orvane {

class NodeTree;

class MenuWin : public AMenu {
public:
    engine::Ref<engine::Button> bNext;
    engine::Ref<engine::Image> fillImage, logoImage;
    engine::Ref<engine::Text> pctText;
    engine::Ref<engine::GameObject> unlockPercent, unlockTree, playerIcon;
    engine::Ref<engine::RectTransform> nodesParent;
    engine::AssetRef<engine::Template> nodeTemplate;
    engine::Ref<engine::Button> bNext2;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::Text> tScore;  // the run's distance and the best

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowScore();
    void BuildRoad();
    void BindButtons();
    void UnlockRoad();
    void UnlockPercent();
    void OpenPadlock(NodeTree& node);
    void RoadReady();
    engine::Transform* Node(int m) const;
    engine::Transform* MarkerHolder() const;
    bool roadInit = false;
    bool started_ = false;
};

}  // namespace Orvane
