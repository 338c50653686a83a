// How widgets named in templates find their sprites and fonts ("res:Sprites/Button"). The UI does
// not load files itself: the app installs loaders (over the resources layer); without one a font
// path is read as a font file and a sprite path resolves to nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

class Font;

struct UiAssets {
    static inline std::function<std::shared_ptr<Sprite>(const std::string& path)> loadSprite;
    static inline std::function<std::shared_ptr<Font>(const std::string& path)> loadFont;

    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    static std::shared_ptr<Font> LoadFont(const std::string& path);
};

// A widget's resource path field. `changed` is raised when a template or a copy writes the path;
// the widget then resolves it.
class UiAssetPath final : public AssetRefBase {
public:
    explicit UiAssetPath(const char* kind) : kind_(kind) {}
    const char* KindName() const override { return kind_; }
    void Invalidate() override { changed = true; }
    bool changed = false;

private:
    const char* kind_;
};

}  // namespace engine
