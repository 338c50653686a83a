/*
 * Resolves sprite and font paths through the installed loaders. An empty path gives null before a
 * loader is asked, and a loader's result is returned unchanged, null included.
 */
#include "engine/ui/UiAssets.hpp"

#include "engine/log/Log.hpp"
#include "engine/ui/Font.hpp"

namespace engine {

std::shared_ptr<Sprite> UiAssets::LoadSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    if (loadSprite) return loadSprite(path);
    Log::Warning("no sprite loader installed; sprite '{}' not loaded", path);
    return nullptr;
}

std::shared_ptr<Font> UiAssets::LoadFont(const std::string& path) {
    if (path.empty()) return nullptr;
    if (loadFont) return loadFont(path);
    return Font::Load(path);
}

}  // namespace engine
