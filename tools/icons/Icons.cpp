#include "tools/icons/Icons.hpp"

namespace icons {

namespace {

Color Hex(const char* text) {
    Color c;
    Color::FromHex(text, c);
    return c;
}

Shape JumpGlyph() {
    return Union({Polygon({{0, 0.85f}, {-0.55f, 0.2f}, {0.55f, 0.2f}}), Capsule({0, 0.3f}, {0, -0.35f}, 0.17f),
                  Capsule({-0.6f, -0.78f}, {0.6f, -0.78f}, 0.1f)});
}

Shape SpeedGlyph() {  // a lightning bolt
    return Polygon({{0.2f, 0.95f}, {-0.55f, -0.08f}, {-0.04f, -0.08f}, {-0.2f, -0.95f}, {0.55f, 0.1f}, {0.04f, 0.1f}});
}

Shape PlaneGlyph() {
    return Union({Capsule({0, 0.82f}, {0, -0.62f}, 0.14f),
                  Polygon({{0, 0.34f}, {0.9f, -0.12f}, {0.9f, -0.28f}, {0, -0.08f}, {-0.9f, -0.28f}, {-0.9f, -0.12f}}),
                  Polygon({{0, -0.42f}, {0.38f, -0.68f}, {0.38f, -0.8f}, {0, -0.68f}, {-0.38f, -0.8f}, {-0.38f, -0.68f}})});
}

Shape GpsGlyph() {  // a map pin
    Shape pin = Union({Circle({0, 0.22f}, 0.55f), Polygon({{-0.48f, -0.05f}, {0.48f, -0.05f}, {0, -0.92f}})});
    return Subtract(pin, Circle({0, 0.22f}, 0.22f));
}

Shape WifiGlyph() {
    const Vec2 c{0, -0.62f};
    return Union({Circle(c, 0.15f), Arc(c, 0.5f, 45, 0.17f), Arc(c, 0.88f, 45, 0.17f), Arc(c, 1.26f, 45, 0.17f)});
}

Shape LandscapeGlyph() {  // mountains under the sun
    return Union({Polygon({{-0.95f, -0.62f}, {-0.3f, 0.28f}, {0.02f, -0.12f}, {0.4f, 0.5f}, {0.95f, -0.62f}}),
                  Circle({-0.5f, 0.62f}, 0.2f), Capsule({-0.95f, -0.8f}, {0.95f, -0.8f}, 0.08f)});
}

Shape ShapeGlyph() {  // a ball, a box and a pyramid
    return Union({Circle({-0.42f, 0.38f}, 0.38f), RoundedBox({0.45f, 0.38f}, {0.34f, 0.34f}, 0.08f),
                  Polygon({{-0.5f, -0.88f}, {0.5f, -0.88f}, {0, -0.08f}})});
}

}  // namespace

std::vector<IconRecipe> AppIcons() {
    return {
        {"Apps/BtJump", "#3FA4F0", JumpGlyph()},          {"Apps/BtSpeed", "#FF7A45", SpeedGlyph()},
        {"Apps/BtPlane", "#21C2D6", PlaneGlyph()},        {"Apps/BtGPS", "#4CBF6B", GpsGlyph()},
        {"Apps/BtWifi", "#8A63D2", WifiGlyph()},          {"Apps/BtLandscape", "#F5B72E", LandscapeGlyph()},
        {"Apps/BtShape", "#EE5A92", ShapeGlyph()},
    };
}

Canvas PaintAppIcon(const IconRecipe& recipe, int size) {
    const Color base = Hex(recipe.color);
    Canvas canvas(size, base);
    const Vec2 half{0.94f, 0.9f};
    canvas.Fill(RoundedBox({0, -0.05f}, half, 0.36f), Color::Lerp(base, Color::Black(), 0.28f));
    canvas.FillGradient(RoundedBox({0, 0.04f}, half, 0.36f), Color::Lerp(base, Color::White(), 0.3f), base);
    Shape glyph = Offset(Scale(recipe.glyph, 0.56f), {0, 0.04f});
    canvas.Fill(Offset(glyph, {0, -0.045f}), Color::Lerp(base, Color::Black(), 0.45f).WithAlpha(0.45f));
    canvas.Fill(glyph, Color::White());
    return canvas;
}

Canvas PaintFinger(int size) {
    Shape hand = Union({Capsule({0, 0.72f}, {0, -0.05f}, 0.17f), RoundedBox({0.12f, -0.42f}, {0.36f, 0.36f}, 0.16f),
                        Capsule({-0.26f, -0.28f}, {-0.5f, -0.02f}, 0.12f)});
    hand = Scale(hand, 0.85f);
    Canvas canvas(size, Color::White());
    canvas.Fill(Offset(Grow(hand, 0.09f), {0.03f, -0.05f}), Color(0, 0, 0, 0.25f));
    canvas.Fill(Grow(hand, 0.07f), Hex("#263446"));
    canvas.Fill(hand, Color::White());
    return canvas;
}

}  // namespace icons
