/*
 * Judges a template's texts in two ways: whether every sample fits its rectangle, and how many
 * pixels high the letters are on the phone. CheckTexts gives the overlay canvases their reference
 * size, expands keys and placeholders into samples, and measures each one. CheckTextSizes takes
 * the font size through the canvas scale or the camera of a ReadingView. It lays nothing out
 * itself, so on the same template it should follow CheckTexts.
 */
#include "tools/lint/TextChecks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.hpp"
#include "engine/resources/Template.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/render/Camera.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

namespace {

// Screen overlays are sized from the screen at run time; the linter measures them on the
// reference screen, the layout every template is drawn for.
void SizeOverlaysForReferenceScreen(engine::GameObject& root) {
    // The screen size is static and is not put back, so code that runs later sees the reference
    // size too.
    engine::Screen::width = static_cast<int>(engine::Canvas::kReferenceResolution.x);
    engine::Screen::height = static_cast<int>(engine::Canvas::kReferenceResolution.y);
    for (engine::Canvas* c : root.GetComponentsInChildren<engine::Canvas>(true))
        if (c->isOverlay() && c->isRootCanvas()) c->UpdateRootRect();
}

// The keys a text's key stands for: itself, or every key of its family.
std::vector<std::string> KeysOf(const std::string& key, const engine::StringTable* english) {
    // "app.*" leaves the prefix "app.", which picks every English key that starts with it. Without
    // a table the family stays empty, and CheckTexts reports that.
    if (!key.ends_with('*')) return {key};
    std::vector<std::string> keys;
    std::string prefix = key.substr(0, key.size() - 1);
    if (english)
        for (const auto& e : english->entries())
            if (e.key.starts_with(prefix)) keys.push_back(e.key);
    return keys;
}

// The pattern filled with the longest values the game puts in it.
std::vector<std::string> Filled(const std::string& pattern, int longestNumber) {
    const std::string& lang = engine::Strings::language();
    std::vector<std::pair<std::string, std::string>> values;
    // The language placeholder is kept out of the shared values because it has many fillings: with
    // three languages the pattern yields three samples, otherwise just one.
    bool byLanguage = false;
    for (const std::string& name : engine::Strings::Placeholders(pattern)) {
        std::string number = engine::Strings::Number(longestNumber, lang);
        if (name == "language") byLanguage = true;
        else if (name.ends_with("_m")) values.emplace_back(name, engine::Strings::Fill("unit.metres", {{"m", number}}));
        else values.emplace_back(name, number);
    }
    if (!byLanguage) return {engine::Strings::FillPattern(pattern, values)};
    std::vector<std::string> out;
    for (const engine::Language& l : engine::Strings::Languages()) {
        // Each language fills a fresh copy, so names do not pile up in the list.
        auto withName = values;
        withName.emplace_back("language", l.name);
        out.push_back(engine::Strings::FillPattern(pattern, withName));
    }
    return out;
}

// A language placeholder needs no number, since Filled takes it from the language list.
bool NeedsNumber(const std::string& pattern) {
    for (const std::string& name : engine::Strings::Placeholders(pattern))
        if (name != "language") return true;
    return false;
}

}  // namespace

std::vector<std::string> CheckTexts(const engine::Template& t, const engine::StringTable* english) {
    std::vector<std::string> problems;
    engine::GameObject* root = t.root();
    if (!root) return problems;
    SizeOverlaysForReferenceScreen(*root);
    // The tag goes only on misfits, which depend on the language. Messages without it read alike
    // in each language, so a caller that drops duplicates prints them once.
    std::string tag = english ? "[" + engine::Strings::language() + "] " : "";
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
        auto* rt = text->rectTransform();
        if (!rt) continue;
        std::vector<std::string> samples;
        if (text->key.empty()) {
            // Either of the two may be empty; the measuring loop skips empty samples.
            samples = {text->text, text->longestText};
        } else {
            std::vector<std::string> keys = KeysOf(text->key, english);
            if (keys.empty()) problems.push_back(fmt::format("{}: no key of the family '{}'", rt->Path(), text->key));
            for (const std::string& k : keys) {
                // Existence is judged by the English table whatever language is set. A missing key
                // is reported, and what Get returns for it is still measured.
                if (english && !english->Find(k)) problems.push_back(fmt::format("{}: no text '{}' in the tables", rt->Path(), k));
                const std::string& pattern = engine::Strings::Get(k);
                if (NeedsNumber(pattern) && text->longestNumber <= 0)
                    problems.push_back(fmt::format("{}: '{}' takes a number, the text names no longestNumber", rt->Path(), k));
                for (std::string& s : Filled(pattern, text->longestNumber)) samples.push_back(std::move(s));
            }
        }
        for (const std::string& sample : samples) {
            if (sample.empty() || text->Fits(sample)) continue;
            engine::UiRect r = rt->rect();
            problems.push_back(fmt::format("{}{}: the text \"{}\" does not fit its {:.0f}x{:.0f} rectangle at size {}", tag,
                                           rt->Path(), sample, r.width, r.height,
                                           text->resizeTextForBestFit ? text->resizeTextMinSize : text->fontSize));
        }
    }
    return problems;
}

namespace {

// The overlay's canvas units to screen pixels on the phone the sizes are checked at.
float OverlayScaleOnPhone(const engine::Canvas& c) {
    // A size of zero or less has no usable ratio or logarithm, so one unit counts as one pixel.
    if (c.referenceResolution.x <= 0 || c.referenceResolution.y <= 0) return 1;
    // Blending logarithms weighs halving and doubling alike. For a 780x422 reference the ratios
    // are 0.5 and 2; a match of 0.5 averages -1 and 1 to 0, giving scale 1, where a plain average
    // would give 1.25. A match of 0 takes the width alone, 1 the height alone.
    float logW = std::log2(ReadingView::kScreenWidth / c.referenceResolution.x);
    float logH = std::log2(ReadingView::kScreenHeight / c.referenceResolution.y);
    return std::exp2(logW + (logH - logW) * std::clamp(c.matchWidthOrHeight, 0.0f, 1.0f));
}

// rfind from position 0 can match only at the start, which makes it a prefix test.
bool StandsOnTheRoad(const std::string& path) { return path.rfind("Course/", 0) == 0 || path.rfind("Maps/", 0) == 0; }

// The height a text's letters are drawn at on the phone, in pixels: its font size (the smallest
// best fit may give it) through the canvas it is drawn on.
float PixelHeight(const engine::Text& text, const std::string& path, const ReadingView& view) {
    float size = static_cast<float>(text.resizeTextForBestFit ? text.resizeTextMinSize : text.fontSize);
    const engine::Transform* tr = text.transform();
    engine::Canvas* canvas = text.canvas();
    if (canvas && canvas->isOverlay()) {
        // The text's world scale includes the canvas's, which is divided out so that the phone's
        // scale can take its place. Canvas 0.5 and text 1 leave 2; size 20 at a phone scale of 0.5
        // is then 20 px.
        float canvasScale = canvas->transform()->lossyScale().y;
        float own = canvasScale != 0 ? tr->lossyScale().y / canvasScale : 1;
        return size * own * OverlayScaleOnPhone(*canvas);
    }
    float metres = size * tr->lossyScale().y;
    // In the default view the row is about 7.86 m deep, where a metre covers some 86 px; at 0.003
    // m a unit, an unscaled text of size 47 comes to about 12.1 px.
    if (!canvas) return metres * view.appRowScale * view.PixelsPerMetreAt(view.appRow);  // an app on the phone's row
    if (StandsOnTheRoad(path))
        return metres * view.PixelsPerMetreAt(view.camera + view.forward * ReadingView::kRoadReadingDistance);
    // Anything else in the world rides on the runner: the runner's own template places it, a screen
    // of its own is shown over the phone.
    bool onTheRunner = text.gameObject()->transform()->root()->gameObject()->GetComponent<Player>() != nullptr;
    return metres * view.PixelsPerMetreAt(onTheRunner ? tr->position() : view.appRow);
}

}  // namespace

ReadingView ReadingView::FromResources() {
    ReadingView view;
    if (auto main = engine::Resources::Load<engine::Template>("Scenes/Main")) {
        // The camera's place is the follow offset, which is measured from the runner; only the
        // angle and direction come from the lens. Each value found replaces its default
        // separately.
        if (auto* follow = main->root()->GetComponentInChildren<CameraFollow>(true)) view.camera = follow->runOffset;
        if (auto* lens = main->root()->GetComponentInChildren<engine::Camera>(true)) {
            view.fieldOfView = lens->fieldOfView;
            view.forward = lens->transform()->forward();
        }
    }
    if (auto runner = engine::Resources::Load<engine::Template>("Runner/Player")) {
        if (auto* row = runner->root()->transform()->Find("Runner/PhoneHolder/AppScreen")) {
            view.appRow = row->position();
            view.appRowScale = row->lossyScale().y;
        }
    }
    return view;
}

float ReadingView::PixelsPerMetreAt(const engine::Vec3& world) const {
    // Depth runs along the viewing direction, not straight to the point. The floor of 0.1 m keeps
    // points beside or behind the camera from giving a zero or negative divisor.
    float depth = std::max(0.1f, engine::Vec3::Dot(world - camera, forward));
    // The focal length in pixels: 64 degrees on 844 px gives 422 / tan(32°), about 675, so a metre
    // at 15 m depth covers about 45 px.
    float focal = kScreenHeight * 0.5f / std::tan(fieldOfView * 0.5f * engine::kDeg2Rad);
    return focal / depth;
}

std::vector<std::string> CheckTextSizes(const engine::Template& t, const std::string& path, const ReadingView& view) {
    std::vector<std::string> problems;
    engine::GameObject* root = t.root();
    if (!root) return problems;
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
        // Used only in the message; the height does not depend on which text is shown.
        const std::string& shown = text->text.empty() ? text->longestText : text->text;
        float px = PixelHeight(*text, path, view);
        // The small tolerance lets a text pass that rounding puts just under the limit, such as
        // 11.9995 px.
        if (px + 1e-3f >= ReadingView::kSmallestTextPx) continue;
        problems.push_back(fmt::format("{}: the text \"{}\" is {:.1f} px high at {}x{} ({:.0f} px at least)",
                                       text->transform()->Path(), shown, px, ReadingView::kScreenWidth,
                                       ReadingView::kScreenHeight, ReadingView::kSmallestTextPx));
    }
    return problems;
}

}  // namespace Orvane
