/*
 * Finds widgets by the end of their path and turns a tap into two queued input events. TapWidget
 * asks the UI for the widget's screen point first, and queues nothing unless both that point and a
 * current input exist. A true result means queued, not that the widget was hit.
 */
#include "engine/app/WidgetTap.hpp"

#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

GameObject* FindUnder(Transform* t, const std::string& end) {
    GameObject* go = t->gameObject();
    // Ends the search here: nothing below an inactive object can be active.
    if (!go->activeInHierarchy()) return nullptr;
    std::string path = t->Path();
    // The slash test keeps "bPlay" from matching "UI/xbPlay", while "UI/bPlay" or the whole path
    // matches.
    if (path == end || (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0 &&
                        path[path.size() - end.size() - 1] == '/'))
        return go;
    for (Transform* c : t->children())
        if (GameObject* found = FindUnder(c, end)) return found;
    return nullptr;
}

}  // namespace

GameObject* FindActiveByPathEnd(Scene& scene, const std::string& end) {
    for (Transform* root : scene.roots())
        if (GameObject* found = FindUnder(root, end)) return found;
    return nullptr;
}

std::optional<Vec2> WidgetScreenPoint(Scene& scene, GameObject& widget) {
    auto* ui = scene.GetSystem<UiSystem>();
    auto* rt = dynamic_cast<RectTransform*>(widget.transform());
    if (!ui || !rt) return std::nullopt;
    return ui->events().ScreenPointOf(*rt);
}

bool TapWidget(Scene& scene, GameObject& widget, int finger) {
    Input* input = Input::current();
    std::optional<Vec2> at = WidgetScreenPoint(scene, widget);
    if (!input || !at) return false;
    input->Push({PlatformEvent::Type::PointerDown, finger, at->x, at->y, 0});
    input->Push({PlatformEvent::Type::PointerUp, finger, at->x, at->y, 0});
    return true;
}

}  // namespace engine
