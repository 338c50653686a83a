/*
 * Shows the run's score, then a scrolling road with one node per map on which a marker climbs to
 * the next level. Start builds the nodes, and OnEnable refreshes the score and binds the buttons.
 * The first button opens the road panel and runs UnlockRoad, which blocks scrolling and the second
 * button, moves marker and view, and has OpenPadlock play the unlock. RoadReady then gives the
 * controls back. The nodes are found again by the names BuildRoad gives them, so it has to run
 * before UnlockRoad.
 */
#include "game/menus/MenuWin.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"
#include "game/core/Metres.hpp"
#include "game/course/End.hpp"
#include "game/core/Game.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/MenuActions.hpp"
#include "game/menus/NodeTree.hpp"
#include "game/progress/UnlockManager.hpp"
#include "game/services/Motion.hpp"

namespace Orvane {

static_assert(Game::ABUnlockRoad(), "the win menu has the road variant only");

namespace {
// Works on a copy, so the manager's own list keeps its order. The sort is stable: unlocks of the
// same map stay in the order the manager gave them. With no manager the list is empty and the road
// has no pictures.
std::vector<AppUnlockInfo> SortedUnlocks(GameContext& context) {
    std::vector<AppUnlockInfo> sorted;
    if (UnlockManager* um = context.Get<UnlockManager>()) sorted = um->Unlocks();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AppUnlockInfo& a, const AppUnlockInfo& b) { return a.MapNumber() < b.MapNumber(); });
    return sorted;
}
void Show(engine::Ref<engine::Image>& image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}
void ShowPicture(engine::Ref<engine::Image>& image, const AppUnlockInfo& e) {
    if (!image) return;
    image->sprite = e.app;
    image->color = e.appColor;
    image->gameObject()->SetActive(true);
}
engine::Tween FadeOut(engine::Image* image, float duration) {
    return engine::Tween::To<float>(
        image, [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f, duration);
}
// x is read afresh at each step, so the tween drives y alone.
engine::Tween AnchoredY(engine::RectTransform* rt, float y, float duration) {
    return engine::Tween::To<float>(
        rt, [rt] { return rt->anchoredPosition().y; },
        [rt](float v) { rt->setAnchoredPosition({rt->anchoredPosition().x, v}); }, y, duration);
}
// Scroll position of road step k of n (0 is the bottom); a road of one map has nowhere to scroll.
float RoadPosition(int k, int n) { return n > 1 ? engine::math::Clamp01(float(k) / float(n - 1)) : 1.0f; }
}  // namespace

void MenuWin::Reflect(engine::Fields& f) {
    f("bNext", bNext);
    f("fillImage", fillImage);
    f("logoImage", logoImage);
    f("pctText", pctText);
    f("unlockPercent", unlockPercent);
    f("unlockTree", unlockTree);
    f("playerIcon", playerIcon);
    f("nodesParent", nodesParent);
    f("nodeTemplate", nodeTemplate);
    f("bNext2", bNext2);
    f("scroll", scroll);
    f("tScore", tScore);
}

// The name must match the one set in BuildRoad, with m counted from 0. Callers test the result for
// null.
engine::Transform* MenuWin::Node(int m) const {
    return nodesParent ? nodesParent->Find("Node" + std::to_string(m)) : nullptr;
}

// The icon's parent is what moves along the road, carrying the icon with it.
engine::Transform* MenuWin::MarkerHolder() const { return playerIcon ? playerIcon->transform()->parent() : nullptr; }

void MenuWin::Start() {
    started_ = true;
    if (unlockTree) unlockTree->SetActive(false);
    if (unlockPercent) unlockPercent->SetActive(false);
    BuildRoad();
}

void MenuWin::BuildRoad() {
    auto node = nodeTemplate.get();
    int n = resourcesManager() ? resourcesManager()->numberMaps : 0;
    if (!node || !nodesParent || n <= 0) return;
    const int level = dataManager()->GetLevel();
    auto sorted = SortedUnlocks(context());
    bool right = true;
    for (int i = 0; i < n; ++i) {
        // With 3 maps the copies are made as Node2, Node1, Node0. UnlockRoad relies on this order
        // when it takes the last child as the bottom of the road.
        int m = n - 1 - i;  // the top of the road first
        engine::GameObject* copy = scene()->Instantiate(*node->root(), nodesParent.get());
        copy->name = "Node" + std::to_string(m);
        auto* view = copy->GetComponent<NodeTree>();
        if (!view) continue;
        // Nodes count from 0 and labels from 1, so Node0 reads "1".
        if (view->tLevel) view->tLevel->text = std::to_string(m + 1);
        Show(view->leftIcon, false);
        Show(view->rightIcon, false);
        if (m == 0) Show(view->path, false);  // the stripe runs down to the level below
        // A node without an unlock is left before the side flips, so left and right alternate from
        // picture to picture, not from level to level.
        auto e = std::find_if(sorted.begin(), sorted.end(), [m](const AppUnlockInfo& u) { return u.MapNumber() == m; });
        if (e == sorted.end()) continue;
        ShowPicture(right ? view->rightIcon : view->leftIcon, *e);
        // At level 4 the padlocks are off up to node 2 and on from node 3. Node 3 is also the one
        // UnlockRoad opens at that level.
        Show(right ? view->iRightLock : view->iLeftLock, m >= level - 1);
        right = !right;
    }
}

// The distance the run's finish counted (a skipped level has none) over the stored best.
void MenuWin::ShowScore() {
    End* end = game() && game()->map() ? game()->map()->gameObject()->GetComponentInChildren<End>(true) : nullptr;
    int score = end ? end->score() : 0;
    // The larger of the two is shown, so a record run counts as the best even while the stored
    // value is lower.
    int best = std::max(score, dataManager() ? dataManager()->GetScore() : 0);
    if (tScore) tScore->text = engine::Strings::Fill("win.score", {{"score_m", MetresText(score)}, {"best_m", MetresText(best)}});
    GameTrace::WinScore(Metres(score), Metres(best));
}

void MenuWin::OnEnable() {
    ShowScore();
    BindButtons();
}

void MenuWin::OnDisable() {
    if (unlockTree) unlockTree->SetActive(false);
}

void MenuWin::BindButtons() {
    // This runs each time the menu is enabled; without clearing, a second win would leave two
    // handlers on a button and one tap would act twice.
    if (bNext) bNext->onClick.RemoveAllListeners();
    if (bNext2) bNext2->onClick.RemoveAllListeners();
    if (bNext)
        bNext->AddListener(this, [this] {
            MenuActions::PopSound(*this);
            // The panel is switched on first, so the road is active when UnlockRoad lays it out
            // and measures it.
            if (unlockTree) unlockTree->SetActive(true);
            UnlockRoad();
        });
    MenuActions::GoToStateAfterAd(*this, bNext2, Game::States::Home);
}

// Gives back the scrolling and the way home that UnlockRoad takes away while the road moves.
void MenuWin::RoadReady() {
    if (scroll) scroll->vertical = true;
    if (bNext2) bNext2->setInteractable(true);
}

void MenuWin::UnlockRoad() {
    // Dragging by hand would fight the scroll tween below.
    if (scroll) scroll->vertical = false;
    if (bNext2) bNext2->setInteractable(false);
    if (!nodesParent) return;
    // Node positions are read just below, so the layout has to be up to date now and not at some
    // later pass.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(nodesParent.get());
    const int n = resourcesManager()->numberMaps;
    // a is the node to open: at level 4 it is 3, and the marker goes from Node2 to Node3. Past the
    // last map a is held at n, which has no node, so there is no target.
    int a = std::min(dataManager()->GetLevel() - 1, n);
    engine::Transform* from = Node(a - 1);
    engine::Transform* bottom = nodesParent->childCount() ? nodesParent->GetChild(nodesParent->childCount() - 1) : nullptr;
    engine::Transform* to = a < n ? Node(a) : nullptr;
    engine::Transform* holder = MarkerHolder();
    // Done once: the content drops by the distance from the bottom node to the starting one, and
    // the marker is placed 50 above that node. Later openings leave the marker where its last move
    // ended. Marker and node heights are compared as local positions, so their parents' spaces
    // have to agree.
    if (!roadInit && from && bottom) {
        float d = engine::Vec3::Distance(from->position(), bottom->position());
        nodesParent->setPosition(nodesParent->position() - engine::Vec3::Up() * d);
        if (holder) holder->setLocalPosition(from->localPosition() + engine::Vec3{0, 50, 0});
        roadInit = true;
    }
    // The view starts at the node just left and is tweened to the next: with 10 maps and a = 3,
    // from 2/9 to 3/9. For a = 0 the clamp turns -1/9 into 0.
    if (scroll) scroll->setVerticalNormalizedPosition(RoadPosition(a - 1, n));
    // With no next node there is no animation to wait for, so the controls come back at once.
    if (!to) {
        RoadReady();
        return;
    }
    engine::ScrollRect* view = scroll.get();
    // The callback takes no time in the sequence, so the marker sets off after 0.2 s. The padlock
    // starts about 0.5 s later, while the marker is still on its 1.7 s way.
    auto seq = engine::Sequence::Create(this).AppendInterval(0.2f).AppendCallback([this, a] {
        InvokeCallback(0.5f, [this, a] {
            if (engine::Transform* next = Node(a))
                if (auto* node = next->gameObject()->GetComponent<NodeTree>()) OpenPadlock(*node);
        });
    });
    if (holder) {
        engine::Vec3 target = holder->localPosition();
        // Only the height comes from the node; the marker keeps its own x and the same 50 offset
        // as at the start.
        target.y = to->localPosition().y + 50;
        seq.Append(engine::Tween::LocalMove(holder, target, 1.7f).SetEase(engine::Ease::OutQuart));
    }
    // Joined, not appended, so the view scrolls while the marker moves.
    if (view)
        seq.Join(engine::Tween::To<float>(
                     view, [view] { return view->verticalNormalizedPosition(); },
                     [view](float v) { view->setVerticalNormalizedPosition(v); }, RoadPosition(a, n), 1.6f)
                     .SetEase(engine::Ease::OutQuad));
}

void MenuWin::OpenPadlock(NodeTree& node) {
    // BuildRoad shows at most one icon per node, so an active left icon decides the side. A node
    // with no picture takes the right side too.
    bool left = node.leftIcon && node.leftIcon->gameObject()->activeInHierarchy();
    engine::Image* icon = (left ? node.leftIcon : node.rightIcon).get();
    engine::Image* lock = (left ? node.iLeftLock : node.iRightLock).get();
    engine::Image* core = (left ? node.iLeftLockCore : node.iRightLockCore).get();
    engine::Image* pin = (left ? node.iLeftLockPin : node.iRightLockPin).get();
    // The punch sequence below ends in RoadReady; without an icon it cannot run, so the controls
    // are given back here.
    if (!icon) {
        RoadReady();
        return;
    }
    engine::Transform* iconT = icon->transform();
    // The scale is set to exactly 1 after the punch. RoadReady hangs on this 0.5 s sequence and
    // not on the fades, which take 1 s.
    engine::Sequence::Create(this)
        .Append(engine::Tween::PunchScale(iconT, Motion::Punch(*this, {0.15f, 0.15f, 0.15f}), 0.5f, 0, 1))
        .AppendCallback([iconT] { iconT->setLocalScale(engine::Vec3::One()); })
        .OnComplete([this] { RoadReady(); });
    // The pin goes to y 15 and the core to y -3.8 in 0.4 s, while both are still fading. The cast
    // passes over a transform that has no anchored position.
    if (auto* pinRt = pin ? dynamic_cast<engine::RectTransform*>(pin->transform()) : nullptr)
        AnchoredY(pinRt, 15, 0.4f).SetEase(engine::Ease::InQuad);
    if (auto* coreRt = core ? dynamic_cast<engine::RectTransform*>(core->transform()) : nullptr)
        AnchoredY(coreRt, -3.8f, 0.4f).SetEase(engine::Ease::InQuad);
    for (engine::Image* part : {lock, core, pin})
        if (part) FadeOut(part, 1.0f);
}

}  // namespace Orvane
