/*
 * Checks a map template for what a run needs and returns one phrase per problem, so an empty list
 * means that it passed. The checks are independent and none stops the others, so a single call
 * reports everything found.
 */
#include "tools/lint/MapChecks.hpp"

#include "engine/resources/Template.hpp"
#include "game/core/Map.hpp"
#include "game/helpers/HelperBase.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/course/End.hpp"
#include "game/course/Gate.hpp"
#include "game/course/SideRoad.hpp"
#include "game/course/Water.hpp"

namespace Orvane {

std::vector<std::string> CheckMap(const engine::Template& t) {
    std::vector<std::string> problems;
    engine::GameObject* root = t.root();
    if (!root->GetComponent<Map>()) problems.push_back("its root has no Map component");
    engine::Transform* gates = root->transform()->Find("Gates");
    // The parent test rejects a "Gates" object that sits deeper in the tree.
    if (!gates || gates->parent() != root->transform()) problems.push_back("it has no \"Gates\" child");
    for (Gate* g : root->GetComponentsInChildren<Gate>(true)) {
        // An unset path and a path that yields no app are reported apart, as they need different
        // repairs.
        if (g->app.path.empty()) problems.push_back("gate '" + g->transform()->Path() + "' hands out no app");
        else if (!g->app.get()) problems.push_back("gate '" + g->transform()->Path() + "' hands out a missing app '" + g->app.path + "'");
    }
    for (SideRoad* s : root->GetComponentsInChildren<SideRoad>(true)) {
        size_t waypoints = 0;
        // Empty entries don't count: three entries with one empty make two waypoints, which is
        // enough.
        for (auto& p : s->path) waypoints += p ? 1 : 0;
        if (waypoints < 2) problems.push_back("side road '" + s->transform()->Path() + "' has fewer than two waypoints");
    }
    for (CallMarker* c : root->GetComponentsInChildren<CallMarker>(true)) {
        const std::string where = "call marker '" + c->transform()->Path() + "'";
        auto helper = c->helper.get();
        // The null test must come first, as root() is called on the result.
        if (!helper || !helper->root()->GetComponent<HelperBase>())
            problems.push_back(where + " calls no helper (a template with a helper component is needed)");
        auto screen = c->callScreen.get();
        if (!screen || !screen->root()->GetComponent<IncomingCall>()) problems.push_back(where + " has no call screen");
    }
    // Both none and several are wrong here, while water below needs only one or more.
    size_t finishes = root->GetComponentsInChildren<End>(true).size();
    if (finishes != 1) problems.push_back("it has " + std::to_string(finishes) + " finish lines (one is needed)");
    if (root->GetComponentsInChildren<Water>(true).empty()) problems.push_back("it has no water volume");
    return problems;
}

}  // namespace Orvane
