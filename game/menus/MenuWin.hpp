// The win menu: the road of levels with the next app's padlock opening, then on to the next level.
// (The game plays the road variant only: Game::ABUnlockRoad is true; the template's percent
// panel, unlockPercent, stays hidden.)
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
    engine::Ref<engine::Image> fillImage, logoImage;  // the percent panel's, unused by the road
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
    void OpenPadlock(NodeTree& node);
    void RoadReady();
    engine::Transform* Node(int m) const;
    engine::Transform* MarkerHolder() const;
    bool roadInit = false;
    bool started_ = false;
};

}  // namespace Orvane
