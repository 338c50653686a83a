/*
 * Measures the texts of a template against their rectangles and returns a sentence for each that
 * does not fit. Overlay canvases must get their reference size first, since the rectangles are
 * measured after that.
 */
#include "tools/lint/TextChecks.hpp"

#include <fmt/format.h>

#include "engine/resources/Template.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"

namespace Orvane {

namespace {

// Screen overlays are sized from the screen at run time; the linter measures them on the
// reference screen, the layout every template is drawn for.
void SizeOverlaysForReferenceScreen(engine::GameObject& root) {
    // These are static values, so the reference size stays set after the check.
    engine::Screen::width = static_cast<int>(engine::Canvas::kReferenceResolution.x);
    engine::Screen::height = static_cast<int>(engine::Canvas::kReferenceResolution.y);
    for (engine::Canvas* c : root.GetComponentsInChildren<engine::Canvas>(true))
        if (c->isOverlay() && c->isRootCanvas()) c->UpdateRootRect();
}

}  // namespace

std::vector<std::string> CheckTexts(const engine::Template& t) {
    std::vector<std::string> problems;
    engine::GameObject* root = t.root();
    if (!root) return problems;
    SizeOverlaysForReferenceScreen(*root);
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
        auto* rt = text->rectTransform();
        if (!rt) continue;
        // Both samples are tried, so one object can be reported twice; an empty sample is skipped.
        for (const std::string* sample : {&text->text, &text->longestText}) {
            if (sample->empty() || text->Fits(*sample)) continue;
            engine::UiRect r = rt->rect();
            // With best fit on, the text may shrink, so the size named is the smallest allowed.
            problems.push_back(fmt::format("{}: the text \"{}\" does not fit its {:.0f}x{:.0f} rectangle at size {}",
                                           rt->Path(), *sample, r.width, r.height,
                                           text->resizeTextForBestFit ? text->resizeTextMinSize : text->fontSize));
        }
    }
    return problems;
}

}  // namespace Orvane
