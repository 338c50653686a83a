/*
 * Paints full-colour pictures straight onto a canvas, layer over layer from back to front, and
 * lists them with their output paths. ScreenPictures hands out functions, not finished canvases,
 * so the caller picks the size and nothing is painted until it calls one. The shapes are given in
 * unit space with y up, so the same numbers serve whatever size is asked for.
 */
#include "tools/icons/Pictures.hpp"

namespace icons {

namespace {

// A kindly grey-haired leader in a dark suit and red tie, in a round frame.
Canvas PaintPresident(int size) {
    Canvas canvas(size, Hex("#9CC8F5"));
    const Shape frame = Circle({0, 0}, 0.97f);
    canvas.Fill(frame, Color::White());
    const Shape inside = Circle({0, 0}, 0.89f);
    canvas.FillGradient(inside, Hex("#D8ECFF"), Hex("#8DBDF0"));
    const Color skin = Hex("#F6C9A0");
    // The shoulders' box reaches down to -1.48, so it is clipped to the inner disc; otherwise the
    // suit would spill over the white frame.
    canvas.Fill(Intersect(RoundedBox({0, -0.98f}, {0.78f, 0.5f}, 0.42f), inside), Hex("#2B3A67"));
    canvas.Fill(Polygon({{-0.24f, -0.48f}, {0.24f, -0.48f}, {0, -0.9f}}), Color::White());
    canvas.Fill(Polygon({{-0.07f, -0.5f}, {0.07f, -0.5f}, {0.11f, -0.78f}, {0, -0.9f}, {-0.11f, -0.78f}}), Hex("#D63A3A"));
    canvas.Fill(RoundedBox({0, -0.4f}, {0.15f, 0.12f}, 0.05f), Color::Lerp(skin, Color::Black(), 0.1f));
    // The ears go first: the head, 0.43 wide to each side, then covers their inner halves.
    canvas.Fill(Circle({-0.44f, 0.06f}, 0.1f), skin);
    canvas.Fill(Circle({0.44f, 0.06f}, 0.1f), skin);
    canvas.Fill(Circle({0, 0.06f}, 0.43f), skin);
    // A crescent of hair: the cutting circle sits lower, which leaves about 0.2 at the crown, and
    // 0.06 to the right, which leaves more hair on the left.
    canvas.Fill(Subtract(Circle({0, 0.2f}, 0.47f), Circle({0.06f, 0.02f}, 0.45f)), Hex("#DADCE6"));
    const Color dark = Hex("#2B2B38");
    canvas.Fill(Circle({-0.16f, 0.1f}, 0.055f), dark);
    canvas.Fill(Circle({0.16f, 0.1f}, 0.055f), dark);
    canvas.Fill(Capsule({-0.24f, 0.24f}, {-0.08f, 0.27f}, 0.03f), Hex("#B9BCC9"));
    canvas.Fill(Capsule({0.08f, 0.27f}, {0.24f, 0.24f}, 0.03f), Hex("#B9BCC9"));
    canvas.Fill(Circle({-0.25f, -0.06f}, 0.08f), Hex("#F29A9A").WithAlpha(0.55f));
    canvas.Fill(Circle({0.25f, -0.06f}, 0.08f), Hex("#F29A9A").WithAlpha(0.55f));
    // The circle taken away sits 0.1 higher, so what remains is a smile, 0.09 thick in the middle
    // and tapering upwards at the ends.
    canvas.Fill(Subtract(Circle({0, -0.06f}, 0.19f), Circle({0, 0.04f}, 0.2f)), Hex("#9C3B3B"));
    canvas.Fill(Circle({-0.5f, -0.66f}, 0.06f), Hex("#F5C542"));
    return canvas;
}

// A big red dome on a grey plinth, lit from the top left.
Canvas PaintRedButton(int size) {
    Canvas canvas(size, Hex("#C81E1E"));
    canvas.Fill(RoundedBox({0, -0.58f}, {0.86f, 0.22f}, 0.12f), Hex("#4B5266"));
    canvas.Fill(RoundedBox({0, -0.5f}, {0.8f, 0.2f}, 0.1f), Hex("#6B7388"));
    // The box starts at y -0.36, the circle's own centre, so only the upper half is kept and the
    // base is flat.
    const Shape dome = Intersect(Circle({0, -0.36f}, 0.66f), RoundedBox({0, 0.1f}, {1, 0.46f}, 0));
    canvas.FillGradient(dome, Hex("#FF7070"), Hex("#B81616"));
    canvas.Fill(Circle({-0.24f, 0.06f}, 0.13f), Color::White().WithAlpha(0.55f));
    return canvas;
}

// A white speech bubble; its tail points down on the left, or on the right when `right`.
Canvas PaintBubble(int size, bool right) {
    // Mirrors the tail alone; the box is centred, so it needs no flip. With `right` the tip moves
    // from x -0.8 to 0.8.
    const float s = right ? -1.0f : 1.0f;
    Shape bubble = Union({RoundedBox({0, 0.14f}, {0.95f, 0.68f}, 0.38f),
                          Polygon({{-0.62f * s, -0.4f}, {-0.8f * s, -0.96f}, {-0.18f * s, -0.5f}})});
    Canvas canvas(size, Color::White());
    canvas.Fill(Offset(bubble, {0, -0.04f}), Hex("#1B2A4A").WithAlpha(0.25f));
    canvas.Fill(bubble, Color::White());
    return canvas;
}

// The rewarded-ad mark: a play sign on a gold disc.
Canvas PaintAdBadge(int size) {
    Canvas canvas(size, Hex("#FF8A3D"));
    canvas.Fill(Circle({0, 0}, 0.96f), Color::White());
    canvas.FillGradient(Circle({0, 0}, 0.82f), Hex("#FFC94D"), Hex("#FF8A3D"));
    // The corners lie 0.52, 0.52 and 0.48 from the centre, so the triangle looks centred on the
    // disc.
    canvas.Fill(Polygon({{-0.28f, 0.44f}, {-0.28f, -0.44f}, {0.48f, 0}}), Color::White());
    return canvas;
}

}  // namespace

std::vector<PictureRecipe> ScreenPictures() {
    return {
        {"Screens/President", PaintPresident},
        {"Screens/RedButton", PaintRedButton},
        {"Screens/BubbleLeft", [](int size) { return PaintBubble(size, false); }},
        {"Screens/BubbleRight", [](int size) { return PaintBubble(size, true); }},
        {"Bonus/AdBadge", PaintAdBadge},
    };
}

}  // namespace icons
