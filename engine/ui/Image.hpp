// Image: a sprite (or plain colour when it has none) drawn over the widget's rectangle, whole,
// nine-sliced (corners kept at their size) or partly filled (gauges, radial timers).
#pragma once

#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiAssets.hpp"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Simple and filled images keep the sprite's aspect, fitted inside the rectangle at the pivot.
    bool preserveAspect = false;
    // Sliced images: sprite pixels per canvas unit of the border (2 halves the corners).
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);

    // Sizes the rectangle to the sprite's size in pixels.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) override;
    float PreferredSize(int axis) const override;
    void Reflect(Fields& f) override;
    void OnCopied(const Component& source) override;

private:
    void Simple(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax);
    void Sliced(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax);
    void Filled(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax);
    void Radial(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax);
    UiRect DrawRect() const;

    float fillAmount_ = 1;
    UiAssetPath spritePath_{typeid(Sprite).name()};
};

template <>
struct EnumTraits<Image::Type> {
    static const EnumInfo& Info();
};
template <>
struct EnumTraits<Image::FillMethod> {
    static const EnumInfo& Info();
};

}  // namespace engine
