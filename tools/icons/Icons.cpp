/*
 * Builds the phone's symbols as signed-distance shapes and paints them, along with the tutorial
 * finger and the counter badge, onto canvases. The glyph functions each combine primitives into
 * one Shape, the recipe lists pair such a shape with an output name and a face colour, and
 * PaintAppIcon turns a recipe into a finished picture. A glyph is filled in a single colour, so
 * its inner detail can show only as a hole or a gap, which makes the order of Union and Subtract
 * matter. The painters work from back to front, because a later fill is laid over the earlier
 * ones.
 */
#include "tools/icons/Icons.hpp"

#include <cmath>

namespace icons {

namespace {

Shape JumpGlyph() {
    // The shaft starts at y = 0.3, inside the arrowhead whose base is at 0.2, so the two join
    // without a gap.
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
    // The triangle's upper corners lie on the head's circle (0.48 across and 0.27 down from its
    // centre is about 0.55 away), so the point grows out of the head without a step. Change them
    // together with the circle.
    Shape pin = Union({Circle({0, 0.22f}, 0.55f), Polygon({{-0.48f, -0.05f}, {0.48f, -0.05f}, {0, -0.92f}})});
    return Subtract(pin, Circle({0, 0.22f}, 0.22f));
}

Shape WifiGlyph() {
    const Vec2 c{0, -0.62f};
    // The arcs share the dot's centre; radii 0.38 apart and a thickness of 0.17 leave a gap of
    // 0.21 between neighbouring arcs.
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

Shape FireGlyph() {  // a flame with its hot heart cut out
    Shape flame = Union({Circle({0, -0.38f}, 0.52f),
                         Polygon({{-0.52f, -0.3f}, {-0.56f, 0.3f}, {-0.26f, 0.06f}, {-0.12f, 0.62f}, {0.06f, 0.98f},
                                  {0.2f, 0.42f}, {0.46f, 0.68f}, {0.52f, -0.3f}})});
    Shape heart = Union({Circle({0, -0.45f}, 0.2f), Polygon({{-0.19f, -0.4f}, {0, 0.05f}, {0.19f, -0.4f}})});
    return Subtract(flame, heart);
}

Shape ElecGlyph() {  // a plug with its cable
    return Union({RoundedBox({0, 0.05f}, {0.42f, 0.3f}, 0.12f), Capsule({-0.2f, 0.35f}, {-0.2f, 0.82f}, 0.09f),
                  Capsule({0.2f, 0.35f}, {0.2f, 0.82f}, 0.09f), Capsule({0, -0.25f}, {0, -0.92f}, 0.1f)});
}

// Walks ten corners anticlockwise from straight up, 36 degrees apart, alternating the outer and
// inner radius to give five points. With centre (0.25, 0.25) and radii 0.62 and 0.27, the first
// corner is (0.25, 0.87) and the second about (0.09, 0.47).
Shape StarShape(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> corners;
    for (int i = 0; i < 10; ++i) {
        const float a = 1.5707963f + i * 0.6283185f;
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return Polygon(corners);
}

Shape ShootingStarGlyph() {  // a star with its trail
    return Union({StarShape({0.25f, 0.25f}, 0.62f, 0.27f), Capsule({-0.25f, -0.2f}, {-0.85f, -0.8f}, 0.08f),
                  Capsule({-0.02f, -0.35f}, {-0.45f, -0.9f}, 0.07f), Capsule({-0.4f, 0.02f}, {-0.9f, -0.4f}, 0.07f)});
}

// A ghost drifting up and to the right, its tail trailing down to the left: a leaning silhouette
// with a point, so it never reads as the round cog, pin or bubble beside it.
Shape SnapGlyph() {
    Shape head = Circle({0.15f, 0.38f}, 0.5f);
    Shape body = Polygon({{-0.35f, 0.36f}, {-0.32f, -0.05f}, {-0.55f, -0.5f}, {-0.88f, -0.92f}, {-0.3f, -0.66f},
                          {-0.04f, -0.76f}, {0.18f, -0.48f}, {0.46f, -0.56f}, {0.64f, 0.3f}});
    Shape eyes = Union({Circle({0, 0.42f}, 0.11f), Circle({0.34f, 0.4f}, 0.11f)});
    // The eyes are cut after head and body are joined: the body reaches about y = 0.34 under the
    // left eye, which goes down to 0.31, so cutting the head alone would leave that eye partly
    // filled.
    return Subtract(Union({head, body}), eyes);
}

Shape PhotoGlyph() {  // a camera
    Shape body = Union({RoundedBox({0, -0.12f}, {0.88f, 0.55f}, 0.16f), RoundedBox({-0.28f, 0.5f}, {0.3f, 0.16f}, 0.07f)});
    // The inner lens disc is added after the cut, or the cut would remove it too; a clear ring
    // 0.16 wide remains between 0.24 and 0.4.
    return Union({Subtract(body, Circle({0, -0.12f}, 0.4f)), Circle({0, -0.12f}, 0.24f)});
}

Shape TimeGlyph() {  // a clock
    return Union({Subtract(Circle({0, 0}, 0.88f), Circle({0, 0}, 0.7f)), Capsule({0, 0}, {0, 0.52f}, 0.09f),
                  Capsule({0, 0}, {0.38f, -0.16f}, 0.09f)});
}

Shape MusicGlyph() {  // two beamed notes
    // The beam's ends at x = -0.3 and 0.76 match the outer edges of the stems (-0.22 - 0.08 and
    // 0.68 + 0.08).
    return Union({Circle({-0.44f, -0.6f}, 0.26f), Circle({0.46f, -0.42f}, 0.26f),
                  Capsule({-0.22f, -0.58f}, {-0.22f, 0.62f}, 0.08f), Capsule({0.68f, -0.4f}, {0.68f, 0.8f}, 0.08f),
                  Polygon({{-0.3f, 0.52f}, {0.76f, 0.72f}, {0.76f, 0.96f}, {-0.3f, 0.78f}})});
}

Shape CrowdGlyph() {  // three people, the middle one in front
    Shape middle = Union({Circle({0, 0.36f}, 0.28f), RoundedBox({0, -0.42f}, {0.46f, 0.34f}, 0.3f)});
    Shape sides = Union({Circle({-0.6f, 0.24f}, 0.22f), RoundedBox({-0.62f, -0.42f}, {0.34f, 0.28f}, 0.24f),
                         Circle({0.6f, 0.24f}, 0.22f), RoundedBox({0.62f, -0.42f}, {0.34f, 0.28f}, 0.24f)});
    // Cutting the grown middle figure out of the sides leaves a gap of 0.08 around it; in one flat
    // colour the three would otherwise merge into a single blob.
    return Union({Subtract(sides, Grow(middle, 0.08f)), middle});
}

Shape CallPresidentGlyph() {  // a telephone handset under a star
    const Vec2 c{0, -0.72f};
    Shape pad = RoundedBox({0, 0}, {0.2f, 0.3f}, 0.14f);
    // Each pad is turned while still at the origin and then moved, because Rotate turns about the
    // origin and would swing a pad that had already been moved. The pads cover the arc's ends,
    // near (0.67, -0.15) and its mirror image.
    return Union({Arc(c, 0.88f, 50, 0.32f), Offset(Rotate(pad, 40), {0.7f, -0.32f}),
                  Offset(Rotate(pad, -40), {-0.7f, -0.32f}), StarShape({0, 0.58f}, 0.38f, 0.16f)});
}

Shape SettingsGlyph() {  // a cog
    std::vector<Shape> parts{Circle({0, 0}, 0.58f)};
    // A tooth spans y = 0.5 to 0.9, so its foot is sunk into the disc of radius 0.58, and the turn
    // about the origin carries it round the rim in steps of 45 degrees.
    for (int k = 0; k < 8; ++k) parts.push_back(Rotate(RoundedBox({0, 0.7f}, {0.16f, 0.2f}, 0.05f), k * 45.0f));
    return Subtract(Union(parts), Circle({0, 0}, 0.24f));
}

Shape WhatsPhoneGlyph() {  // a chat bubble with three dots
    Shape bubble = Union({RoundedBox({0, 0.12f}, {0.9f, 0.64f}, 0.46f),
                          Polygon({{-0.6f, -0.3f}, {-0.8f, -0.92f}, {-0.08f, -0.44f}})});
    return Subtract(bubble, Union({Circle({-0.42f, 0.12f}, 0.13f), Circle({0, 0.12f}, 0.13f), Circle({0.42f, 0.12f}, 0.13f)}));
}

// `half` runs to the centre of each round end, so an arm reaches 0.085 further: 0.24 gives 0.325.
Shape PlusSign(Vec2 at, float half) {
    return Union({Capsule({at.x - half, at.y}, {at.x + half, at.y}, 0.085f), Capsule({at.x, at.y - half}, {at.x, at.y + half}, 0.085f)});
}

Shape MinusSign(Vec2 at, float half) { return Capsule({at.x - half, at.y}, {at.x + half, at.y}, 0.085f); }

Shape PhoneOutline(Vec2 centre, Vec2 half) {
    // The opening sits 0.02 above the centre, which makes the bottom border 0.18 thick against
    // 0.14 at the top and 0.1 at the sides. `half` must stay above (0.1, 0.16) for an opening to
    // remain.
    return Subtract(RoundedBox(centre, half, 0.14f), RoundedBox({centre.x, centre.y + 0.02f}, {half.x - 0.1f, half.y - 0.16f}, 0.05f));
}

// A speed dial with its needle leaning `lean` degrees from straight up (right is faster).
Shape Dial(float lean) {
    const Vec2 c{-0.14f, -0.5f};
    const float a = lean * 3.14159265f / 180;
    // Sine goes to x and cosine to y because the lean is measured from straight up, clockwise, the
    // opposite sense to Rotate. A lean of 55 puts the needle's tip near (0.27, -0.21).
    return Union({Arc(c, 0.66f, 90, 0.15f), Capsule(c, {c.x + 0.5f * std::sin(a), c.y + 0.5f * std::cos(a)}, 0.09f),
                  Circle(c, 0.14f)});
}

}  // namespace

std::vector<IconRecipe> ScreenButtons() {
    // The large and the small phone both stand on y = -0.82 (-0.08 - 0.74 and -0.3 - 0.52), so
    // only their size tells them apart.
    return {
        {"Screens/SizePlus", "#5B8DEF", Union({PhoneOutline({-0.22f, -0.08f}, {0.42f, 0.74f}), PlusSign({0.6f, 0.58f}, 0.24f)})},
        {"Screens/SizeMinus", "#5B8DEF", Union({PhoneOutline({-0.22f, -0.3f}, {0.3f, 0.52f}), MinusSign({0.6f, 0.58f}, 0.24f)})},
        {"Screens/SpeedPlus", "#FF9F43", Union({Dial(55), PlusSign({0.62f, 0.6f}, 0.24f)})},
        {"Screens/SpeedMinus", "#FF9F43", Union({Dial(-55), MinusSign({0.62f, 0.6f}, 0.24f)})},
        {"Screens/Back", "#8E9AAF", Union({Polygon({{-0.85f, 0}, {-0.2f, 0.62f}, {-0.2f, -0.62f}}), Capsule({-0.4f, 0}, {0.72f, 0}, 0.18f)})},
    };
}

// Names must stay distinct, since each becomes an output path, and colours well formed, since Hex
// ignores a failed parse.
std::vector<IconRecipe> AppIcons() {
    return {
        {"Apps/BtJump", "#3FA4F0", JumpGlyph()},          {"Apps/BtSpeed", "#FF7A45", SpeedGlyph()},
        {"Apps/BtPlane", "#21C2D6", PlaneGlyph()},        {"Apps/BtGPS", "#4CBF6B", GpsGlyph()},
        {"Apps/BtWifi", "#8A63D2", WifiGlyph()},          {"Apps/BtLandscape", "#F5B72E", LandscapeGlyph()},
        {"Apps/BtShape", "#EE5A92", ShapeGlyph()},
        {"Apps/BtFire", "#E53935", FireGlyph()},          {"Apps/BtElec", "#3949AB", ElecGlyph()},
        {"Apps/BtShootingStar", "#16213E", ShootingStarGlyph()}, {"Apps/BtSnap", "#607D8B", SnapGlyph()},
        {"Apps/BtPhoto", "#8D6E63", PhotoGlyph()},        {"Apps/BtTime", "#00897B", TimeGlyph()},
        {"Apps/BtMusic", "#C0CA33", MusicGlyph()},        {"Apps/BtDiscord", "#AD1457", CrowdGlyph()},
        {"Apps/BtCallPresident", "#D94B4B", CallPresidentGlyph()}, {"Apps/BtSettings", "#7D8BA3", SettingsGlyph()},
        {"Apps/BtWhatsPhone", "#2DBE8C", WhatsPhoneGlyph()},
    };
}

Canvas PaintAppIcon(const IconRecipe& recipe, int size) {
    const Color base = Hex(recipe.color);
    // Clear pixels take the face colour, so filtering at the icon's edge blends towards it and not
    // towards a foreign colour.
    Canvas canvas(size, base);
    const Vec2 half{0.94f, 0.9f};
    // The rim has the face's size but sits 0.09 lower, so it shows only as a dark lip under the
    // face (down to -0.95 against -0.86).
    canvas.Fill(RoundedBox({0, -0.05f}, half, 0.36f), Color::Lerp(base, Color::Black(), 0.28f));
    canvas.FillGradient(RoundedBox({0, 0.04f}, half, 0.36f), Color::Lerp(base, Color::White(), 0.3f), base);
    // Scaling comes first, as it would shrink the shift as well; 0.04 then centres the glyph on
    // the face. A tip at y = 0.95 lands at about 0.57.
    Shape glyph = Offset(Scale(recipe.glyph, 0.56f), {0, 0.04f});
    canvas.Fill(Offset(glyph, {0, -0.045f}), Color::Lerp(base, Color::Black(), 0.45f).WithAlpha(0.45f));
    canvas.Fill(glyph, Color::White());
    return canvas;
}

Canvas PaintFinger(int size) {
    Shape hand = Union({Capsule({0, 0.72f}, {0, -0.05f}, 0.17f), RoundedBox({0.12f, -0.42f}, {0.36f, 0.36f}, 0.16f),
                        Capsule({-0.26f, -0.28f}, {-0.5f, -0.02f}, 0.12f)});
    // The hand is scaled before it is grown, so the outline keeps its full 0.07, about 6.7 pixels
    // in a picture 192 wide.
    hand = Scale(hand, 0.85f);
    Canvas canvas(size, Color::White());
    canvas.Fill(Offset(Grow(hand, 0.09f), {0.03f, -0.05f}), Color(0, 0, 0, 0.25f));
    canvas.Fill(Grow(hand, 0.07f), Hex("#263446"));
    canvas.Fill(hand, Color::White());
    return canvas;
}

}  // namespace icons

namespace icons {

// Stacks three discs over a shadow-first base: the white one at 0.94 and the red one at 0.78 leave
// a rim of 0.16, and the shadow, 0.04 lower, still ends inside the picture at -0.98.
Canvas PaintBadge(int size) {
    Canvas canvas(size, Hex("#E53935"));
    canvas.Fill(Circle({0, -0.04f}, 0.94f), Color(0, 0, 0, 0.25f));
    canvas.Fill(Circle({0, 0}, 0.94f), Color::White());
    canvas.Fill(Circle({0, 0}, 0.78f), Hex("#E53935"));
    return canvas;
}

}  // namespace icons
