/*
 * Sets single edges of a widget's rectangle and makes copies of textures and sprites, with each
 * helper first passing its argument through Present, which logs a null so that the helper can stop
 * there.
 */
#include "engine/ui/OvExtensions.hpp"

#include "engine/log/Log.hpp"

using engine::Log;
using engine::Vec2;

namespace {
// `what` names the calling helper in the log; the result is true when the pointer can be used.
bool Present(const void* p, const char* what) {
    if (!p) Log::Error("{}: the argument is null", what);
    return p != nullptr;
}
}  // namespace

void OvWidgetRectExtensions::SetLeft(engine::RectTransform* rect, float left) {
    if (Present(rect, "OvWidgetRectExtensions.SetLeft")) rect->setOffsetMin({left, rect->offsetMin().y});
}

void OvWidgetRectExtensions::SetRight(engine::RectTransform* rect, float right) {
    // The sign flips because offsets grow to the right: 20 stores -20, an edge 20 units inside its
    // anchor.
    if (Present(rect, "OvWidgetRectExtensions.SetRight")) rect->setOffsetMax({-right, rect->offsetMax().y});
}

void OvWidgetRectExtensions::SetTop(engine::RectTransform* rect, float top) {
    if (Present(rect, "OvWidgetRectExtensions.SetTop")) rect->setOffsetMax({rect->offsetMax().x, -top});
}

void OvWidgetRectExtensions::SetBottom(engine::RectTransform* rect, float bottom) {
    if (Present(rect, "OvWidgetRectExtensions.SetBottom")) rect->setOffsetMin({rect->offsetMin().x, bottom});
}

std::shared_ptr<engine::Texture> OvTextureExtensions::Duplicate(const std::shared_ptr<engine::Texture>& texture) {
    if (!Present(texture.get(), "OvTextureExtensions.Duplicate")) return nullptr;
    auto copy = std::make_shared<engine::Texture>(texture->width(), texture->height(), engine::Color::Clear(),
                                                  texture->format());
    // Replaces the clear fill from the constructor; size and format already match the source.
    copy->mutablePixels() = texture->pixels();
    copy->name = texture->name;
    copy->filterLinear = texture->filterLinear;
    return copy;
}

std::shared_ptr<engine::Sprite> OvSpriteExtensions::Duplicate(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!Present(sprite.get(), "OvSpriteExtensions.Duplicate")) return nullptr;
    // A sprite without a texture is logged by this call and yields null.
    auto texture = OvTextureExtensions::Duplicate(sprite->texture);
    if (!texture) return nullptr;
    auto copy = engine::Sprite::Create(texture, 0, 0, static_cast<float>(texture->width()),
                                       static_cast<float>(texture->height()), Vec2{0.5f, 0.5f});
    copy->name = sprite->name;
    return copy;
}
