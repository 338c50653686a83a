/*
 * Keeps a list of apps with their caption keys and prints the text of the last entry on the label.
 * Show and Done edit the list and end in Refresh, which drops entries whose app is gone before it
 * picks one. Keys are stored, not texts, so a language change only needs another Refresh.
 */
#include "game/apps/AppCaption.hpp"

#include <algorithm>

#include "engine/scene/Fields.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/apps/BtApp.hpp"

namespace Orvane {

void AppCaption::Reflect(engine::Fields& f) { f("label", label); }

void AppCaption::OnCreate() {
    engine::Strings::onLanguageChange().AddListener(this, [this] { Refresh(); });
    Refresh();
}

void AppCaption::Show(const BtApp& app, const std::string& caption) {
    if (caption.empty()) return;
    // Leaves one entry per app and moves an app shown again to the end: with A, B waiting, Show(A)
    // gives B, A.
    Done(app);
    waiting_.push_back({app.handle(), caption});
    Refresh();
}

void AppCaption::Done(const BtApp& app) {
    std::erase_if(waiting_, [&](const Waiting& w) { return w.app == app.handle(); });
    Refresh();
}

void AppCaption::Refresh() {
    // An app gone (worn out, its map rebuilt) takes its caption with it.
    std::erase_if(waiting_, [](const Waiting& w) { return !engine::HandleTable::Resolve(w.app); });
    shown_ = waiting_.empty() ? std::string() : engine::Strings::Get(waiting_.back().caption);
    if (engine::Text* t = label.get()) t->text = shown_;
}

AppCaption* AppCaption::Of(const BtApp& app) {
    // The row's canvas holds the board beside the row.
    engine::Transform* row = app.transform()->parent();
    engine::Transform* screen = row ? row->parent() : nullptr;
    return screen ? screen->gameObject()->GetComponentInChildren<AppCaption>(true) : nullptr;
}

}  // namespace Orvane
