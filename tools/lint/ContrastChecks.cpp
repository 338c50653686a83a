#include "tools/lint/ContrastChecks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/RenderSettings.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace Orvane {

namespace {

struct SceneColour {
    const char* what;
    engine::Color color;
};

// The 3D view behind a text that no panel covers: the sky overhead and the cream road (the
// "Road" material), the two colours most of the screen shows during a run.
const SceneColour kSceneBehind[] = {
    {"the sky", engine::EnvironmentLook{}.skyTop},
    {"the road", {0xF4 / 255.0f, 0xD7 / 255.0f, 0xAE / 255.0f}},
};

double Linear(float channel) {
    double c = std::clamp(double(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const engine::Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

std::string Hex(const engine::Color& c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// The canvas-space box an element covers (world corners, so nested canvases agree).
engine::UiRect Box(engine::RectTransform& rt) {
    engine::Vec3 corners[4];
    rt.GetWorldCorners(corners);
    engine::Vec2 lo{corners[0].x, corners[0].y}, hi = lo;
    for (const engine::Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return engine::UiRect::MinMax(lo, hi);
}

bool IsAncestorOf(const engine::GameObject& a, const engine::GameObject& b) {
    for (engine::Transform* t = b.transform()->parent(); t; t = t->parent())
        if (t->gameObject() == &a) return true;
    return false;
}

// Whether `image` shows whenever `text` does: every object on its way up to what the two share is
// switched on (an inactive sibling screen is not behind the text).
bool ShowsWith(const engine::Image& image, const engine::Text& text) {
    if (!image.enabled()) return false;
    for (engine::GameObject* go = image.gameObject(); go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
        if (go == text.gameObject() || IsAncestorOf(*go, *text.gameObject())) return true;
        if (!go->activeSelf()) return false;
    }
    return true;
}

// The images a text's canvas draws before it that cover the text's middle, in drawing order.
std::vector<engine::Image*> ImagesBehind(engine::Canvas& canvas, engine::Text& text) {
    std::vector<engine::Image*> behind;
    engine::Vec2 middle = Box(*text.rectTransform()).center();
    for (engine::Graphic* g : canvas.gameObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        if (g == &text) break;
        auto* image = dynamic_cast<engine::Image*>(g);
        if (!image || image->color.a <= 0 || !image->rectTransform() || !ShowsWith(*image, text)) continue;
        if (Box(*image->rectTransform()).Contains(middle)) behind.push_back(image);
    }
    return behind;
}

}  // namespace

double ContrastRatio(const engine::Color& a, const engine::Color& b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::Color Over(const engine::Color& top, const engine::Color& below) {
    float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

std::vector<std::string> CheckTextContrast(const engine::Template& t) {
    std::vector<std::string> problems;
    engine::GameObject* root = t.root();
    if (!root) return problems;
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
        engine::Canvas* canvas = text->canvas() ? text->canvas()->rootCanvas() : nullptr;
        if (!canvas || !text->rectTransform()) continue;
        std::vector<engine::Image*> images = ImagesBehind(*canvas, *text);
        // The worst of what may show through; an opaque panel hides the scene, so one look serves.
        double worst = 1e9;
        engine::Color worstBehind;
        const char* sceneSeen = nullptr;
        for (const SceneColour& scene : kSceneBehind) {
            engine::Color behind = scene.color;
            bool seen = true;
            for (engine::Image* image : images) {
                behind = Over(image->color, behind);
                if (image->color.a >= 1) seen = false;
            }
            double ratio = ContrastRatio(Over(text->color, behind), behind);
            if (ratio < worst) {
                worst = ratio;
                worstBehind = behind;
                sceneSeen = seen ? scene.what : nullptr;
            }
            if (!seen) break;
        }
        if (worst >= kMinTextContrast) continue;
        std::string where = images.empty() ? "" : " on " + images.back()->transform()->Path();
        if (sceneSeen) where += std::string(" over ") + sceneSeen;
        problems.push_back(fmt::format("{}: {} text on {}{} has a contrast of {:.1f}:1, below {:.1f}:1",
                                       text->transform()->Path(), Hex(text->color), Hex(worstBehind), where, worst,
                                       kMinTextContrast));
    }
    return problems;
}

}  // namespace Orvane
